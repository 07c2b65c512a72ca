// The modal find dialog of the preview (and of the designer, which also
// shows its replace field). It searches nothing: callers read TextE,
// ReplaceE, CaseCB and TopCB after it closes. It opens with the last text
// confirmed with OK in any search dialog of the run, selected; the options
// open unchecked.
#pragma once

#include <functional>

#include "preview/dialogs/kboHelpDialog.h"
#include "ui_kboSearchDialog.h"

class TkboSearchDialog : public TkboHelpDialog, public Ui::kboSearchDialog {
 public:
  explicit TkboSearchDialog(QWidget* parent = nullptr);

  // The last text confirmed with OK; empty at start and after the run.
  static QString LastText();
  static void SetLastText(const QString& value);

  // When set, OK runs the search with the dialog open and closes it after;
  // meanwhile Cancel (or Escape) calls OnStop instead of closing.
  std::function<void()> OnSearch;
  std::function<void()> OnStop;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool FSearching = false;
};
