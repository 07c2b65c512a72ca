// Pages and columns: a report page's first prepared page with its title and
// headers, the footers at the end of a page, and the moves to the next
// column or page. Keep-together blocks are not built yet: no block opens,
// so a break carries nothing along.
#include "engine/kboEngine.h"
#include "model/kernel/kboUnits.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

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
  FHeaderList.Add(page->TitleBeforeHeader ? title : header, 0, false);
  FHeaderList.Add(page->TitleBeforeHeader ? header : title, 0, false);

  SetPageHeight((page->PaperHeight() - page->TopMargin - page->BottomMargin) * kb01cm);
  SetPageWidth((page->PaperWidth() - page->LeftMargin - page->RightMargin) * kb01cm);
  SetCurX(0);
  SetCurY(0);
  SetCurColumn(1);
  FBaseX = 0;
  FNewPageBand = nullptr;
  FIsFirstPage = true;
  FPageFinished = false;
  Pages().Outline()->LevelRoot();
  if (page->ResetPageNumbers) Pages().ResetLogicalPageNumber();

  if (Pages().Count() == 0 || !page->PrintOnPreviousPage) {
    AddPageAndHeaders();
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
  ShowBandOfClass(TkboColumnHeader::StaticClassInfo());
  FHeaderList.Add(page->FindBand(TkboColumnHeader::StaticClassInfo()), 0, false);
  FHeaderList.Remove(title);
  AddPageOutline();
}

void TkboEngine::CheckPageLimit() {
  const int limit = Report()->EngineOptions()->MaxPages();
  const bool appends = Pages().AddPageAction() == apAdd || Pages().CurPage() + 1 >= Pages().Count();
  if (appends && Pages().Count() >= limit)
    throw EkboEngineError(
        QStringLiteral("The report was stopped at %1 pages, the most a report may have").arg(limit));
}

void TkboEngine::AddPageAndHeaders() {
  TkboReportPage* page = FCurPage;
  CheckPageLimit();
  FLastFooterHeight = 0;
  Pages().AddPage(page);
  SetCurY(0);
  auto* overlay = kbo::As<TkboOverlay>(page->FindBand(TkboOverlay::StaticClassInfo()));
  // Under everything else.
  if (overlay && !overlay->PrintOnTop) ShowBand(overlay);
  SetCurY(0);
  FDataTop = 0;
  const double savedX = CurX();
  for (int i = 0; i < FHeaderList.Count(); ++i) {
    TkboHeaderListItem& item = FHeaderList.Items(i);
    SetCurX(item.Left);
    TkboBand* band = item.Band;
    if (!band || band == FNewPageBand) continue;
    if (auto* header = kbo::As<TkboPageHeader>(band); header && FIsFirstPage && !header->PrintOnFirstPage) {
      if (!header->PrintChildIfInvisible()) continue;
      band = header->Child();
      if (!band) continue;
    }
    const bool isHeader = kbo::As<TkboHeader>(band) != nullptr;
    if (((FKeepingHeader && isHeader) || item.IsInKeepList) && !FInFooter) continue;
    if (isHeader && band == FBreakBand) continue;
    const int line = CurLine(), lineThrough = CurLineThrough();
    FReprintingHeaders = true;
    FPrintingPageHeader = kbo::As<TkboPageHeader>(band) != nullptr;
    const kbo::ScopeGuard reprinted([this, line, lineThrough] {
      FReprintingHeaders = false;
      FPrintingPageHeader = false;
      SetCurLine(line);
      SetCurLineThrough(lineThrough);
    });
    const bool title = kbo::As<TkboReportTitle>(band) != nullptr;
    // A title prints on one page only.
    if (title) item.Band = nullptr;
    const double top = CurY();
    ShowBand(band);
    if (FPrintingPageHeader) FDataTop = CurY() - top;
    if (FRunStart && title) FTitleAtTop = true;
  }
  SetCurX(savedX);
}

void TkboEngine::AddPageOutline() {
  TkboReportPage* page = FCurPage;
  if (page->OutlineText.isEmpty()) return;
  Pages().Outline()->LevelRoot();
  Report()->SetCurrentObjectName(page->Name());
  Pages().Outline()->AddItem(Report()->Calc(page->OutlineText).AsString(), 0);
}

