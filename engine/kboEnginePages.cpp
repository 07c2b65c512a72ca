// Pages and columns: a report page's first prepared page with its title and
// headers, the footers at the end of a page, and the moves to the next
// column or page, which carry an open keep-together block along.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/kboEngine.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

// Adds each layout problem to the report's error list instead of throwing, so one call can report
// several. Only the column positions in use are read: with 2 columns and 5 positions, the last
// three are not checked.
void TkboEngine::CheckPageLayout(TkboReportPage* page) {
  TkboReport* report = Report();
  // Nothing could ever fit on such a page: every band would break forever.
  if (page->PaperHeight() - page->TopMargin - page->BottomMargin <= 0 ||
      page->PaperWidth() - page->LeftMargin - page->RightMargin <= 0)
    report->Errors().Add(QStringLiteral("%1: the margins leave no room to print on").arg(page->Name()));
  for (int i = 0; i < std::min(page->Columns(), page->ColumnPositions()->Count()); ++i) {
    double x = 0;
    const QString text = page->ColumnPositions()->Strings(i);
    if (!TryStrToFloatLenient(text, x))
      report->Errors().Add(
          QStringLiteral("%1: the column position \"%2\" is not a number").arg(page->Name(), text));
  }
}

// Takes a column number counted from 1. A position that is missing or not a number falls back to
// equal shares: on paper 210 wide with margins of 10, column 2 of 2 starts at 1 * 190 / 2 = 95,
// which is then scaled by kb01cm. The max keeps a column count of 0 from dividing by zero.
double TkboEngine::ColumnX(int column) const {
  const TkboReportPage* page = FCurPage;
  double x = 0;
  if (column - 1 >= page->ColumnPositions()->Count() ||
      !TryStrToFloatLenient(page->ColumnPositions()->Strings(column - 1), x))
    x = (column - 1) * (page->PaperWidth() - page->LeftMargin - page->RightMargin) /
        std::max(page->Columns(), 1);
  return x * kb01cm;
}

double TkboEngine::MarginWidth() const {
  return (FCurPage->PaperWidth() - FCurPage->LeftMargin - FCurPage->RightMargin) * kb01cm;
}

void TkboEngine::CheckInPage(const char* operation) const {
  if (!FInPage)
    throw EkboEngineError(
        QStringLiteral("%1 is possible only while a page is being built").arg(QLatin1String(operation)));
}

void TkboEngine::StartPage() {
  TkboReportPage* page = FCurPage;
  FInPage = true;
  TkboBand* title = page->FindBand(TkboReportTitle::StaticClassInfo());
  TkboBand* header = page->FindBand(TkboPageHeader::StaticClassInfo());
  FHeaderList.Clear();
  // The list order is the print order in AddPageAndHeaders, so the list must be filled before the
  // first page is added. A band the page lacks goes in as null and is skipped there.
  FHeaderList.Add(page->TitleBeforeHeader ? title : header, 0, false);
  FHeaderList.Add(page->TitleBeforeHeader ? header : title, 0, false);

  SetPageHeight((page->PaperHeight() - page->TopMargin - page->BottomMargin) * kb01cm);
  SetPageWidth(MarginWidth());
  SetCurX(0);
  SetCurY(0);
  SetCurColumn(1);
  FBaseX = 0;
  FPrint.NewPageBand.reset();
  FIsFirstPage = true;
  FPageFinished = false;
  Pages().Outline()->LevelRoot();
  if (page->ResetPageNumbers) Pages().ResetLogicalPageNumber();

  if (Pages().Count() == 0 || !page->PrintOnPreviousPage) {
    AddPageAndHeaders();
    // Replaces the value AddPageAndHeaders measured, which counts the page header alone, so that
    // further columns on this page also start below the title.
    FDataTop = CurY();
  } else {
    // The page goes on where the last prepared page ends.
    Pages().SetCurPage(Pages().Count() - 1);
    int columnNo = 0;
    double curX = CurX();
    Pages().RestoreColumnState(columnNo, curX);
    SetCurX(curX);
    const bool restart = page->Columns() <= 1 || (title && page->ShowTitleOnPreviousPage);
    if (restart) {
      SetCurX(0);
      columnNo = 0;
    }
    SetCurY(Pages().GetLastY(CurX()));
    if (columnNo == 0)
      FDataTop = CurY();
    else
      SetCurColumn(columnNo);
    // The title is printed directly below, if at all. Left in the list, it would print a second
    // time when a break adds a page.
    FHeaderList.Remove(title);
    if (restart) {
      // A title that does not fit goes straight to a new page.
      SetCurColumn(page->Columns());
      ShowBandOfClass(TkboReportTitle::StaticClassInfo());
      SetCurColumn(1);
      FDataTop = CurY();
    }
  }
  if (FFirstReportPage) Pages().SetFirstPage(Pages().CurPage());
  // The column header joins the list only after this first print, because AddPageAndHeaders has
  // already gone through the list. From then on new columns and pages repeat it from there.
  ShowBandOfClass(TkboColumnHeader::StaticClassInfo());
  FHeaderList.Add(page->FindBand(TkboColumnHeader::StaticClassInfo()), 0, false);
  FHeaderList.Remove(title);
  AddPageOutline();
}

