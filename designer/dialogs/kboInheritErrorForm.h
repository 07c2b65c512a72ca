// The question asked when a report inherits from a template that holds
// objects of the same names: delete the report's duplicates (preselected),
// rename them, or cancel the inheritance. The designer installs it as the
// model's inheritance question.
#pragma once

#include <QDialog>
#include <memory>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "model/bases/kboInheritErrorDialog.h"
#include "ui_kboInheritError.h"

class TkboInheritErrorForm : public QDialog, public Ui::kboInheritError, public TkboInheritErrorDialog {
 public:
  explicit TkboInheritErrorForm(QWidget* parent = nullptr);

  QDialog& Dialog() override { return *this; }
  bool DeleteDuplicates() const override { return DeleteRB->isChecked(); }

  static std::span<const TkboCaption> Captions();
  // The factory the model asks the question through.
  static std::unique_ptr<TkboInheritErrorDialog> Create();
};
