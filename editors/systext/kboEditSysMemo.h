// The system-text dialog: the text of a system text object built as an
// aggregate over a data band, one of the system variables, or free text.
// The memo editor opens it for the aggregate part alone and inserts the
// result into its text.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboEditSysMemo.h"

class TObject;
class TkboCustomDesigner;

class TkboSysMemoEditorForm : public QDialog, public Ui::kboEditSysMemo {
 public:
  // Designer supplies the page's data bands, the report's data sets and the
  // expression button; without one the lists stay empty.
  explicit TkboSysMemoEditorForm(TkboCustomDesigner* designer, QWidget* parent = nullptr);

  // Before FormShow: the object's text. After FormHide with OK: the result.
  const QString& Text() const { return FText; }
  void SetText(const QString& value) { FText = value; }
  bool AggregateOnly() const { return FAggregateOnly; }
  void SetAggregateOnly(bool value) { FAggregateOnly = value; }

  // Fills the lists and chooses the mode the text belongs to.
  void FormShow();
  // With OK, Text becomes what the chosen mode builds.
  void FormHide(int modalResult);

  // The aggregate call without its brackets, as the controls describe it.
  QString AggregateText() const;
  void DataBandCBChange();
  void DataSetCBChange();
  void DataFieldCBChange();
  void ExpressionEButtonClick();
  void UpdateSample();

  static std::span<const TkboCaption> Captions();

 private:
  TkboCustomDesigner* FDesigner;
  QString FText;
  bool FAggregateOnly = false;
  bool FUpdating = false;
};

// The aggregate-only dialog: "[" + aggregate + "]" after OK, empty after Cancel.
QString kboInsertAggregate(TkboCustomDesigner* designer, QWidget* parent = nullptr);
// The designer's system-text dialog on a text object: on OK the object's
// text becomes the dialog's text. Anything else opens nothing.
bool kboOpenSysMemoEditor(TkboCustomDesigner& designer, TObject* object);
