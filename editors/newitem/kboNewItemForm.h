// The "New Item" dialog: the registered report wizards and the report
// templates of the template folder. The chosen one runs after the dialog
// closed with OK, so that its questions and errors show over the designer.
#pragma once

#include <QDialog>

#include "platform/kernel/kboStringList.h"
#include "ui_kboNewItem.h"

class TObject;
class TkboCustomDesigner;

class TkboNewItemForm : public QDialog, public Ui::kboNewItem {
 public:
  explicit TkboNewItemForm(TkboCustomDesigner& designer, QWidget* parent = nullptr);

  // Lists the wizards, adding each one's image to the wizard images once,
  // and the templates.
  void FormShow();
  // Runs the chosen wizard, or replaces the report by the chosen template
  // once the user let the report go at the save question; false when
  // nothing was made.
  bool Execute();
  const TStringList& Templates() const { return FTemplates; }

 private:
  bool RunWizard(int index);
  bool LoadTemplate(const QString& fileName);

  TkboCustomDesigner& FDesigner;
  TStringList FTemplates;
};

// Shows the dialog and runs what was chosen; true when a report was made.
bool kboOpenNewItemForm(TkboCustomDesigner& designer, TObject* object);
