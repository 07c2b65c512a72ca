// Groups: the chain of group headers over a data band opens and closes
// groups as their conditions change, outermost first on the way in and
// innermost first on the way out; drill-down groups show their records only
// when expanded.
#include "engine/kboEngine.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboReport.h"

namespace {

TkboGroupHeader* ChainItem(TkboGroupHeader* first, qsizetype index) {
  return static_cast<TkboGroupHeader*>(first->SubBands()[index]);
}

// A header without a condition holds all records in one group.
Variant GroupValue(TkboReport* report, TkboGroupHeader* header) {
  report->SetCurrentObjectName(header->Name());
  return header->Condition.trimmed().isEmpty() ? Null() : report->Calc(header->Condition);
}

}  // namespace

void TkboEngine::ShowGroupHeaders(TkboDataBand* band, TkboGroupHeader* first, qsizetype from, bool reset) {
  TkboReport* report = Report();
  const qsizetype count = first->SubBands().size();
  for (qsizetype i = from; i < count; ++i) {
    TkboGroupHeader* header = ChainItem(first, i);
    if (reset) {
      header->LineN = header->LineThrough = 1;
      ResetMemoValues(header);
    } else {
      ++header->LineN;
      // The inner group starts counting again in its own turn.
      if (i + 1 < count) ChainItem(first, i + 1)->LineN = 0;
      ++header->LineThrough;
    }
  }
  band->SetCurColumn(1);
  UpdateDrillDown(band, first);
  for (qsizetype i = from; i < count; ++i) {
    TkboGroupHeader* header = ChainItem(first, i);
    SetCurLine(header->LineN);
    SetCurLineThrough(header->LineThrough);
    header->LastValue = GroupValue(report, header);
    if (header->KeepTogether) StartKeep(header, 0);
    ShowBand(header);
    AddBandOutline(header);
    if (header->Vertical())
      AddVHeader(header);
    else
      AddHeader(header);
  }
}

void TkboEngine::CheckGroups(TkboDataBand* band, TkboDataSet* dataSet, TkboGroupHeader* first, double savedY,
                             int rowPosition) {
  TkboReport* report = Report();
  UpdateDrillDown(band, first);
  const qsizetype count = first->SubBands().size();
  for (qsizetype i = 0; i < count; ++i) {
    TkboGroupHeader* header = ChainItem(first, i);
    if (GroupValue(report, header) == header->LastValue) continue;
    band->SetCurColumn(band->Columns);
    NextBandColumn(band, rowPosition, savedY);
    // The footers see the last record of the group that ended; a dataset
    // that cannot step back shows them the new group's first record.
    bool steppedBack = true;
    try {
      dataSet->Prior();
    } catch (const Exception&) {
      steppedBack = false;
    }
    ShowGroupFooters(first, i, band);
    if (steppedBack) dataSet->Next();
    ShowGroupHeaders(band, first, i, false);
    band->LineN = 1;
    ResetMemoValues(band);
    return;
  }
}

void TkboEngine::ShowGroupFooters(TkboGroupHeader* first, qsizetype from, TkboDataBand* band) {
  for (qsizetype i = first->SubBands().size() - 1; i >= from; --i) {
    TkboGroupHeader* header = ChainItem(first, i);
    if (TkboBand* footer = header->Footer) {
      auto* groupFooter = static_cast<TkboGroupFooter*>(footer);
      // A group of one record: its totals do not carry over to the next.
      if (groupFooter->HideIfSingleDataRecord && band->LineN <= 2)
        Aggregates().ResetBand(footer);
      else
        ShowBand(footer);
    }
    OutlineLevelUp(header);
    if (header->Vertical())
      RemoveVHeader(header);
    else
      RemoveHeader(header);
    if (header->KeepTogether) EndKeep(header);
  }
}

void TkboEngine::UpdateDrillDown(TkboDataBand* band, TkboGroupHeader* first) {
  TkboReport* report = Report();
  const qsizetype count = first->SubBands().size();
  for (qsizetype i = 0; i < count; ++i) {
    TkboGroupHeader* header = ChainItem(first, i);
    if (!header->DrillDown) continue;
    QString name;
    for (const auto& [recordBand, line] : FDrillPath)
      name += recordBand + u'.' + QString::number(line) + u'.';
    header->DrillName = name + header->Name() + u'.' + QString::number(header->LineThrough);
    // The state lists the groups the user toggled from how they start.
    bool expanded = report->DrillState().IndexOf(header->DrillName) != -1;
    if (header->ExpandDrillDown) expanded = !expanded;
    if (header->Child() && !header->ShowChildIfDrillDown) header->Child()->SetVisible(expanded);
    for (qsizetype j = i + 1; j < count; ++j) {
      TkboGroupHeader* inner = ChainItem(first, j);
      inner->SetVisible(expanded);
      if (inner->Footer) inner->Footer->SetVisible(expanded);
    }
    band->SetVisible(expanded);
    if (header->Footer && !header->ShowFooterIfDrillDown) header->Footer->SetVisible(expanded);
    if (!expanded) return;
  }
}

void TkboEngine::RestoreVisibility(const TShownBands& shown) {
  // A band freed meanwhile (a header's child, say) is left as it is.
  for (const auto& [band, visible] : shown)
    if (!band->IsDestroying()) band->SetVisible(visible);
}

TkboEngine::TShownBands TkboEngine::GroupVisibility(TkboDataBand* band) {
  TShownBands shown{{band, band->Visible()}};
  if (!band->Group) return shown;
  for (TkboBand* b : band->Group->SubBands()) {
    auto* header = static_cast<TkboGroupHeader*>(b);
    for (TkboBand* part :
         {static_cast<TkboBand*>(header), header->Footer, static_cast<TkboBand*>(header->Child())})
      if (part) shown.append({part, part->Visible()});
  }
  return shown;
}
