// The band structure of a report page, connected anew before every run:
// group headers with their data bands and footers, data headers and
// footers, and master, detail and subdetail bands. A band that finds no
// place in the structure is reported, and the run then prints nothing.
#include "engine/kboEngine.h"
#include "engine/kboPositionOrder.h"
#include "engine/kboShiftTree.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"

namespace {

// The band numbers that take part in the structure: data headers and
// footers, the six data bands and the group headers and footers.
constexpr int kboFirstStructureBand = 4;
constexpr int kboLastStructureBand = 13;

class TkboBandStructure {
 public:
  TkboBandStructure(QList<TkboBand*> bands, TkboReport* report) : FBands(std::move(bands)), FReport(report) {}

  void ConnectGroups();
  void ConnectHeaders();
  void ConnectDataBands(QList<TkboBand*>& masters);
  // The bands no step took.
  void ReportLeftOver();

 private:
  void Error(const char* key, const TkboBand* band) {
    FReport->Errors().Add(kboResources().Get(QLatin1String(key)) + u' ' + band->Name());
  }
  // Takes the bands one level below Parent from index Start on.
  void ConnectDetails(TkboDataBand* parent, qsizetype start);
  template <class T>
  void RemoveAll() {
    FBands.removeIf([](TkboBand* band) { return kbo::As<T>(band) != nullptr; });
  }

  QList<TkboBand*> FBands;
  TkboReport* FReport;
};

void TkboBandStructure::ConnectGroups() {
  // Each chain of group headers belongs to the next data band.
  for (qsizetype i = 0; i < FBands.size();) {
    auto* first = kbo::As<TkboGroupHeader>(FBands[i]);
    if (!first) {
      ++i;
      continue;
    }
    QList<TkboBand*>& chain = first->SubBands();
    for (; i < FBands.size() && kbo::As<TkboGroupHeader>(FBands[i]); ++i) chain << FBands[i];
    while (i < FBands.size() && !kbo::As<TkboDataBand>(FBands[i])) ++i;
    if (i == FBands.size())
      Error("enUnconnGroup", first);
    else
      static_cast<TkboDataBand*>(FBands[i])->Group = first;
  }
  // Footers close the nearest open header, innermost first.
  for (qsizetype i = 0; i < FBands.size();) {
    auto* footer = kbo::As<TkboGroupFooter>(FBands[i]);
    qsizetype h = i - 1;
    while (footer && h >= 0 && !kbo::As<TkboGroupHeader>(FBands[h])) --h;
    if (!footer || h < 0) {
      ++i;
      continue;
    }
    static_cast<TkboGroupHeader*>(FBands[h])->Footer = footer;
    FBands.removeAt(i);
    FBands.removeAt(h);
    i = h;
  }
  RemoveAll<TkboGroupHeader>();
  for (TkboBand* band : FBands)
    if (kbo::As<TkboGroupFooter>(band)) Error("enUnconnGFooter", band);
  RemoveAll<TkboGroupFooter>();
}

void TkboBandStructure::ConnectHeaders() {
  QList<TkboBand*> connected;
  for (qsizetype i = 0; i < FBands.size(); ++i) {
    auto* data = kbo::As<TkboDataBand>(FBands[i]);
    if (!data) continue;
    if (i > 0 && kbo::As<TkboHeader>(FBands[i - 1])) connected << (data->Header = FBands[i - 1]);
    if (i + 1 < FBands.size() && kbo::As<TkboFooter>(FBands[i + 1]))
      connected << (data->Footer = FBands[i + 1]);
  }
  FBands.removeIf([&connected](TkboBand* band) { return connected.contains(band); });
  for (TkboBand* band : FBands)
    if (kbo::As<TkboHeader>(band) || kbo::As<TkboFooter>(band)) Error("enUnconnHeader", band);
  RemoveAll<TkboHeader>();
  RemoveAll<TkboFooter>();
}

void TkboBandStructure::ConnectDataBands(QList<TkboBand*>& masters) {
  for (qsizetype i = 0; i < FBands.size();) {
    auto* master = kbo::As<TkboMasterData>(FBands[i]);
    if (!master) {
      ++i;
      continue;
    }
    FBands.removeAt(i);
    if (master->DataSet()) masters << master;
    ConnectDetails(master, i);
  }
}

void TkboBandStructure::ConnectDetails(TkboDataBand* parent, qsizetype start) {
  const int level = parent->GetBandNumber();
  for (qsizetype i = start; i < FBands.size();) {
    const int number = FBands[i]->GetBandNumber();
    if (number <= level) return;
    // A band more than one level down waits for a parent of its own.
    if (number > level + 1) {
      ++i;
      continue;
    }
    auto* detail = static_cast<TkboDataBand*>(FBands.takeAt(i));
    if (detail->DataSet()) parent->SubBands() << detail;
    if (!kbo::As<TkboDataBand6>(detail)) ConnectDetails(detail, i);
  }
}

void TkboBandStructure::ReportLeftOver() {
  for (TkboBand* band : FBands) Error("enBandPos", band);
}

}  // namespace

void TkboEngine::PreparePageBands(TkboReportPage* page, bool vertical, bool cross) {
  page->AlignChildren();
  QList<TkboBand*>& masters = vertical ? page->VMasterBands() : page->MasterBands();
  masters.clear();
  QList<TkboBand*> bands, verticals;
  if (!vertical && cross)
    for (TkboComponent* c : page->Objects())
      if (auto* band = kbo::As<TkboBand>(c); band && band->Vertical()) verticals << band;
  for (TkboComponent* c : page->Objects()) {
    auto* band = kbo::As<TkboBand>(c);
    if (!band || band->Vertical() != vertical) continue;
    band->HasCrossObjects = false;
    // The run moves vertical bands to the left edge of their columns.
    if (vertical) FVerticalLefts.append({band, band->Left()});
    if (!vertical && !kbo::As<TkboOverlay>(band)) TakeCrossObjects(band, verticals);
    // A template edited since the last run gets its tree anew.
    band->ShiftChildren().clear();
    kbo::BuildShiftTree(band);
    band->SubBands().clear();
    if (auto* header = kbo::As<TkboGroupHeader>(band)) header->Footer = nullptr;
    if (auto* data = kbo::As<TkboDataBand>(band)) {
      data->Header = data->Footer = nullptr;
      data->Group = nullptr;
      // A band that counts its own rows reads them from its record counter.
      if (!data->DataSet() && data->RowCount() > 0 && data->VirtualDataSet()) {
        data->SetDataSet(data->VirtualDataSet());
        data->VirtualDataSet()->Initialize();
      }
    }
    const int number = band->GetBandNumber();
    if (number >= kboFirstStructureBand && number <= kboLastStructureBand) bands << band;
  }
  kbo::SortByPosition<TkboBand>(
      bands, [vertical](const TkboBand* band) { return vertical ? band->Left() : band->Top(); });
  TkboBandStructure structure(bands, Report());
  structure.ConnectGroups();
  structure.ConnectHeaders();
  structure.ConnectDataBands(masters);
  structure.ReportLeftOver();
}
