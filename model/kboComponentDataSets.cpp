// Dataset lookups of report objects.
#include "model/kboComponent.h"
#include "model/kboDataSet.h"
#include "model/kboEngineOptions.h"
#include "model/kboReport.h"
#include "model/kboReportDataSets.h"

// Without a report, or when its options ask for the global list, kboFindDataSet gets both
// arguments; otherwise the name alone decides and dataSet is ignored.
TkboDataSet* TkboComponent::FindDataSet(TkboDataSet* dataSet, const QString& name) const {
  TkboReport* report = Report();
  if (!report || report->EngineOptions()->UseGlobalDataSetList())
    return kboFindDataSet(dataSet, name, report);
  const TkboDataSetItem* item = report->DataSets()->FindByName(name);
  return item ? item->DataSet() : nullptr;
}
