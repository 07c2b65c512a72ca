// The "Lines" dialog: a list of text lines edited as plain text, for the
// inspector's string-list properties and the variables editor. It reads and
// writes nothing but its memo; kboEditLines is the caller's whole round.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboEditStrings.h"

class TStrings;

class TkboStringsEditorForm : public QDialog, public Ui::kboEditStrings {
 public:
  explicit TkboStringsEditorForm(QWidget* parent = nullptr);

  void SetLines(const TStrings& lines);
  void GetLines(TStrings& lines) const;

  static std::span<const TkboCaption> Captions();
};

// Shows the dialog on Lines; they change only when it ends with OK.
bool kboEditLines(TStrings& lines, QWidget* parent = nullptr);