// Only a page that would make the report longer counts against the limit. With a limit of 100 and
// 100 pages, a break on the last page throws, while one on an earlier page passes unless the
// action is apAdd.
void TkboEngine::CheckPageLimit() {
  const int limit = Report()->EngineOptions()->MaxPages();
  const bool appends = Pages().AddPageAction() == apAdd || Pages().CurPage() + 1 >= Pages().Count();
  if (appends && Pages().Count() >= limit)
    throw EkboEngineError(
        QStringLiteral("The report was stopped at %1 pages, the most a report may have").arg(limit));
}

// Adds a prepared page and prints the header list on it from the top. Each band moves CurY down
// for the next, while CurX is put back at the end because every entry prints at its own Left.
void TkboEngine::AddPageAndHeaders() {
  TkboReportPage* page = FCurPage;
  CheckPageLimit();
  FLastFooterHeight = 0;
  Pages().AddPage(page);
  SetCurY(0);
  auto* overlay = kbo::As<TkboOverlay>(page->FindBand(TkboOverlay::StaticClassInfo()));
  // Under everything else.
  if (overlay && !overlay->PrintOnTop) ShowBand(overlay);
  // The overlay takes no room: the headers start at the top again, over it.
  SetCurY(0);
  FDataTop = 0;
  const double savedX = CurX();
  for (int i = 0; i < FHeaderList.Count(); ++i) {
    TkboHeaderListItem& item = FHeaderList.Items(i);
    SetCurX(item.Left);
    TkboBand* band = item.Band;
    if (!band || FPrint.NewPageBand.Is(band)) continue;
    // A page header left off the first page can still let its child print in its place.
    if (auto* header = kbo::As<TkboPageHeader>(band); header && FIsFirstPage && !header->PrintOnFirstPage) {
      if (!header->PrintChildIfInvisible()) continue;
      band = header->Child();
      if (!band) continue;
    }
    const bool isHeader = kbo::As<TkboHeader>(band) != nullptr;
    // These headers belong to the open block and return when it is pasted, so printing them here
    // would double them. A break inside a footer does not skip them.
    if (((FKeepingHeader && isHeader) || item.IsInKeepList) && !FPrint.InFooter) continue;
    // The header whose own output caused the break is still about to print, so it is not repeated
    // above itself.
    if (isHeader && FPrint.BreakBand.Is(band)) continue;
    if (FPrint.CrossPaging && (isHeader || kbo::As<TkboGroupHeader>(band))) continue;
    const int line = CurLine(), lineThrough = CurLineThrough();
    // A repeated header shows its own line numbers. The guard below puts back those of the record
    // being printed.
    SetCurLine(band->LineN);
    SetCurLineThrough(band->LineThrough);
    FPrint.ReprintingHeaders = true;
    FPrint.PrintingPageHeader = kbo::As<TkboPageHeader>(band) != nullptr;
    const kbo::ScopeGuard reprinted([this, line, lineThrough] {
      FPrint.ReprintingHeaders = false;
      FPrint.PrintingPageHeader = false;
      SetCurLine(line);
      SetCurLineThrough(lineThrough);
    });
    const bool title = kbo::As<TkboReportTitle>(band) != nullptr;
    // A title prints on one page only.
    if (title) item.Band = nullptr;
    const double top = CurY();
    ShowBand(band);
    // Only the page header's own height counts. Column and group headers stay out of it because
    // NewColumn prints them again starting at FDataTop.
    if (FPrint.PrintingPageHeader) FDataTop = CurY() - top;
    // ShowRecord reads this to clear FRunStart, without which StartKeep would refuse to open a
    // header block under the title.
    if (FRunStart && title) FTitleAtTop = true;
  }
  SetCurX(savedX);
}

// Without an outline text this returns before LevelRoot, so a page break leaves the current
// outline level open.
void TkboEngine::AddPageOutline() {
  TkboReportPage* page = FCurPage;
  if (page->OutlineText.isEmpty()) return;
  Pages().Outline()->LevelRoot();
  Report()->SetCurrentObjectName(page->Name());
  Pages().Outline()->AddItem(Report()->Calc(page->OutlineText).AsString(), 0);
}