void TkboEngine::EndPage() {
  CheckInPage("EndPage");
  TkboReportPage* page = FCurPage;
  if (!FInSummary) ShowColumnFooter();
  if (!FPageFinished) {
    SetCurX(FBaseX);
    SetCurColumn(1);
  }
  if (page->Columns() > 1) Pages().SaveColumnState(CurColumn(), CurX(), false);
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
    SetCurY(GetPageHeight() - footer->Height());
    FLastFooterHeight = FPageFinished && footer->PrintOnLastPage && !FInSummary ? footer->Height() : 0;
    ShowFooterBand(footer);
  }
  auto* overlay = kbo::As<TkboOverlay>(page->FindBand(TkboOverlay::StaticClassInfo()));
  if (overlay && overlay->PrintOnTop) {
    SetCurY(0);
    ShowFooterBand(overlay);
  }
  FIsFirstPage = false;
}

void TkboEngine::ShowFooterBand(TkboBand* band) {
  if (!band) return;
  const kbo::ScopeGuard finish([this, band] { FinishBand(band); });
  PrepareBand(band);
  if (!band->Visible()) return;
  band->SetLeft(0);
  band->SetTop(CurY());
  if (auto* footer = kbo::As<TkboPageFooter>(band)) {
    if (FIsFirstPage && !footer->PrintOnFirstPage) return;
    if (FPageFinished && !footer->PrintOnLastPage && !FInSummary) return;
  }
  band->CreateFillMemo();
  if (!Pages().BandExists(band)) Pages().AddObject(band);
  SetCurY(CurY() + band->Height());
}

void TkboEngine::ShowColumnFooter() {
  TkboBand* footer = FCurPage->FindBand(TkboColumnFooter::StaticClassInfo());
  if (!footer) return;
  const kbo::ScopeGuard finish([this, footer] { FinishBand(footer); });
  PrepareBand(footer);
  if (!footer->Visible()) return;
  footer->SetLeft(CurX() - FBaseX);
  footer->SetTop(CurY());
  footer->CreateFillMemo();
  Pages().AddObject(footer);
  SetCurY(CurY() + footer->Height());
}

void TkboEngine::NewPage() {
  CheckInPage("NewPage");
  FBreakBand = FCurBand;
  const kbo::ScopeGuard broken([this] { FBreakBand = nullptr; });
  EndPage();
  AddPageAndHeaders();
  FKeeping = false;
  FKeepingHeader = false;
  FKeepCurY = 0;
  AddPageOutline();
}

void TkboEngine::NewColumn() {
  CheckInPage("NewColumn");
  TkboReportPage* page = FCurPage;
  if (CurColumn() >= page->Columns()) {
    NewPage();
    return;
  }
  FBreakBand = FCurBand;
  const kbo::ScopeGuard broken([this] { FBreakBand = nullptr; });
  ShowColumnFooter();
  SetCurColumn(CurColumn() + 1);
  double x = 0;
  if (CurColumn() - 1 < page->ColumnPositions()->Count())
    TryStrToFloatLenient(page->ColumnPositions()->Strings(CurColumn() - 1), x);
  x *= kb01cm;
  SetCurY(FDataTop);
  for (int i = 0; i < FHeaderList.Count() && !FKeepingHeader; ++i) {
    const TkboHeaderListItem& item = FHeaderList.Items(i);
    if (!item.Band || kbo::As<TkboPageHeader>(item.Band) || item.Band == FBreakBand || item.IsInKeepList)
      continue;
    SetCurX(x + item.Left);
    for (TkboBand* band = item.Band; band; band = band->Child()) {
      const kbo::ScopeGuard finish([this, band] { FinishBand(band); });
      PrepareBand(band);
      band->SetLeft(CurX());
      band->SetTop(CurY());
      Pages().AddObject(band);
      SetCurY(CurY() + band->Height());
      if (!band->Visible() && !band->PrintChildIfInvisible()) break;
    }
  }
  SetCurX(FBaseX + x);
  FKeeping = false;
  FKeepingHeader = false;
}

void TkboEngine::AddHeader(TkboBand* band) {
  auto* header = kbo::As<TkboHeader>(band);
  auto* groupHeader = kbo::As<TkboGroupHeader>(band);
  if ((header && header->ReprintOnNewPage) || (groupHeader && groupHeader->ReprintOnNewPage))
    FHeaderList.Add(band, FBaseX, FKeeping && !header);
}

void TkboEngine::RemoveHeader(TkboBand* band) {
  if (band) FHeaderList.Remove(band);
}

// No keep-together block opens yet: a band that does not fit moves alone.
void TkboEngine::StartKeep(TkboBand*, int) {}
void TkboEngine::EndKeep(TkboBand*) {}
