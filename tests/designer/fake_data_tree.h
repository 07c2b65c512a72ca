// A data tree for the designer's tests: its selection (insert texts, data
// sets, the page it is on) is what the test sets.
#pragma once

#include <QList>
#include <QStringList>

#include "designer/seams/kboToolWindows.h"

class FakeDataTree : public TkboCustomDataTree {
 public:
  using TkboCustomDataTree::TkboCustomDataTree;
  void SetReport(TkboReport*) override {}
  void UpdateItems() override {}
  void UpdateMultiSelect() override {}
  void UpdateSelection() override {}
  void SetColor(TColor) override {}
  int GetActivePage() const override { return Page; }
  int GetSelectionCount() const override { return int(Texts.size()); }
  QString GetInsertText(int index) const override { return Texts.value(index < 0 ? 0 : index); }
  TkboDataSet* GetDataSet(int index) const override { return DataSets.value(index); }
  QString GetSelectedDataSetName() const override { return DataSetName; }
  bool InsertsField() const override { return Field; }
  bool InsertsCaption() const override { return Caption; }
  QPoint GetLastPosition() const override { return {}; }
  void SetLastPosition(QPoint) override {}
  QStringList Texts;
  QList<TkboDataSet*> DataSets;
  QString DataSetName;
  int Page = 0;
  bool Field = true, Caption = false;
};
