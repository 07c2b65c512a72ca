/*
 * Keeps a font, a fill and a frame, each with a flag for applying it, next to a condition and a
 * visibility, and publishes and copies them. The three objects belong to the highlight, so the
 * setters copy into them and ignore null instead of taking over the caller's pointer. The fill can
 * be of different classes, which makes its type part of every copy.
 */
#include "model/objects/kboHighlight.h"

#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"

// FillType comes before Fill, so that reading restores the fill's class
// before its values.
KBO_CLASS_INFO(TkboHighlight, c) {
  using H = TkboHighlight;
  // Neither stored nor copied by Assign, so a highlight assigned from another keeps its own flag.
  c.prop("Active", &H::Active, &H::SetActive).def(false).stored(false);
  c.prop("ApplyFont", &H::ApplyFont, &H::SetApplyFont).def(true);
  c.prop("ApplyFill", &H::ApplyFill, &H::SetApplyFill).def(true);
  c.prop("ApplyFrame", &H::ApplyFrame, &H::SetApplyFrame).def(false);
  c.prop("Font", &H::Font, &H::SetFont);
  // Not stored, as it is only another way to the back colour of a brush fill.
  c.prop("Color", &H::GetColor, &H::SetColor).stored(false).type("TColor");
  c.prop("Condition", &H::Condition, &H::SetCondition);
  c.prop("FillType", &H::GetFillType, &H::SetFillType).def(ftBrush);
  c.prop("Fill", &H::Fill, &H::SetFill);
  c.prop("Frame", &H::Frame, &H::SetFrame);
  c.prop("Visible", &H::Visible, &H::SetVisible).def(true);
}

KBO_CLASS_INFO(TkboHighlightCollection, c) {}

TkboHighlight::TkboHighlight()
    : FFont(kbo::MakeOwned<TFont>()),
      FFill(kbo::MakeOwned<TkboBrushFill>()),
      FFrame(kbo::MakeOwned<TkboFrame>()) {
  FFont->SetName(QStringLiteral("Arial"));
  FFont->SetPixelsPerInch(kboScreenPixelsPerInch);
  FFont->SetSize(10);
  FFont->SetColor(clRed);
  FFont->SetCharset(1);
}

TkboHighlight::~TkboHighlight() = default;

void TkboHighlight::SetFont(TFont* value) {
  if (value) FFont->Assign(value);
}

void TkboHighlight::SetFrame(TkboFrame* value) {
  if (value) FFrame->Assign(value);
}

void TkboHighlight::SetFill(TkboCustomFill* value) {
  if (!value) return;
  // The owned fill must be of the value's class before its values are copied. Don't rely on a
  // pointer taken from Fill() before this call.
  SetFillType(kboGetFillType(value));
  FFill->Assign(value);
}

void TkboHighlight::SetFillType(TkboFillType value) { kboChangeFillType(FFill, value); }

TColor TkboHighlight::GetColor() const {
  // With a fill other than a brush this reads clNone, and SetColor does nothing.
  auto* brush = kbo::As<TkboBrushFill>(FFill.get());
  return brush ? brush->BackColor() : clNone;
}

void TkboHighlight::SetColor(TColor value) {
  if (auto* brush = kbo::As<TkboBrushFill>(FFill.get())) brush->SetBackColor(value);
}

void TkboHighlight::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboHighlight>(source);
  if (!src) return TCollectionItem::Assign(source);
  FApplyFont = src->FApplyFont;
  FApplyFill = src->FApplyFill;
  FApplyFrame = src->FApplyFrame;
  SetFont(src->Font());
  SetFill(src->Fill());
  SetFrame(src->Frame());
  FCondition = src->FCondition;
  FVisible = src->FVisible;
}
