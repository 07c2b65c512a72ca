/*
 * Keeps one search text for all dialogs of the program and, when OnSearch is set, runs the search
 * from done before closing. While it runs, FSearching turns a cancel into a call of OnStop and
 * ignores another OK, so the dialog can't close under its own search.
 */
#include "preview/dialogs/kboSearchDialog.h"

#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {
QString LastSearchText;
}  // namespace

TkboSearchDialog::TkboSearchDialog(QWidget* parent) : TkboHelpDialog(parent) {
  setupUi(this);
  setWindowTitle(kboGet(300));
  TextL->setText(kboGet(301));
  SearchL->setTitle(kboGet(302));
  ReplaceL->setText(kboGet(303));
  TopCB->setText(kboGet(304));
  CaseCB->setText(kboGet(305));
  OkB->setText(kboGet(1));
  CancelB->setText(kboGet(2));
}

QString TkboSearchDialog::LastText() { return LastSearchText; }
void TkboSearchDialog::SetLastText(const QString& value) { LastSearchText = value; }

void TkboSearchDialog::showEvent(QShowEvent* event) {
  TkboHelpDialog::showEvent(event);
  TextE->setText(LastSearchText);
  // Ready to be overtyped.
  TextE->selectAll();
  TextE->setFocus();
}

void TkboSearchDialog::done(int result) {
  if (FSearching) {
    if (result != Accepted && OnStop) OnStop();
    return;
  }
  // Stored before the search runs, so it is kept even if the search is stopped.
  if (result == Accepted) LastSearchText = TextE->text();
  if (result == Accepted && OnSearch) {
    // Only Cancel stays usable while the search runs.
    const auto enableFields = [this](bool on) {
      for (QWidget* field : std::initializer_list<QWidget*>{OkB, Panel2, SearchL, ReplacePanel})
        field->setEnabled(on);
    };
    FSearching = true;
    enableFields(false);
    // Undone also when OnSearch throws; the base done isn't reached then, and the dialog stays
    // open with its fields enabled.
    const kbo::ScopeGuard searched([&] {
      FSearching = false;
      enableFields(true);
    });
    OnSearch();
  }
  TkboHelpDialog::done(result);
}
