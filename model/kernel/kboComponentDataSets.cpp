// Dataset lookups of report objects.
#include "model/data/kboDataSet.h"
#include "model/kernel/kboComponent.h"

// An object in a report hands the search to the report, whose LookupDataSet passes itself along;
// without a report, null goes in its place.
TkboDataSet* TkboComponent::FindDataSet(TkboDataSet* dataSet, const QString& name) const {
  const TkboComponent* report = ReportObject();
  return report ? report->LookupDataSet(dataSet, name) : kboFindDataSet(dataSet, name, nullptr);
}

TkboDataSet* TkboComponent::LookupDataSet(TkboDataSet* dataSet, const QString& name) const {
  return kboFindDataSet(dataSet, name, const_cast<TkboComponent*>(this));
}
