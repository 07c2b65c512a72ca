// The dot-matrix text: a memo in the cells of a fixed-pitch printer font.
#include <algorithm>

#include "model/util/kboRes.h"
#include "pages/dotmatrix/kboDMPCells.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboUtf8.h"

using kbo::dmp::RoundToCells;
using kbo::dmp::TruncToCells;

// The font is not published: it always follows FontStyle.
KBO_CLASS_INFO(TkboDMPMemoView, c) {
  using M = TkboDMPMemoView;
  // Inherited properties become visible to files and the designer by being named here.
  for (const char* name : {"AutoWidth", "AllowExpressions", "DataField", "DataSet", "DataSetName",
                           "DisplayFormat", "ExpressionDelimiters", "FlowTo"})
    c.publish(name);
  // The set is written only for a text that has its own; one that follows its parent takes it from
  // there.
  c.prop("FontStyle", &M::FontStyle, &M::SetFontStyle)
      .stored(&M::IsFontStyleStored)
      .type("TkboDMPFontStyles");
  for (const char* name :
       {"Frame", "HAlign", "HideZeros", "Memo", "ParentFont", "RTLReading", "SuppressRepeated", "WordWrap"})
    c.publish(name);
  c.prop("TruncOutboundText", &M::TruncOutboundText, &M::SetTruncOutboundText).def(false);
  c.publish("VAlign");
}

TkboDMPMemoView::TkboDMPMemoView(TComponent* owner) : TkboCustomMemoView(owner) { ResetFont(); }

QString TkboDMPMemoView::GetDescription() const { return kboResources().Get(QStringLiteral("obDMPText")); }

// The set is kept and only its screen picture is rebuilt, so this can be called at any time to
// undo changes to the font, spacing or gaps.
void TkboDMPMemoView::ResetFont() {
  kbo::dmp::SetScreenFont(Font(), FFontStyle);
  SetCharSpacing(0);
  SetLineSpacing(1);
  SetGapX(0);
  SetGapY(0);
}

// SetParentFont(false) does not touch the set just stored. ResetFont comes last so that the screen
// font shows the new set whatever the inherited call did to the font.
void TkboDMPMemoView::SetFontStyle(TkboDMPFontStyles value) {
  FFontStyle = value;
  SetParentFont(false);
  ResetFont();
}

// The page's set is copied here, so a later change on the page reaches this text only when the
// page calls this again.
void TkboDMPMemoView::SetParentFont(bool value) {
  TkboCustomMemoView::SetParentFont(value);
  if (!value) return;
  if (const TkboDMPPage* page = kbo::dmp::ParentDMPPage(this)) FFontStyle = page->FontStyle();
}

// ---- Cells ------------------------------------------------------------

void TkboDMPMemoView::SetLeft(double value) {
  // At 2.7 cells a right-aligned text goes to 2 and others go to 3.
  TkboCustomMemoView::SetLeft(Align() == baRight ? TruncToCells(value, kb1CharX)
                                                 : RoundToCells(value, kb1CharX));
}

void TkboDMPMemoView::SetTop(double value) { TkboCustomMemoView::SetTop(RoundToCells(value, kb1CharY)); }

void TkboDMPMemoView::SetWidth(double value) { TkboCustomMemoView::SetWidth(RoundToCells(value, kb1CharX)); }

void TkboDMPMemoView::SetHeight(double value) {
  TkboCustomMemoView::SetHeight(RoundToCells(value, kb1CharY));
}

// The qualified calls go straight to the base component and so pass by the overrides above, which
// would round the values.
void TkboDMPMemoView::SetBoundsUnsnapped(double left, double top, double width, double height) {
  TkboComponent::SetLeft(left);
  TkboComponent::SetTop(top);
  TkboComponent::SetWidth(width);
  TkboComponent::SetHeight(height);
}

// The inherited height is rounded to the nearest row, so 3.4 rows become 3 and 3.6 become 4.
double TkboDMPMemoView::CalcHeight() { return RoundToCells(TkboCustomMemoView::CalcHeight(), kb1CharY); }

double TkboDMPMemoView::CalcWidth() { return RoundToCells(TkboCustomMemoView::CalcWidth(), kb1CharX); }

// Half a cell is added on each side before scaling, so the margin grows with the zoom: a text 10
// cells wide gets a frame 11 cells wide.
void TkboDMPMemoView::DrawFrame() {
  const auto px = [](double v) { return int(Round(v)); };
  const double left = AbsLeft(), top = AbsTop();
  const double halfX = kb1CharX / 2, halfY = kb1CharY / 2;
  Frame()->Draw(Canvas(), px((left - halfX) * ScaleX() + OffsetX()), px((top - halfY) * ScaleY() + OffsetY()),
                px((left + Width() + halfX) * ScaleX() + OffsetX()),
                px((top + Height() + halfY) * ScaleY() + OffsetY()), ScaleX(), ScaleY());
}

// With a height of 3 rows and 5 memo lines, the first 3 are returned; with 2 memo lines only those
// 2 are, without blank rows to fill up.
QString TkboDMPMemoView::GetCellText() const {
  const int64_t rows = std::max<int64_t>(0, Round(Height() / kb1CharY));
  // The clamp keeps the cast to int in range for negative and very large widths.
  const int cols = int(std::clamp<int64_t>(Round(Width() / kb1CharX), 0, INT32_MAX));
  QString text;
  for (int i = 0; i < Memo()->Count() && i < rows; ++i)
    text += Utf8Copy(Memo()->Get(i), 1, cols) + QLatin1String("\r\n");
  return text;
}

// Bold and underline are bits 0 and 2, so that set is written as 5.
QString TkboDMPMemoView::FontStyleText() const {
  return QStringLiteral(" FontStyle=\"%1\"").arg(FFontStyle.Bits());
}

QByteArray TkboDMPMemoView::Diff(TkboComponent* reference) {
  return TkboCustomMemoView::Diff(reference) + kbo::dmp::DiffEntries(*this, reference, {"TruncOutboundText"});
}
