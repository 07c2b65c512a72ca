// The trees as the designer docks them: the seam's tool windows over the
// tree widgets, and their factories, which the design tools' start-up
// installs.
#pragma once

#include "designer/seams/kboToolWindows.h"

class TkboDataTreeForm;

// The designer's data tree: the collapsed data sets outlive it.
class TkboDataTreeDock : public TkboCustomDataTree {
 public:
  explicit TkboDataTreeDock(TkboCustomDesigner* designer);

  TkboDataTreeForm& Form() const { return *FForm; }

  void SetReport(TkboReport* report) override;
  void UpdateItems() override;
  void UpdateMultiSelect() override;
  void UpdateSelection() override;
  void SetColor(TColor color) override;
  int GetActivePage() const override;
  int GetSelectionCount() const override;
  QString GetInsertText(int index) const override;
  TkboDataSet* GetDataSet(int index) const override;
  QString GetSelectedDataSetName() const override;
  bool InsertsField() const override;
  bool InsertsCaption() const override;
  QPoint GetLastPosition() const override;
  void SetLastPosition(QPoint position) override;

 private:
  TkboCustomDesigner* FDesigner;
  TkboDataTreeForm* FForm;
};

TkboCustomDataTree* kboCreateDataTree(TkboCustomDesigner* designer);
TkboCustomReportTree* kboCreateReportTree(TkboCustomDesigner* designer);
