// Data bands: printed once per record of their dataset, or RowCount times
// through a record counter of their own when they have none; in columns
// side by side when Columns is set.
#pragma once

#include "model/report/kboBand.h"

class TkboDataSet;
class TkboGroupHeader;
class TkboUserDataSet;

class TkboDataBand : public TkboBand {
  KBO_CLASS(TkboDataBand, TkboBand)
 public:
  explicit TkboDataBand(TComponent* owner);
  ~TkboDataBand() override;
  QString GetDescription() const override;

  // The record source; not owned. Setting it takes its user name.
  TkboDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TkboDataSet* value);
  // The dataset's user name, else the stored name.
  QString GetDataSetName() const;
  // Stores the name and binds the dataset of that name as the report finds
  // it; none when there is no such dataset.
  void SetDataSetName(const QString& value);
  // The count of records of the band's own counter.
  int RowCount() const { return FRowCount; }
  void SetRowCount(int value);
  // The record counter the engine uses when DataSet is null and RowCount set.
  TkboUserDataSet* VirtualDataSet() const { return FVirtualDataSet.get(); }

  int Columns = 0;
  double ColumnWidth = 0;
  double ColumnGap = 0;
  // The condition records must meet to be printed.
  QString Filter;
  bool FooterAfterEach = false;
  bool KeepFooter = false;
  bool KeepHeader = false;
  bool KeepTogether = false;
  bool PrintIfDetailEmpty = false;
  QString OnMasterDetail;

  // ---- Columns, at run time
  // Moves the band to column N (1-based; past the last column back to 1).
  // The position is set directly: no snapping, no restriction check.
  void SetCurColumn(int n);
  int CurColumn() const { return FCurColumn; }
  // The bottom the columns of the current row reached.
  double MaxColumnBottom = 0;

  // ---- The band structure the engine connects before a run
  TkboBand* Header = nullptr;
  TkboBand* Footer = nullptr;
  // The outermost group header of the chain that groups the records.
  TkboGroupHeader* Group = nullptr;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TkboDataSet* FDataSet = nullptr;
  QString FDataSetName;
  int FRowCount = 0;
  int FCurColumn = 1;
  kbo::Owned<TkboUserDataSet> FVirtualDataSet;
};

class TkboMasterData : public TkboDataBand {
  KBO_CLASS(TkboMasterData, TkboDataBand)
 public:
  using TkboDataBand::TkboDataBand;
};

class TkboDetailData : public TkboDataBand {
  KBO_CLASS(TkboDetailData, TkboDataBand)
 public:
  using TkboDataBand::TkboDataBand;
};

class TkboSubdetailData : public TkboDataBand {
  KBO_CLASS(TkboSubdetailData, TkboDataBand)
 public:
  using TkboDataBand::TkboDataBand;
};

class TkboDataBand4 : public TkboDataBand {
  KBO_CLASS(TkboDataBand4, TkboDataBand)
 public:
  using TkboDataBand::TkboDataBand;
};

class TkboDataBand5 : public TkboDataBand {
  KBO_CLASS(TkboDataBand5, TkboDataBand)
 public:
  using TkboDataBand::TkboDataBand;
};

class TkboDataBand6 : public TkboDataBand {
  KBO_CLASS(TkboDataBand6, TkboDataBand)
 public:
  using TkboDataBand::TkboDataBand;
};
