// The report page: paper, orientation and margins in millimetres with the
// pixel size that follows them, columns, the background and the band layout.
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/bases/kboPrinterPaper.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboSubreport.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboPrinterTables.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboSysUtils.h"

// The order is the order in which templates are read: the orientation, then
// the custom size, then the paper id (which reloads a table size in the
// stored orientation), then the margins. PaperSize has no default so that
// it is always written: a page read back without it would stay custom.
KBO_CLASS_INFO(TkboReportPage, c) {
  using P = TkboReportPage;
  c.prop("Orientation", &P::Orientation, &P::SetOrientation).def(poPortrait);
  c.prop("PaperWidth", &P::PaperWidth, &P::SetPaperWidth);
  c.prop("PaperHeight", &P::PaperHeight, &P::SetPaperHeight);
  c.prop("PaperSize", &P::PaperSize, &P::SetPaperSize);
  // The margins follow the orientation because SetOrientation turns whatever margins the page has
  // at that moment; read before it, the file's own values would be moved to other sides.
  c.prop("LeftMargin", &P::LeftMargin, &P::LeftMargin);
  c.prop("RightMargin", &P::RightMargin, &P::RightMargin);
  c.prop("TopMargin", &P::TopMargin, &P::TopMargin);
  c.prop("BottomMargin", &P::BottomMargin, &P::BottomMargin);
  c.prop("MirrorMargins", &P::MirrorMargins, &P::MirrorMargins).def(false);
  // SetColumns derives an even width and positions from the paper and margins read above; the two
  // properties after it then replace these with the stored values, so uneven columns survive only
  // in this order.
  c.prop("Columns", &P::Columns, &P::SetColumns).def(0);
  c.prop("ColumnWidth", &P::ColumnWidth, &P::ColumnWidth);
  c.prop("ColumnPositions", &P::ColumnPositions, &P::SetColumnPositions);
  c.prop("Bin", &P::Bin, &P::Bin).def(kboAutoBin);
  c.prop("BinOtherPages", &P::BinOtherPages, &P::BinOtherPages).def(kboAutoBin);
  c.prop("BackPicture", &P::BackPicture, &P::SetBackPicture);
  c.prop("BackPictureVisible", &P::BackPictureVisible, &P::BackPictureVisible).def(true);
  c.prop("BackPicturePrintable", &P::BackPicturePrintable, &P::BackPicturePrintable).def(true);
  c.prop("BackPictureStretched", &P::BackPictureStretched, &P::BackPictureStretched).def(true);
  c.prop("PageCount", &P::PageCount, &P::SetPageCount).def(1);
  c.prop("Color", &P::Color, &P::SetColor).def(clNone).type("TColor");
  c.prop("DataSet", &P::DataSet, &P::SetDataSet);
  c.prop("DataSetName", &P::GetDataSetName, &P::SetDataSetName);
  c.prop("Duplex", &P::Duplex, &P::Duplex).def(dmNone);
  c.prop("Frame", &P::Frame, &P::SetFrame);
  c.prop("EndlessHeight", &P::EndlessHeight, &P::EndlessHeight).def(false);
  c.prop("EndlessWidth", &P::EndlessWidth, &P::EndlessWidth).def(false);
  c.prop("LargeDesignHeight", &P::LargeDesignHeight, &P::LargeDesignHeight).def(false);
  c.prop("OutlineText", &P::OutlineText, &P::OutlineText);
  c.prop("PrintIfEmpty", &P::PrintIfEmpty, &P::PrintIfEmpty).def(true);
  c.prop("PrintOnPreviousPage", &P::PrintOnPreviousPage, &P::PrintOnPreviousPage).def(false);
  c.prop("ShowTitleOnPreviousPage", &P::ShowTitleOnPreviousPage, &P::ShowTitleOnPreviousPage).def(true);
  c.prop("ResetPageNumbers", &P::ResetPageNumbers, &P::ResetPageNumbers).def(false);
  c.prop("TitleBeforeHeader", &P::TitleBeforeHeader, &P::TitleBeforeHeader).def(true);
  c.prop("HGuides", &P::HGuides, &P::SetHGuides);
  c.prop("VGuides", &P::VGuides, &P::SetVGuides);
  c.prop("OnAfterPrint", &P::OnAfterPrint, &P::OnAfterPrint).event("TkboNotifyEvent");
  c.prop("OnBeforePrint", &P::OnBeforePrint, &P::OnBeforePrint).event("TkboNotifyEvent");
  c.prop("OnManualBuild", &P::OnManualBuild, &P::OnManualBuild).event("TkboNotifyEvent");
}

