/*
 * Keeps the list of datasets a report uses, each item holding a dataset pointer and a name.
 * Setting the pointer takes over the dataset's name, while setting the name searches for the
 * dataset through the report. A name that finds nothing is kept, so LookUpByName can try again
 * later. The items don't own their datasets: the report asks to be notified when one is freed, and
 * Forget removes the entries that point to it.
 */
#include "model/data/kboReportDataSets.h"

#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboDataSetItem, c) {
  c.prop("DataSet", &TkboDataSetItem::DataSet, &TkboDataSetItem::SetDataSet);
  c.prop("DataSetName", &TkboDataSetItem::DataSetName, &TkboDataSetItem::SetDataSetName);
}

void TkboDataSetItem::SetDataSet(TkboDataSet* value) {
  FDataSet = value;
  FDataSetName = value ? value->UserName() : QString();
  // The cast is unchecked, so an item may belong only to a TkboReportDataSets or to no collection.
  auto* list = static_cast<TkboReportDataSets*>(Collection());
  // The report hears when the dataset goes, whoever owns it.
  if (value && list && list->Report()) list->Report()->FreeNotification(value);
}

// A bound dataset's current name wins, so renaming it shows here at once; the stored name answers
// only while nothing is bound.
QString TkboDataSetItem::DataSetName() const { return FDataSet ? FDataSet->UserName() : FDataSetName; }

void TkboDataSetItem::SetDataSetName(const QString& value) {
  FDataSetName = value;
  if (value.isEmpty()) {
    FDataSet = nullptr;
    return;
  }
  auto* list = static_cast<TkboReportDataSets*>(Collection());
  if (list && list->Report()) {
    FDataSet = list->Report()->FindDataSet(FDataSet, value);
    if (FDataSet) list->Report()->FreeNotification(FDataSet);
  }
}

KBO_CLASS_INFO(TkboReportDataSets, c) {}

TkboReportDataSets::TkboReportDataSets(TkboReport* report)
    : TCollection(TkboDataSetItem::StaticClassInfo()), FReport(report) {}

TkboDataSetItem* TkboReportDataSets::Add(TkboDataSet* dataSet) {
  auto* item = static_cast<TkboDataSetItem*>(TCollection::Add());
  // The item is already in the list here, which lets SetDataSet reach the report. Duplicates
  // aren't checked: a dataset added twice gets two items, of which Find returns the first.
  item->SetDataSet(dataSet);
  return item;
}

TkboDataSetItem* TkboReportDataSets::Find(const TkboDataSet* dataSet) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->DataSet() == dataSet) return GetItem(i);
  return nullptr;
}

TkboDataSetItem* TkboReportDataSets::FindByName(QStringView name) const {
  for (int i = 0; i < Count(); ++i) {
    TkboDataSet* ds = GetItem(i)->DataSet();
    // An item whose dataset was not found is skipped, even when its stored name matches.
    if (ds && kboSameDataName(ds->UserName(), name)) return GetItem(i);
  }
  return nullptr;
}

void TkboReportDataSets::Delete(const QString& name) {
  if (TkboDataSetItem* item = FindByName(name)) Free(item);
}

void TkboReportDataSets::Forget(const TkboDataSet* dataSet) {
  // Runs backwards because deleting shifts the later items down: with matches at 1 and 2, a
  // forward loop would delete 1, move 2 into its place and step past it.
  for (int i = Count() - 1; i >= 0; --i)
    if (GetItem(i)->DataSet() == dataSet) TCollection::Delete(i);
}

void TkboReportDataSets::Initialize() {
  for (int i = 0; i < Count(); ++i)
    if (TkboDataSet* ds = GetItem(i)->DataSet()) ds->Initialize();
}

void TkboReportDataSets::Finalize() {
  for (int i = 0; i < Count(); ++i)
    if (TkboDataSet* ds = GetItem(i)->DataSet()) ds->Finalize();
}

void TkboReportDataSets::LookUpByName() {
  for (int i = 0; i < Count(); ++i) {
    TkboDataSetItem* item = GetItem(i);
    // Assigning an item its own name is no idle step: the setter searches again and binds a
    // dataset that was absent before.
    item->SetDataSetName(item->DataSetName());
  }
}
