// The datasets a report may use: items holding a dataset, or only its user
// name while the dataset itself is not at hand.
#pragma once

#include "platform/kernel/kboCollections.h"

class TkboDataSet;
class TkboReport;

class TkboDataSetItem : public TCollectionItem {
  KBO_CLASS(TkboDataSetItem, TCollectionItem)
 public:
  TkboDataSet* DataSet() const { return FDataSet; }
  // Stores the dataset and takes its user name.
  void SetDataSet(TkboDataSet* value);
  // The dataset's user name when there is a dataset, else the stored name.
  QString DataSetName() const;
  // Stores the name; an empty name drops the dataset, any other looks the
  // dataset up through the report (keeping the current one when none is found).
  void SetDataSetName(const QString& value);

 private:
  TkboDataSet* FDataSet = nullptr;
  QString FDataSetName;
};

class TkboReportDataSets : public TCollection {
  KBO_CLASS(TkboReportDataSets, TCollection)
 public:
  explicit TkboReportDataSets(TkboReport* report);
  TkboReport* Report() const { return FReport; }

  TkboDataSetItem* Add(TkboDataSet* dataSet);
  TkboDataSetItem* GetItem(int index) const { return static_cast<TkboDataSetItem*>(Items(index)); }
  // The first item holding that dataset; null when none.
  TkboDataSetItem* Find(const TkboDataSet* dataSet) const;
  // The first item whose dataset's user name is Name (letter case ignored,
  // as every dataset lookup by name); null when none.
  TkboDataSetItem* FindByName(QStringView name) const;
  // Frees the first item whose dataset has that user name.
  void Delete(const QString& name);
  // Drops every item holding the dataset (it is going away).
  void Forget(const TkboDataSet* dataSet);
  void Initialize();
  void Finalize();
  // Each item looks its dataset up again by its name: a template's items are
  // read before the datasets they name exist.
  void LookUpByName();

 private:
  TkboReport* FReport;
};
