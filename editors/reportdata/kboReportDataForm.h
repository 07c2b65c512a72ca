// The "Select Report Datasets" dialog: the data sets the report may use,
// checked when it uses them; OK makes the checked ones, in list order, the
// report's data sets. In a stand-alone designer it chooses the report's
// connection instead (at most one entry checked).
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboReportData.h"

class TObject;
class TkboCustomDesigner;
class TkboReport;

class TkboReportDataForm : public QDialog, public Ui::kboReportData {
 public:
  TkboReportDataForm(TkboReport* report, bool connectionMode, QWidget* parent = nullptr);

  void FormShow();
  // Remembers the size, and on OK writes the report's list or connection.
  void FormHide(int modalResult);
  // In connection mode a check unchecks every other entry.
  void DatasetsLBClickCheck(QListWidgetItem* item);
  bool ConnectionMode() const { return FConnectionMode; }

  static std::span<const TkboCaption> Captions();
  // The size the dialog had when it was last closed in this process; empty
  // before that.
  static QSize& RememberedSize();

 private:
  void FillList();

  TkboReport* FReport;
  bool FConnectionMode;
};

bool kboOpenReportDataForm(TkboCustomDesigner& designer, TObject* object);
