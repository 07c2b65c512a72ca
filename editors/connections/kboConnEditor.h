// The "Connections" dialog: a list of named database connections with New,
// Edit, Delete and Test, and the "Edit connection" dialog for one entry.
// The list lives only while the dialog is open; Test checks nothing, as no
// database layer is linked in.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboConnEditor.h"
#include "ui_kboConnItemEdit.h"

class TObject;
class TkboCustomDesigner;
class TkboReport;

class TkboConnectionItemEdit : public QDialog, public Ui::kboConnItemEdit {
 public:
  explicit TkboConnectionItemEdit(QWidget* parent = nullptr);
  // The report's connection-editing event edits the string, when it has one.
  void ConnBClick();

  TkboReport* Report = nullptr;  // not owned
};

class TkboConnEditorForm : public QDialog, public Ui::kboConnEditor {
 public:
  explicit TkboConnEditorForm(TkboReport* report, QWidget* parent = nullptr);

  void NewBClick();
  void EditBClick();
  void DeleteBClick();
  void TestBClick();
  void OKBClick();

  static std::span<const TkboCaption> Captions();
  // The kind of connection the dialog makes, in the row's type column.
  static QString DatabaseKind();

 private:
  // Fills Row from the item dialog.
  static void SetRow(QTreeWidgetItem& row, const TkboConnectionItemEdit& edit);

  TkboReport* FReport;
};

bool kboOpenConnEditor(TkboCustomDesigner& designer, TObject* object);