// Closes the current page in a fixed order: column footer, summary, page footer, then an overlay
// meant to lie on top. It runs at each page break as well as at the end of the report page;
// FPageFinished tells the two apart.
void TkboEngine::EndPage() {
  CheckInPage("EndPage");
  TkboReportPage* page = FCurPage;
  if (!FInSummary) ShowColumnFooter();
  // After a break the next page begins in the first column. A finished page keeps its column, so
  // that the state saved below lets a page printed on the previous one continue there.
  if (!FPageFinished) {
    SetCurX(FBaseX);
    SetCurColumn(1);
  }
  if (page->Columns() > 1) Pages().SaveColumnState(CurColumn(), CurX(), false);
  // A summary that breaks onto another page calls EndPage again from inside ShowBand. FInSummary
  // keeps that inner call from printing the summary or a column footer once more.
  if (FPageFinished && !FInSummary) {
    FInSummary = true;
    const kbo::ScopeGuard summaryDone([this] { FInSummary = false; });
    TkboBand* summary = page->FindBand(TkboReportSummary::StaticClassInfo());
    ShowBand(summary);
    if (summary && page->EndlessHeight)
      Pages().UpdatePageDimensions(page, PageWidth() + (page->LeftMargin + page->RightMargin) * kb01cm,
                                   GetPageHeight() + (page->TopMargin + page->BottomMargin) * kb01cm);
  }
  if (auto* footer = kbo::As<TkboPageFooter>(page->FindBand(TkboPageFooter::StaticClassInfo()))) {
    // The footer sits at the bottom whatever was printed above: with a page height of 1000 and a
    // footer of 50 it starts at 950.
    SetCurY(GetPageHeight() - footer->Height());
    FLastFooterHeight = FPageFinished && footer->PrintOnLastPage && !FInSummary ? footer->Height() : 0;
    ShowFooterBand(footer);
  }
  auto* overlay = kbo::As<TkboOverlay>(page->FindBand(TkboOverlay::StaticClassInfo()));
  if (overlay && overlay->PrintOnTop) {
    SetCurY(0);
    ShowFooterBand(overlay);
  }
  // Cleared last, because ShowFooterBand still needs it to decide whether the footer is left off
  // the first page.
  FIsFirstPage = false;
}

// Sizes the prepared page to what was printed on it, adding back the margins StartPage took off.
// It must run after EndPage and before the next page is added, while CurPage and CurY still belong
// to the finished page.
void TkboEngine::WriteEndlessPaperSize() {
  const TkboReportPage* page = FCurPage;
  const int index = Pages().CurPage();
  const TkboPageHandle prepared = Pages().GetPage(index);
  if (!prepared) return;
  prepared->SetSizeAndDimensions(256, PageWidth() / kb01cm + page->LeftMargin + page->RightMargin,
                                 (FooterHeight() + CurY()) / kb01cm + page->TopMargin + page->BottomMargin);
  Pages().ModifyPage(index, prepared.get());
}

void TkboEngine::ShowFooterBand(TkboBand* band) {
  if (!band) return;
  // A page footer left off its page carries its totals over to the next.
  bool carried = false;
  // Declared before the other two scopes, so it runs after them and the totals are cleared only
  // once the band is finished. It also runs on the early returns: an invisible band loses its
  // totals, a carried one keeps them.
  const kbo::ScopeGuard reset([this, band, &carried] {
    if (!carried) FAggregates.ResetBand(band);
  });
  const TPrinting printing(*this, band);
  const TFinishScope finish(*this, band);
  PrepareBand(band);
  if (!band->Visible() || band->IsDestroying()) return;
  band->SetLeft(0);
  band->SetTop(CurY());
  if (auto* footer = kbo::As<TkboPageFooter>(band)) {
    carried = (FIsFirstPage && !footer->PrintOnFirstPage) ||
              (FPageFinished && !footer->PrintOnLastPage && !FInSummary);
    if (carried) return;
  }
  band->CreateFillMemo();
  // A report page that continues on an earlier prepared page may find the band there already, and
  // it is not added twice.
  if (!Pages().BandExists(band)) Pages().AddObject(band);
  SetCurY(CurY() + band->Height());
}

// Prints at the current position rather than at the bottom of the page. The totals start again for
// each column, even when the footer is invisible.
void TkboEngine::ShowColumnFooter() {
  TkboBand* footer = FCurPage->FindBand(TkboColumnFooter::StaticClassInfo());
  if (!footer) return;
  const kbo::ScopeGuard reset([this, footer] { FAggregates.ResetBand(footer); });
  const TPrinting printing(*this, footer);
  const TFinishScope finish(*this, footer);
  PrepareBand(footer);
  if (!footer->Visible() || footer->IsDestroying()) return;
  footer->SetLeft(CurX() - FBaseX);
  footer->SetTop(CurY());
  footer->CreateFillMemo();
  Pages().AddObject(footer);
  SetCurY(CurY() + footer->Height());
}

