// Dataset lookups of report objects.
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/kernel/kboComponent.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"

TkboDataSet* TkboComponent::FindDataSet(TkboDataSet* dataSet, const QString& name) const {
  TkboReport* report = Report();
  if (!report || report->EngineOptions()->UseGlobalDataSetList())
    return kboFindDataSet(dataSet, name, report);
  const TkboDataSetItem* item = report->DataSets()->FindByName(name);
  return item ? item->DataSet() : nullptr;
}
