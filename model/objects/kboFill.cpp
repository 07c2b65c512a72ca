#include "model/objects/kboFill.h"

#include "model/kernel/kboDiffText.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboException.h"

using kbo::AppendDiff;
using kbo::DiffValue;

KBO_CLASS_INFO(TkboCustomFill, c) {}

// ---------------------------------------------------------------------------
// TkboBrushFill

KBO_CLASS_INFO(TkboBrushFill, c) {
  c.prop("BackColor", &TkboBrushFill::FBackColor, &TkboBrushFill::FBackColor).def(clNone);
  c.prop("ForeColor", &TkboBrushFill::FForeColor, &TkboBrushFill::FForeColor).def(clBlack);
  c.prop("Style", &TkboBrushFill::FStyle, &TkboBrushFill::FStyle).def(bsSolid);
}

void TkboBrushFill::Assign(TPersistent* source) {
  if (auto* src = kbo::As<TkboBrushFill>(source)) {
    FBackColor = src->FBackColor;
    FForeColor = src->FForeColor;
    FStyle = src->FStyle;
  }
}

QByteArray TkboBrushFill::Diff(TkboCustomFill* reference, const QByteArray& prefix) {
  auto* ref = kbo::As<TkboBrushFill>(reference);
  QByteArray out;
  if (!ref || FBackColor != ref->FBackColor) AppendDiff(out, prefix, "BackColor", DiffValue(FBackColor));
  if (!ref || FForeColor != ref->FForeColor) AppendDiff(out, prefix, "ForeColor", DiffValue(FForeColor));
  if (!ref || FStyle != ref->FStyle) AppendDiff(out, prefix, "Style", DiffValue(FStyle));
  return out;
}

// ---------------------------------------------------------------------------
// TkboGradientFill

KBO_CLASS_INFO(TkboGradientFill, c) {
  c.prop("StartColor", &TkboGradientFill::FStartColor, &TkboGradientFill::FStartColor).def(clWhite);
  c.prop("EndColor", &TkboGradientFill::FEndColor, &TkboGradientFill::FEndColor).def(clBlack);
  // No default: the style is always stored.
  c.prop("GradientStyle", &TkboGradientFill::FGradientStyle, &TkboGradientFill::FGradientStyle);
}

void TkboGradientFill::Assign(TPersistent* source) {
  if (auto* src = kbo::As<TkboGradientFill>(source)) {
    FStartColor = src->FStartColor;
    FEndColor = src->FEndColor;
    FGradientStyle = src->FGradientStyle;
  }
}

QByteArray TkboGradientFill::Diff(TkboCustomFill* reference, const QByteArray& prefix) {
  auto* ref = kbo::As<TkboGradientFill>(reference);
  QByteArray out;
  if (!ref || FStartColor != ref->FStartColor) AppendDiff(out, prefix, "StartColor", DiffValue(FStartColor));
  if (!ref || FEndColor != ref->FEndColor) AppendDiff(out, prefix, "EndColor", DiffValue(FEndColor));
  if (!ref || FGradientStyle != ref->FGradientStyle)
    AppendDiff(out, prefix, "GradientStyle", DiffValue(FGradientStyle));
  return out;
}

TColor TkboGradientFill::GetColor() const {
  // The raw channel bytes: system colours are not resolved here.
  auto mid = [](int start, int end) { return start + MulDiv(end - start, 127, 255); };
  return RGBToColor(mid(GetRValue(FStartColor), GetRValue(FEndColor)),
                    mid(GetGValue(FStartColor), GetGValue(FEndColor)),
                    mid(GetBValue(FStartColor), GetBValue(FEndColor)));
}

// ---------------------------------------------------------------------------
// TkboGlassFill

KBO_CLASS_INFO(TkboGlassFill, c) {
  c.prop("Color", &TkboGlassFill::FColor, &TkboGlassFill::FColor).def(clGray);
  c.prop("Blend", &TkboGlassFill::FBlend, &TkboGlassFill::FBlend);
  c.prop("Hatch", &TkboGlassFill::FHatch, &TkboGlassFill::FHatch).def(false);
  c.prop("Orientation", &TkboGlassFill::FOrientation, &TkboGlassFill::FOrientation).def(foHorizontal);
}

void TkboGlassFill::Assign(TPersistent* source) {
  if (auto* src = kbo::As<TkboGlassFill>(source)) {
    FColor = src->FColor;
    FBlend = src->FBlend;
    FHatch = src->FHatch;
    FOrientation = src->FOrientation;
  }
}

QByteArray TkboGlassFill::Diff(TkboCustomFill* reference, const QByteArray& prefix) {
  auto* ref = kbo::As<TkboGlassFill>(reference);
  QByteArray out;
  if (!ref || FColor != ref->FColor) AppendDiff(out, prefix, "Color", DiffValue(FColor));
  if (!ref || FBlend != ref->FBlend) AppendDiff(out, prefix, "Blend", DiffValue(FBlend));
  if (!ref || FHatch != ref->FHatch) AppendDiff(out, prefix, "Hatch", DiffValue(FHatch));
  if (!ref || FOrientation != ref->FOrientation)
    AppendDiff(out, prefix, "Orientation", DiffValue(FOrientation));
  return out;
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
  return nullptr;
}

bool kboChangeFillType(std::unique_ptr<TkboCustomFill>& fill, TkboFillType fillType) {
  if (fill && fillType == kboGetFillType(fill.get())) return false;
  std::unique_ptr<TkboCustomFill> fresh(kboCreateFill(fillType));
  if (!fresh) throw EPropertyError(QStringLiteral("Invalid fill type %1").arg(int(fillType)));
  fill = std::move(fresh);
  return true;
}

TkboFillType kboGetFillType(const TkboCustomFill* fill) {
  if (kbo::As<const TkboGradientFill>(fill)) return ftGradient;
  if (kbo::As<const TkboGlassFill>(fill)) return ftGlass;
  return ftBrush;
}