// Cuts the open block before the old page gets its footers and pastes it after the new page has
// its headers, so it lands between them.
void TkboEngine::NewPage() {
  CheckInPage("NewPage");
  // A block that would not fit even on an empty page is given up, and so
  // splits where it stands.
  if (const TkboBand* keep = FKeepBand.get();
      keep && CurY() - FKeepCurY + keep->Height() > GetPageHeight() - FooterHeight()) {
    // With a page height of 1000 and a footer of 50, a block running from 200 to 900 with a band
    // of 300 needs 700 + 300 = 1000, more than 950, and is given up. Started at 300 it needs 900
    // and moves whole.
    FKeeping = false;
    FAggregates.EndKeep();
  }
  if (FKeeping) {
    CutKeptBlock();
    // The block's own header moves with it: it must not print above it
    // again on the new page.
    auto* data = kbo::As<TkboDataBand>(FPrint.CurBand.get());
    // CurY still holds the position from before the cut, so a difference from the last output left
    // on the page means the cut took something away.
    if (std::abs(Pages().GetLastY(0) - CurY()) >= 0.0001 && data && data->KeepHeader && data->Header) {
      FKeptHeader = data->Header;
      RemoveHeader(FKeptHeader);
    }
  }
  {
    // Names the band that is breaking while the new page's headers print. The guard clears it
    // before the block is pasted.
    FPrint.BreakBand = FPrint.CurBand;
    const kbo::ScopeGuard broken([this] { FPrint.BreakBand.reset(); });
    EndPage();
    if (FCurPage->EndlessHeight) WriteEndlessPaperSize();
    AddPageAndHeaders();
  }
  if (FKeeping) {
    PasteKeptBlock(0);
    SetCurY(Pages().GetLastY(0));
  }
  // The header repeats again, also when a script's break on the new page
  // ended the block meanwhile.
  if (FKeptHeader) AddHeader(std::exchange(FKeptHeader, nullptr));
  // The moved block no longer counts as open, so its remaining bands may break again. FKeepBand
  // stays set, and the band's own EndKeep clears it.
  FKeeping = false;
  FKeepingHeader = false;
  FKeepCurY = 0;
  AddPageOutline();
}

// Moves to the next column, or to a new page from the last one: of 3 columns, column 2 leads to
// column 3 and column 3 to NewPage. The headers are output directly here, without the page header,
// which already stands above all the columns.
void TkboEngine::NewColumn() {
  CheckInPage("NewColumn");
  TkboReportPage* page = FCurPage;
  if (CurColumn() >= page->Columns()) {
    NewPage();
    return;
  }
  if (FKeeping) {
    CutKeptBlock();
    // The column footer goes right under what stays in the column.
    SetCurY(Pages().GetLastY(CurX()));
  }
  FPrint.BreakBand = FPrint.CurBand;
  const kbo::ScopeGuard broken([this] { FPrint.BreakBand.reset(); });
  ShowColumnFooter();
  SetCurColumn(CurColumn() + 1);
  const double x = ColumnX(CurColumn());
  SetCurY(FDataTop);
  for (int i = 0; i < FHeaderList.Count() && !FKeepingHeader; ++i) {
    const TkboHeaderListItem& item = FHeaderList.Items(i);
    if (!item.Band || kbo::As<TkboPageHeader>(item.Band) || FPrint.BreakBand.Is(item.Band) ||
        item.IsInKeepList)
      continue;
    // Left is the FBaseX a header was added with, or 0 for those StartPage adds, so nested bands
    // keep their offset within the new column.
    SetCurX(x + item.Left);
    // A band freed by its events (or before) prints no more, nor its chain;
    // each is held while its events run.
    for (kbo::Hold<TkboBand> held = item.Band; held && !held->IsDestroying(); held = held->Child()) {
      TkboBand* band = held.get();
      const TPrinting printing(*this, band);
      const TFinishScope finish(*this, band);
      PrepareBand(band);
      if (band->IsDestroying()) break;
      band->SetLeft(CurX());
      band->SetTop(CurY());
      Pages().AddObject(band);
      SetCurY(CurY() + band->Height());
      // An invisible band ends its chain of children unless it lets them print without it.
      if (!band->Visible() && !band->PrintChildIfInvisible()) break;
    }
  }
  SetCurX(FBaseX + x);
  if (FKeeping) {
    PasteKeptBlock(CurX());
    // The next band goes under the pasted block, measured in this column.
    SetCurY(Pages().GetLastY(CurX()));
  }
  FKeeping = false;
  FKeepingHeader = false;
}
