/*
 * Publishes the properties of the fills, from which both copying and the difference text work, and
 * creates, recognises and swaps fills by kind. A holder's setters follow one path: kboSetFill
 * reads the kind of the new value, kboSetFillType lets kboChangeFillType replace the object if the
 * kind differs and then updates the designer's inspector, and the values are copied last.
 */
#include "model/objects/kboFill.h"

#include "model/bases/kboCustomDesigner.h"
#include "model/kernel/kboDiffText.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboException.h"

KBO_CLASS_INFO(TkboCustomFill, c) {}

void TkboCustomFill::Assign(TPersistent* source) { AssignPublished(source); }

QByteArray TkboCustomFill::Diff(TkboCustomFill* reference, const QByteArray& prefix) {
  // A fill of another class is no reference: every value is written.
  const bool sameClass = reference && reference->InheritsFrom(ClassType());
  kbo::TkboDiffText diff(*this, sameClass ? reference : nullptr, prefix, kbo::TkboFloatCompare::Exact);
  diff.AddPublished();
  return diff.Text();
}

// ---------------------------------------------------------------------------
// TkboBrushFill

KBO_CLASS_INFO(TkboBrushFill, c) {
  // The defaults here must equal the fields' initial values: a property left out of a file keeps
  // what a new fill starts with.
  c.prop("BackColor", &TkboBrushFill::FBackColor, &TkboBrushFill::FBackColor).def(clNone).type("TColor");
  c.prop("ForeColor", &TkboBrushFill::FForeColor, &TkboBrushFill::FForeColor).def(clBlack).type("TColor");
  c.prop("Style", &TkboBrushFill::FStyle, &TkboBrushFill::FStyle).def(bsSolid);
}

// ---------------------------------------------------------------------------
// TkboGradientFill

KBO_CLASS_INFO(TkboGradientFill, c) {
  c.prop("StartColor", &TkboGradientFill::FStartColor, &TkboGradientFill::FStartColor)
      .def(clWhite)
      .type("TColor");
  c.prop("EndColor", &TkboGradientFill::FEndColor, &TkboGradientFill::FEndColor).def(clBlack).type("TColor");
  // No default: the style is always stored.
  c.prop("GradientStyle", &TkboGradientFill::FGradientStyle, &TkboGradientFill::FGradientStyle);
}

// From white to black each channel is 255 + MulDiv(127, -255, 255) = 128, a middle grey.
TColor TkboGradientFill::GetColor() const {
  // The raw channel bytes: system colours are not resolved here.
  return kboGradientStep(FStartColor, FEndColor, 127, 255);
}

// ---------------------------------------------------------------------------
// TkboGlassFill

KBO_CLASS_INFO(TkboGlassFill, c) {
  c.prop("Color", &TkboGlassFill::FColor, &TkboGlassFill::FColor).def(clGray).type("TColor");
  c.prop("Blend", &TkboGlassFill::FBlend, &TkboGlassFill::FBlend);
  c.prop("Hatch", &TkboGlassFill::FHatch, &TkboGlassFill::FHatch).def(false);
  c.prop("Orientation", &TkboGlassFill::FOrientation, &TkboGlassFill::FOrientation).def(foHorizontal);
}

// ---------------------------------------------------------------------------

TkboCustomFill* kboCreateFill(TkboFillType fillType) {
  switch (fillType) {
    case ftBrush:
      return kbo::Create<TkboBrushFill>();
    case ftGradient:
      return kbo::Create<TkboGradientFill>();
    case ftGlass:
      return kbo::Create<TkboGlassFill>();
  }
  // Reached by a number outside the enumeration; kboChangeFillType turns this null into an
  // exception.
  return nullptr;
}

bool kboChangeFillType(kbo::Owned<TkboCustomFill>& fill, TkboFillType fillType) {
  // The null test matters: an empty Fill must get an object even when the kind asked for is
  // ftBrush.
  if (fill && fillType == kboGetFillType(fill.get())) return false;
  kbo::Owned<TkboCustomFill> fresh(kboCreateFill(fillType));
  if (!fresh) throw EPropertyError(QStringLiteral("Invalid fill type %1").arg(int(fillType)));
  // Fill changes only after the check above, so an exception leaves it as it was. Pointers to the
  // former fill must not be used after this.
  fill = std::move(fresh);
  return true;
}

TkboFillType kboGetFillType(const TkboCustomFill* fill) {
  if (kbo::As<const TkboGradientFill>(fill)) return ftGradient;
  if (kbo::As<const TkboGlassFill>(fill)) return ftGlass;
  return ftBrush;
}

void kboSetFillType(TkboComponent& holder, kbo::Owned<TkboCustomFill>& fill, TkboFillType fillType) {
  if (!kboChangeFillType(fill, fillType)) return;
  if (TkboReport* report = holder.Report())
    if (TkboCustomDesigner* designer = report->Designer()) designer->UpdateInspector();
}

void kboSetFill(TkboComponent& holder, kbo::Owned<TkboCustomFill>& fill, TkboCustomFill* value) {
  if (!value) return;
  // The kind must match first, as Assign ignores a fill of another class. If Value is the holder's
  // own fill, the kinds are equal and it is not replaced before the copy.
  kboSetFillType(holder, fill, kboGetFillType(value));
  fill->Assign(value);
}
