// The dot-matrix page: paper in whole character cells and the printer font
// styles that its objects follow.
#include "pages/dotmatrix/kboDMPCells.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboDMPPage, c) {
  c.prop("FontStyle", &TkboDMPPage::FontStyle, &TkboDMPPage::SetFontStyle)
      .def(TkboDMPFontStyles{})
      .type("TkboDMPFontStyles");
}

void TkboDMPPage::AfterConstruction() {
  TkboReportPage::AfterConstruction();
  ResetFont();
}

void TkboDMPPage::ResetFont() { kbo::dmp::SetScreenFont(Font(), FFontStyle); }

void TkboDMPPage::SetFontStyle(TkboDMPFontStyles value) {
  FFontStyle = value;
  ResetFont();
  // Every object below that follows its parent's font takes it again, and
  // dot-matrix objects right on the page take the set with it.
  for (TkboComponent* c : AllObjects())
    if (c->ParentFont()) c->SetParentFont(true);
}

void TkboDMPPage::SnapPaper(bool width, bool height, int64_t (*snap)(double)) {
  double w = PaperWidth(), h = PaperHeight();
  if (width) w = double(snap(kb01cm * w / kb1CharX)) * kb1CharX / kb01cm;
  if (height) h = double(snap(kb01cm * h / kb1CharY)) * kb1CharY / kb01cm;
  SetSizeAndDimensions(PaperSize(), w, h);
}

void TkboDMPPage::SetPaperWidth(double value) {
  TkboReportPage::SetPaperWidth(value);
  SnapPaper(true, false, Round);
  if (IsLoading()) FLoadedWidth = PaperWidth();
}

void TkboDMPPage::SetPaperHeight(double value) {
  TkboReportPage::SetPaperHeight(value);
  SnapPaper(false, true, Round);
  if (IsLoading()) FLoadedHeight = PaperHeight();
}

void TkboDMPPage::SetPaperSize(int value) {
  TkboReportPage::SetPaperSize(value);
  SnapPaper(true, true, Round);
  // While loading, the cells the file stored stay as they were saved.
  if (IsLoading() && (FLoadedWidth || FLoadedHeight))
    SetSizeAndDimensions(PaperSize(), FLoadedWidth.value_or(PaperWidth()),
                         FLoadedHeight.value_or(PaperHeight()));
  FLoadedWidth.reset();
  FLoadedHeight.reset();
}

void TkboDMPPage::SetDefaults() {
  TkboReportPage::SetDefaults();
  LeftMargin = RightMargin = kb1CharX / kb01cm;
  TopMargin = BottomMargin = kb1CharY / kb01cm;
  SnapPaper(true, true, Trunc);
}
