// Band output: a band with its child chain, evaluated at print time, moved
// to the next column or page when it does not fit, and copied into the
// prepared pages; the master data bands of a page, once per record.
#include <algorithm>

#include "engine/kboEngine.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"

void TkboEngine::ShowBand(TkboBand* band) {
  if (!band) return;
  CheckInPage("ShowBand");
  OutputBand(band);
  TkboBand* child = band->Child();
  auto* dataBand = kbo::As<TkboDataBand>(band);
  if (child && !(dataBand && dataBand->CurColumn() > 1) && (band->Visible() || band->PrintChildIfInvisible()))
    ShowBand(child);
}

void TkboEngine::OutputBand(TkboBand* band) {
  // Vertical bands are laid out across the horizontal ones, which is not
  // built yet: they are left out.
  if (band->Vertical()) return;
  const kbo::ScopeGuard finish([this, band] { FinishBand(band); });
  PrepareBand(band);
  const bool placed = !kbo::As<TkboOverlay>(band) && !kbo::As<TkboNullBand>(band);
  // A band that fits on an empty page moves there; a taller one stays,
  // since splitting is not built yet.
  if (band->Visible() && placed && band->Height() > FreeSpace() &&
      band->Height() <= GetPageHeight() - FooterHeight() &&
      !(kbo::As<TkboChild>(band) && FPrintingPageHeader))
    NewColumn();
  if (placed) {
    band->SetLeft(CurX());
    band->SetTop(CurY());
  }
  band->CreateFillMemo();
  if (!(FReprintingHeaders && Pages().BandExists(band))) Pages().AddObject(band);
  SetCurY(CurY() + band->Height());
}

void TkboEngine::PrepareBand(TkboBand* band) {
  TkboReport* report = Report();
  FCurBand = band;
  report->SetCurrentObjectName(band->Name());
  band->BeforePrint();
  report->DoBeforePrint(band);
  for (TkboComponent* c : band->Objects()) {
    auto* obj = kbo::As<TkboReportComponent>(c);
    if (!obj) continue;
    report->SetCurrentObjectName(obj->Name());
    obj->BeforePrint();
    if (!band->Visible()) continue;
    report->DoBeforePrint(obj);
    if (!obj->Visible()) continue;
    obj->GetData();
    report->DoNotifyEvent(obj, obj->OnAfterData);
  }
  if (!band->Visible()) return;
  report->SetCurrentObjectName(band->Name());
  report->DoNotifyEvent(band, band->OnAfterCalcHeight);
}

void TkboEngine::FinishBand(TkboBand* band) {
  TkboReport* report = Report();
  QList<TkboReportComponent*> objects;
  for (TkboComponent* c : band->Objects())
    if (auto* obj = kbo::As<TkboReportComponent>(c)) objects << obj;
  if (band->Visible())
    for (TkboReportComponent* obj : objects) {
      report->SetCurrentObjectName(obj->Name());
      report->DoAfterPrint(obj);
    }
  for (TkboReportComponent* obj : objects) obj->AfterPrint();
  report->SetCurrentObjectName(band->Name());
  report->DoAfterPrint(band);
  band->AfterPrint();
}

void TkboEngine::CollectMasterBands() {
  TkboReportPage* page = FCurPage;
  page->AlignChildren();
  QList<TkboBand*>& masters = page->MasterBands();
  masters.clear();
  for (TkboComponent* c : page->Objects()) {
    auto* band = kbo::As<TkboMasterData>(c);
    if (!band || band->Vertical()) continue;
    // A band that counts its own rows reads them from its record counter.
    if (!band->DataSet() && band->RowCount() > 0 && band->VirtualDataSet()) {
      band->SetDataSet(band->VirtualDataSet());
      band->VirtualDataSet()->Initialize();
    }
    if (band->DataSet()) masters << band;
  }
  std::stable_sort(masters.begin(), masters.end(),
                   [](const TkboBand* a, const TkboBand* b) { return a->Top() < b->Top(); });
}

bool TkboEngine::HasData(TkboReportPage* page, bool printIfEmpty) {
  if (printIfEmpty) return true;
  bool result = false;
  for (TkboBand* band : page->MasterBands()) {
    auto* master = static_cast<TkboDataBand*>(band);
    TkboDataSet* dataSet = master->DataSet();
    if (!dataSet) continue;
    Report()->DoNotifyEvent(master, master->OnMasterDetail);
    dataSet->First();
    // Without connected detail bands, any record has data.
    if (!dataSet->Eof()) result = true;
  }
  return result;
}

void TkboEngine::ShowDataBands(TkboReportPage* page) {
  ProcessMessages();
  TkboReport* report = Report();
  if (report->Terminated()) return;
  for (TkboBand* band : page->MasterBands()) {
    TkboDataSet* dataSet = static_cast<TkboDataBand*>(band)->DataSet();
    if (!dataSet) continue;
    dataSet->First();
    for (int line = 1; !dataSet->Eof() && !report->Terminated(); ++line) {
      SetCurLine(line);
      SetCurLineThrough(line);
      ShowBand(band);
      FRunStart = false;
      dataSet->Next();
    }
  }
}
