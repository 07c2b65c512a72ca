// Data bands: the master bands of a page and the details of each record,
// printed record by record with their headers, footers, groups, band
// columns, outline items and line counters.
#include "engine/kboEngine.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// The bands one level below a report page or a data band.
const QList<TkboBand*>& BandsBelow(TkboComponent* parent) {
  if (auto* page = kbo::As<TkboReportPage>(parent)) return page->MasterBands();
  return static_cast<TkboBand*>(parent)->SubBands();
}

bool PassesFilter(TkboReport* report, TkboDataBand* band) {
  const QString filter = band->Filter.trimmed();
  return filter.isEmpty() || report->Calc(filter) == Variant(true);
}

}  // namespace

// Where the current row of band columns started, on the page and in the
// prepared objects, and where the footer's keep-together block would start.
struct TkboEngine::DataRow {
  double SavedY = 0;
  int FooterPosition = 0;
  int RowPosition = 0;
};

void TkboEngine::ResetMemoValues(TkboBand* band) {
  for (TkboComponent* c : band->Objects())
    if (auto* memo = kbo::As<TkboCustomMemoView>(c)) memo->SetValue(Null());
}

bool TkboEngine::HasData(TkboComponent* parent, bool printIfEmpty) {
  if (printIfEmpty) return true;
  // A copy: a script may change the structure meanwhile.
  const kbo::Holds<TkboDataBand> bands = kbo::HoldEach<TkboDataBand>(BandsBelow(parent));
  // A data band without details always has data; a page without data bands
  // has none.
  if (bands.isEmpty()) return kbo::As<TkboDataBand>(parent) != nullptr;
  bool result = false;
  TkboRunHold held;
  for (const auto& b : bands) {
    TkboDataBand* band = b.get();
    // A band freed meanwhile has nothing to print.
    if (band->IsDestroying()) continue;
    TkboDataSet* dataSet = held.Keep(band->DataSet());
    if (!dataSet) continue;
    Report()->DoNotifyEvent(band, band->OnMasterDetail);
    for (dataSet->First(); !dataSet->Eof() && !band->IsDestroying(); dataSet->Next())
      if (HasData(band, band->PrintIfDetailEmpty)) {
        result = true;
        break;
      }
  }
  return result;
}

void TkboEngine::ShowDataBands(TkboComponent* parent) {
  ProcessMessages();
  TkboReport* report = Report();
  if (report->Terminated()) return;
  DataRow row;
  row.SavedY = CurY();
  // A copy: a script may change the structure while the bands print.
  const kbo::Holds<TkboDataBand> bands = kbo::HoldEach<TkboDataBand>(BandsBelow(parent));
  for (const auto& band : bands) {
    TkboDataBand* dataBand = band.get();
    // A band freed meanwhile prints no more.
    if (dataBand->IsDestroying() || !dataBand->DataSet()) continue;
    ShowDataBand(dataBand, row);
    if (report->Terminated()) return;
    FRunStart = false;
  }
}

void TkboEngine::ShowDataBand(TkboDataBand* band, DataRow& row) {
  TkboReport* report = Report();
  TkboRunHold held;
  TkboDataSet* dataSet = held.Keep(band->DataSet());
  const TShownBands shown = GroupVisibility(band);
  const kbo::ScopeGuard restore([&shown] { RestoreVisibility(shown); });
  dataSet->First();
  band->LineN = band->LineThrough = 1;
  band->SetCurColumn(1);
  ResetMemoValues(band);
  bool first = true;
  bool headerBlock = false;
  const bool keepHeader = band->KeepHeader && band->Header;
  while (!dataSet->Eof() && !band->IsDestroying()) {
    // A band with no details and nothing that fills the page would never
    // reach the event loop otherwise.
    ProcessMessages();
    if (headerBlock && keepHeader) {
      EndKeep(band);
      headerBlock = false;
    }
    if (PassesFilter(report, band) && HasData(band, band->PrintIfDetailEmpty)) {
      ShowRecord(band, dataSet, row, first, headerBlock);
      first = false;
    }
    if (!band->Group && band->KeepTogether && !headerBlock) EndKeep(band);
    dataSet->Next();
    if ((band->RowCount() != 0 && band->LineN > band->RowCount()) || report->CancelRequested()) break;
  }
  if (band->IsDestroying()) return;
  // Closes the last row of band columns.
  band->SetCurColumn(band->Columns);
  NextBandColumn(band, row.RowPosition, row.SavedY);
  if (!first) ShowDataFooter(band, row, headerBlock);
}

