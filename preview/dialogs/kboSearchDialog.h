// The modal find dialog of the preview (and of the designer, which also
// shows its replace field). It searches nothing: callers read TextE,
// ReplaceE, CaseCB and TopCB after it closes. It opens with the last text
// confirmed with OK in any search dialog of the run, selected; the options
// open unchecked.
#pragma once

#include "preview/dialogs/kboHelpDialog.h"
#include "ui_kboSearchDialog.h"

class TkboSearchDialog : public TkboHelpDialog, public Ui::kboSearchDialog {
 public:
  explicit TkboSearchDialog(QWidget* parent = nullptr);

  // The last text confirmed with OK; empty at start and after the run.
  static QString LastText();
  static void SetLastText(const QString& value);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
};
