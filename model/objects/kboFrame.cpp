#include "model/objects/kboFrame.h"

#include "model/kernel/kboComponent.h"
#include "model/kernel/kboDiffText.h"
#include "platform/kernel/kboClassBuilder.h"

using kbo::AppendDiff;
using kbo::DiffValue;

// ---------------------------------------------------------------------------
// TkboFrameLine

KBO_CLASS_INFO(TkboFrameLine, c) {
  c.prop("Color", &TkboFrameLine::FColor, &TkboFrameLine::FColor).stored(&TkboFrameLine::IsColorStored);
  c.prop("Style", &TkboFrameLine::FStyle, &TkboFrameLine::FStyle).stored(&TkboFrameLine::IsStyleStored);
  c.prop("Width", &TkboFrameLine::FWidth, &TkboFrameLine::FWidth).stored(&TkboFrameLine::IsWidthStored);
}

bool TkboFrameLine::IsColorStored() const { return FColor != FFrame->Color(); }
bool TkboFrameLine::IsStyleStored() const { return FStyle != FFrame->Style(); }
bool TkboFrameLine::IsWidthStored() const { return FWidth != FFrame->Width(); }

void TkboFrameLine::Assign(TPersistent* source) {
  if (auto* src = kbo::As<TkboFrameLine>(source)) {
    FColor = src->FColor;
    FStyle = src->FStyle;
    FWidth = src->FWidth;
  }
}

QByteArray TkboFrameLine::Diff(TkboFrameLine* reference, const QByteArray& prefix, bool colorChanged,
                               bool styleChanged, bool widthChanged) const {
  QByteArray out;
  if (FColor != (colorChanged ? FFrame->Color() : reference->FColor))
    AppendDiff(out, prefix, "Color", DiffValue(FColor));
  if (FStyle != (styleChanged ? FFrame->Style() : reference->FStyle))
    AppendDiff(out, prefix, "Style", DiffValue(FStyle));
  if (kboFloatDiff(FWidth, widthChanged ? FFrame->Width() : reference->FWidth))
    AppendDiff(out, prefix, "Width", DiffValue(FWidth));
  return out;
}

// ---------------------------------------------------------------------------
// TkboFrame

// Color, Style and Width come before the lines: reading them sets all four
// lines, so the lines' own values must be read after them.
KBO_CLASS_INFO(TkboFrame, c) {
  c.prop("Color", &TkboFrame::FColor, &TkboFrame::SetColor).def(clBlack);
  c.prop("DropShadow", &TkboFrame::FDropShadow, &TkboFrame::FDropShadow).def(false);
  c.prop("ShadowColor", &TkboFrame::FShadowColor, &TkboFrame::FShadowColor).def(clBlack);
  c.prop("ShadowWidth", &TkboFrame::FShadowWidth, &TkboFrame::FShadowWidth)
      .stored(&TkboFrame::IsShadowWidthStored);
  c.prop("Style", &TkboFrame::FStyle, &TkboFrame::SetStyle).def(fsSolid);
  c.prop("Typ", &TkboFrame::FTyp, &TkboFrame::FTyp).def(TkboFrameTypes());
  c.prop("Width", &TkboFrame::FWidth, &TkboFrame::SetWidth).stored(&TkboFrame::IsWidthStored);
  c.prop("LeftLine", &TkboFrame::LeftLine, &TkboFrame::SetLeftLine);
  c.prop("TopLine", &TkboFrame::TopLine, &TkboFrame::SetTopLine);
  c.prop("RightLine", &TkboFrame::RightLine, &TkboFrame::SetRightLine);
  c.prop("BottomLine", &TkboFrame::BottomLine, &TkboFrame::SetBottomLine);
}

TkboFrame::TkboFrame()
    : FLeftLine(std::make_unique<TkboFrameLine>(this)),
      FTopLine(std::make_unique<TkboFrameLine>(this)),
      FRightLine(std::make_unique<TkboFrameLine>(this)),
      FBottomLine(std::make_unique<TkboFrameLine>(this)) {}

TkboFrame::~TkboFrame() = default;

void TkboFrame::SetColor(TColor value) {
  FColor = value;
  for (TkboFrameLine* line : {LeftLine(), TopLine(), RightLine(), BottomLine()}) line->SetColor(value);
}

void TkboFrame::SetStyle(TkboFrameStyle value) {
  FStyle = value;
  for (TkboFrameLine* line : {LeftLine(), TopLine(), RightLine(), BottomLine()}) line->SetStyle(value);
}

void TkboFrame::SetWidth(double value) {
  FWidth = value;
  for (TkboFrameLine* line : {LeftLine(), TopLine(), RightLine(), BottomLine()}) line->SetWidth(value);
}

void TkboFrame::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboFrame>(source);
  if (!src) return;
  FColor = src->FColor;
  FDropShadow = src->FDropShadow;
  FShadowColor = src->FShadowColor;
  FShadowWidth = src->FShadowWidth;
  FStyle = src->FStyle;
  FTyp = src->FTyp;
  FWidth = src->FWidth;
  FLeftLine->Assign(src->LeftLine());
  FTopLine->Assign(src->TopLine());
  FRightLine->Assign(src->RightLine());
  FBottomLine->Assign(src->BottomLine());
}

QByteArray TkboFrame::Diff(TkboFrame* reference) const {
  static const TkboFrame defaults;
  const TkboFrame* ref = reference ? reference : &defaults;
  const QByteArray prefix("Frame");
  QByteArray out;
  const bool colorChanged = FColor != ref->FColor;
  if (colorChanged) AppendDiff(out, prefix, "Color", DiffValue(FColor));
  if (FDropShadow != ref->FDropShadow) AppendDiff(out, prefix, "DropShadow", DiffValue(FDropShadow));
  if (FShadowColor != ref->FShadowColor) AppendDiff(out, prefix, "ShadowColor", DiffValue(FShadowColor));
  if (kboFloatDiff(FShadowWidth, ref->FShadowWidth))
    AppendDiff(out, prefix, "ShadowWidth", DiffValue(FShadowWidth));
  const bool styleChanged = FStyle != ref->FStyle;
  if (styleChanged) AppendDiff(out, prefix, "Style", DiffValue(FStyle));
  if (FTyp != ref->FTyp) AppendDiff(out, prefix, "Typ", DiffValue(int(FTyp.Bits())));
  const bool widthChanged = kboFloatDiff(FWidth, ref->FWidth);
  if (widthChanged) AppendDiff(out, prefix, "Width", DiffValue(FWidth));
  out += FLeftLine->Diff(ref->LeftLine(), "Frame.LeftLine", colorChanged, styleChanged, widthChanged);
  out += FTopLine->Diff(ref->TopLine(), "Frame.TopLine", colorChanged, styleChanged, widthChanged);
  out += FRightLine->Diff(ref->RightLine(), "Frame.RightLine", colorChanged, styleChanged, widthChanged);
  out += FBottomLine->Diff(ref->BottomLine(), "Frame.BottomLine", colorChanged, styleChanged, widthChanged);
  return out;
}