void TkboEngine::ShowRecord(TkboDataBand* band, TkboDataSet* dataSet, DataRow& row, bool first,
                            bool& headerBlock) {
  const bool keepHeader = band->KeepHeader && band->Header;
  if (first) {
    if (keepHeader) {
      // At the very top of a page's run a header block opens only under a
      // title printed there.
      if (FRunStart) FRunStart = !FTitleAtTop;
      FKeepingHeader = !FRunStart;
      StartKeep(band, 0);
      headerBlock = true;
    }
    AddHeader(band->Header);
    ShowBand(band->Header);
    if (band->KeepTogether && !headerBlock) StartKeep(band, 0);
  } else if (!band->Group && band->KeepTogether && !headerBlock) {
    StartKeep(band, 0);
  }
  if (band->Group) {
    if (first)
      ShowGroupHeaders(band, band->Group, 0, true);
    else
      CheckGroups(band, dataSet, band->Group, row.SavedY, row.RowPosition);
  }
  if (band->KeepFooter) row.FooterPosition = Pages().GetCurPosition();
  if (band->Columns > 1 && band->CurColumn() == 1) row.RowPosition = Pages().GetCurPosition();

  row.SavedY = CurY();
  SetCurLine(band->LineN);
  SetCurLineThrough(band->LineThrough);
  ShowBand(band);
  FKeepingHeader = false;
  if (band->IsDestroying()) return;
  // With a kept footer the header's block runs on to the next record or the
  // footer.
  if (first && keepHeader && !(band->KeepFooter && band->Footer)) {
    EndKeep(band);
    headerBlock = false;
  }

  FDrillPath.append({band->Name(), band->LineThrough});
  ++band->LineN;
  ++band->LineThrough;
  NextBandColumn(band, row.RowPosition, row.SavedY);
  AddBandOutline(band);
  {
    const kbo::ScopeGuard leave([this, band] {
      FDrillPath.removeLast();
      OutlineLevelUp(band);
    });
    ShowDataBands(band);
  }
  FRunStart = false;

  if (band->FooterAfterEach) {
    if (band->KeepFooter) {
      StartKeep(band, row.FooterPosition);
      FPrint.InFooter = true;
      const kbo::ScopeGuard footerDone([this] { FPrint.InFooter = false; });
      ShowBand(band->Footer);
      EndKeep(band);
    } else {
      ShowBand(band->Footer);
    }
  }
}

void TkboEngine::ShowDataFooter(TkboDataBand* band, const DataRow& row, bool headerBlock) {
  if (band->Group) ShowGroupFooters(band->Group, 0, band);
  // A block moved to a new page does not get the header again.
  if (FKeeping) RemoveHeader(band->Header);
  if (!band->FooterAfterEach) {
    if (band->KeepFooter && !headerBlock) StartKeep(band, row.FooterPosition);
    FPrint.InFooter = true;
    const kbo::ScopeGuard footerDone([this] { FPrint.InFooter = false; });
    ShowBand(band->Footer);
    if (band->KeepFooter) EndKeep(band);
  }
  RemoveHeader(band->Header);
  if (band->Group && band->KeepTogether) EndKeep(band);
}

void TkboEngine::NextBandColumn(TkboDataBand* band, int rowPosition, double savedY) {
  // Band columns lay records out down the page: a vertical band has none.
  if (band->Columns <= 1 || !band->Visible() || band->Vertical()) return;
  if (CurY() > band->MaxColumnBottom) band->MaxColumnBottom = CurY();
  if (band->CurColumn() >= band->Columns) {
    if (GetPageHeight() - FooterHeight() - band->MaxColumnBottom > 0.0001 || FCurPage->EndlessHeight) {
      // The next row starts under the longest column.
      SetCurY(band->MaxColumnBottom);
    } else if (FKeeping) {
      NewColumn();
    } else {
      // The row reached the bottom: it moves whole.
      Pages().CutObjects(rowPosition);
      NewColumn();
      Pages().PasteObjects(CurX(), CurY());
      SetCurY(CurY() + band->MaxColumnBottom - savedY);
    }
  } else {
    SetCurY(savedY);
  }
  band->SetCurColumn(band->CurColumn() + 1);
}