TkboReportPage::TkboReportPage(TComponent* owner)
    : TkboPage(owner),
      FColumnPositions(kbo::MakeOwned<TStringList>()),
      FHGuides(kbo::MakeOwned<TStringList>()),
      FVGuides(kbo::MakeOwned<TStringList>()),
      FBackground(kbo::MakeOwned<TkboPictureView>(nullptr)) {
  FBackground->SetColor(clNone);
  FBackground->SetKeepAspectRatio(false);
}

TkboReportPage::~TkboReportPage() = default;

void TkboReportPage::AfterConstruction() {
  TkboPage::AfterConstruction();
  SetPaperSize(kboDefaultPaper);
  SetBaseName(QStringLiteral("Page"));
}

// The subreport drops its reference first, as it would otherwise keep pointing at a destroyed
// page.
void TkboReportPage::BeforeDestruction() {
  if (FSubReport) FSubReport->SetPage(nullptr);
  TkboPage::BeforeDestruction();
}

QString TkboReportPage::GetDescription() const { return kboResources().Get(QStringLiteral("obRepPage")); }

void TkboReportPage::Notification(TComponent* component, TOperation operation) {
  TkboPage::Notification(component, operation);
  // Only the reference goes; FDataSetName stays, so GetDataSetName still answers with the name
  // last set.
  if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

// ---- Paper ------------------------------------------------------------

// Rounded as Round does, but kept a float: a paper too large for an integer
// (a broken file) gives a large page rather than an error half-way.
void TkboReportPage::UpdateDimensions() {
  SetWidth(std::nearbyint(kb01cm * FPaperWidth));
  SetHeight(std::nearbyint(kb01cm * FPaperHeight));
}

// Setting a side by hand turns the paper into a custom one, even if the value equals that of a
// table size. A caller that wants to keep the paper id uses SetSizeAndDimensions or sets PaperSize
// afterwards.
void TkboReportPage::SetPaperWidth(double value) {
  FPaperWidth = kboRound8(value);
  FPaperSize = kboCustomPaper;
  UpdateDimensions();
}

void TkboReportPage::SetPaperHeight(double value) {
  FPaperHeight = kboRound8(value);
  FPaperSize = kboCustomPaper;
  UpdateDimensions();
}

void TkboReportPage::SetPaperSize(int value) {
  FPaperSize = value;
  // A custom id carries no size of its own, so the sides stay as they were set before.
  if (value >= kboCustomPaper) return;
  double w = 0, h = 0;
  if (kboGetPaperDimensions(value, w, h)) {
    // The table's sides are taken as portrait: a sheet of 210 by 297 becomes 297 by 210 on a
    // landscape page. An id the table doesn't know is stored, but leaves the sides alone.
    if (kboLandscapeLike(FOrientation)) std::swap(w, h);
    FPaperWidth = w;
    FPaperHeight = h;
  }
  UpdateDimensions();
}

// Stores id and sides together without looking the id up, so a known paper id can stand beside
// sides that differ from the table's.
void TkboReportPage::SetSizeAndDimensions(int size, double width, double height) {
  FPaperSize = size;
  FPaperWidth = kboRound8(width);
  FPaperHeight = kboRound8(height);
  UpdateDimensions();
}

// Only a change between portrait-like and landscape-like orientations turns
// the paper: reverse portrait is still portrait-shaped.
void TkboReportPage::SetOrientation(TPrinterOrientation value) {
  if (kboLandscapeLike(value) != kboLandscapeLike(FOrientation)) {
    std::swap(FPaperWidth, FPaperHeight);
    // All four are copied first, since each assignment below overwrites a margin that another one
    // still needs.
    const double l = LeftMargin, r = RightMargin, t = TopMargin, b = BottomMargin;
    if (kboLandscapeLike(value)) {
      // The margins turn with the sheet: left 10, right 20, top 30, bottom 40 become left 30,
      // right 40, top 20, bottom 10.
      LeftMargin = t, RightMargin = b, TopMargin = r, BottomMargin = l;
    } else {
      // The exact inverse of the turn above, so switching to landscape and back restores the
      // margins: left 30, right 40, top 20, bottom 10 give 10, 20, 30, 40 again.
      LeftMargin = b, RightMargin = t, TopMargin = l, BottomMargin = r;
    }
    UpdateDimensions();
  }
  // Stored last, because the comparison above needs the old value, and stored also when nothing
  // turned, as for reverse portrait.
  FOrientation = value;
}

void TkboReportPage::SetDefaults() {
  LeftMargin = RightMargin = TopMargin = BottomMargin = 10;
  const TkboPrinterPaper paper = kboCurrentPrinterPaper();
  FPaperSize = paper.PaperSize;
  FPaperWidth = paper.Width;
  FPaperHeight = paper.Height;
  // Assigned directly: SetOrientation could swap the width and height just taken from the printer.
  FOrientation = paper.Orientation;
  UpdateDimensions();
}

// Checks the sides once the page has been read. A side that is zero, negative or NaN is replaced
// by that of the default paper in the page's orientation, and one that is too long is cut to the
// largest page side, converted from pixels to millimetres. The paper id is kept, and sides already
// in range are not touched.
void TkboReportPage::Loaded() {
  TkboPage::Loaded();
  double w = 0, h = 0;
  kboGetPaperDimensions(kboDefaultPaper, w, h);
  if (kboLandscapeLike(FOrientation)) std::swap(w, h);
  const double longest = kboMaxPageSide / kb01cm;
  const auto drawable = [longest](double side, double fallback) {
    // Written as a negated comparison because every comparison with NaN is false; "side <= 0"
    // would let NaN through.
    return !(side > 0) ? fallback : std::min(side, longest);  // also NaN
  };
  const double width = drawable(FPaperWidth, w), height = drawable(FPaperHeight, h);
  if (width != FPaperWidth || height != FPaperHeight) SetSizeAndDimensions(FPaperSize, width, height);
}

// In pixels like Width, but not rounded: paper 210 wide with margins of 10 on both sides gives 190
// times kb01cm.
double TkboReportPage::PrintableWidth() const { return (FPaperWidth - LeftMargin - RightMargin) * kb01cm; }

double TkboReportPage::PrintableHeight() const { return (FPaperHeight - TopMargin - BottomMargin) * kb01cm; }

// ---- Columns, page count, guides ---------------------------------------

namespace kbopagecolumns {
// Each column gets a position of its own: a file's count is held to what a
// sheet shows side by side (a millimetre each on a metre of paper), never
// to what memory holds.
constexpr int kMost = 1000;
}  // namespace kbopagecolumns

// Divides the space between the margins evenly: 190 mm in two columns gives a width of 95 and the
// positions 0 and 95, counted from the left margin. This happens only here, so a later change of
// paper or margins leaves the columns as they were. A count below one empties the positions but
// keeps the old ColumnWidth.
void TkboReportPage::SetColumns(int value) {
  FColumns = std::min(value, kbopagecolumns::kMost);
  FColumnPositions->Clear();
  if (FColumns < 1) return;
  ColumnWidth = (FPaperWidth - LeftMargin - RightMargin) / FColumns;
  for (int i = 0; i < FColumns; ++i) FColumnPositions->Add(FloatToStr(i * ColumnWidth));
}

void TkboReportPage::SetPageCount(int value) {
  // A count below one is ignored and the previous one stays.
  if (value >= 1) FPageCount = value;
}

void TkboReportPage::ClearGuides() {
  FHGuides->Clear();
  FVGuides->Clear();
}

// ---- Background -------------------------------------------------------

TPicture* TkboReportPage::BackPicture() const { return FBackground->Picture(); }
// Picture, colour and frame are held by FBackground rather than by the page, so a single Draw call
// paints all three.
void TkboReportPage::SetBackPicture(TPicture* value) { FBackground->SetPicture(value); }
TColor TkboReportPage::Color() const { return FBackground->GetColor(); }
void TkboReportPage::SetColor(TColor value) { FBackground->SetColor(value); }
TkboFrame* TkboReportPage::Frame() const { return FBackground->Frame(); }
void TkboReportPage::SetFrame(TkboFrame* value) { FBackground->SetFrame(value); }

void TkboReportPage::DrawBackground(TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                                    double offsetY) {
  // The size is set before the visibility test, so FBackground gets it even when nothing is drawn.
  // Stretched, the picture fills the area within the margins; otherwise it keeps its own size.
  if (BackPictureStretched) {
    FBackground->SetWidth(PrintableWidth());
    FBackground->SetHeight(PrintableHeight());
  } else {
    FBackground->SetWidth(BackPicture()->Width());
    FBackground->SetHeight(BackPicture()->Height());
  }
  // Since one view draws everything, hiding the picture also hides the page's colour and frame.
  if (!BackPictureVisible || (IsPrinting() && !BackPicturePrintable)) return;
  // The margins are scaled along with the drawing, so the background starts at the corner of the
  // printable area: at scale 2 a left margin of 10 mm moves it by 20 times kb01cm.
  FBackground->Draw(canvas, scaleX, scaleY, offsetX + kb01cm * LeftMargin * scaleX,
                    offsetY + kb01cm * TopMargin * scaleY);
}

// ---- Record source ----------------------------------------------------

void TkboReportPage::SetDataSet(TkboDataSet* value) {
  SetReference(FDataSet, value);
  // The name is kept beside the reference so that it outlives the dataset; setting null empties
  // both.
  FDataSetName = value ? value->UserName() : QString();
}

// The live dataset's name comes first, as it may have been renamed since FDataSetName was stored.
QString TkboReportPage::GetDataSetName() const { return FDataSet ? FDataSet->UserName() : FDataSetName; }

void TkboReportPage::SetDataSetName(const QString& value) {
  // Stored before the lookup and whatever its result, so a name whose dataset can't be found yet
  // is not lost when the page is written again.
  FDataSetName = value;
  SetReference(FDataSet, FindDataSet(nullptr, value));
}

// ---- Bands ------------------------------------------------------------

TkboBand* TkboReportPage::FindBand(const kbo::ClassInfo& bandClass) const {
  // The first match in the order of the page's objects wins, and descendants of the class count as
  // matches too.
  for (TkboComponent* c : Objects())
    if (c->InheritsFrom(bandClass)) return kbo::As<TkboBand>(c);
  return nullptr;
}

namespace {
// Bands that span the whole printable width whatever the page's columns.
bool SpansAllColumns(const TkboBand* band) {
  for (const kbo::ClassInfo* cls : {&TkboNullBand::StaticClassInfo(), &TkboReportSummary::StaticClassInfo(),
                                    &TkboPageHeader::StaticClassInfo(), &TkboPageFooter::StaticClassInfo(),
                                    &TkboReportTitle::StaticClassInfo(), &TkboOverlay::StaticClassInfo()})
    if (band->InheritsFrom(*cls)) return true;
  return false;
}
}  // namespace

void TkboReportPage::AlignChildren() {
  // The page returns to the paper's size however the layout ends.
  const kbo::ScopeGuard paperSize([this] { UpdateDimensions(); });
  // For the length of the layout the page is as large as its printable area, so that whatever is
  // aligned to the page's edges stops at the margins.
  SetWidth(PrintableWidth());
  SetHeight(PrintableHeight());
  TkboPage::AlignChildren();
  for (TkboComponent* c : Objects()) {
    auto* band = kbo::As<TkboBand>(c);
    if (!band) continue;
    // A vertical band reaches from its top to the bottom margin and keeps its width. Other bands
    // get one column's width when the page has several, or else run from their left edge to the
    // right margin: with 190 mm in two columns a data band is 95 mm wide, a page header at the
    // left edge 190.
    if (band->Vertical())
      band->SetHeight(PrintableHeight() - band->Top());
    else if (FColumns > 1 && !SpansAllColumns(band))
      band->SetWidth(kb01cm * ColumnWidth);
    else
      band->SetWidth(Width() - band->Left());
    // Comes after the band's own size is set, because its children are aligned within that size.
    band->AlignChildren();
  }
}
