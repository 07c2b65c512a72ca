/*
 * Edits a string list as plain text in a modal dialog. kboEditLines fills the memo, runs the
 * dialog and copies the memo back on mrOk; the tool bar actions and the memo's keys end the dialog
 * through the same done calls.
 */
#include "designer/dialogs/kboEditStrings.h"

#include <QIcon>

#include "model/util/kboRes.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

constexpr int CancelImage = 55;
constexpr int OkImage = 56;

constexpr TkboCaption EditStringsCaptions[] = {
    {"", "4800"},
    {"CancelB", "2", true},
    {"OkB", "1", true},
};

}  // namespace

TkboStringsEditorForm::TkboStringsEditorForm(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  // Needs the controls from setupUi, which it finds by name.
  kboSetupDialog(*this, EditStringsCaptions);
  CancelB->setIcon(QIcon(kboResources().DesignButtonImages().Pixmap(CancelImage)));
  OkB->setIcon(QIcon(kboResources().DesignButtonImages().Pixmap(OkImage)));
  connect(CancelB, &QAction::triggered, this, [this] { done(mrCancel); });
  connect(OkB, &QAction::triggered, this, [this] { done(mrOk); });
  // Enter alone breaks the line; with Ctrl it confirms.
  kboPreviewKeys(*Memo, [this](int virtualKey, Qt::KeyboardModifiers modifiers) {
    // A bit test, so Ctrl+Shift+Enter confirms as well. Answering true keeps the memo from also
    // inserting a line break.
    if (virtualKey == VK_RETURN && (modifiers & Qt::ControlModifier)) {
      done(mrOk);
      return true;
    }
    if (virtualKey == VK_ESCAPE) {
      done(mrCancel);
      return true;
    }
    return false;
  });
}

std::span<const TkboCaption> TkboStringsEditorForm::Captions() { return EditStringsCaptions; }

void TkboStringsEditorForm::SetLines(const TStrings& lines) {
  QStringList text;
  for (int i = 0; i < lines.Count(); ++i) text << lines[i];
  // No break follows the last line: "a" and "b" give "a\nb". A string that itself holds a break
  // shows as two lines.
  Memo->setPlainText(text.join(QLatin1Char('\n')));
}

void TkboStringsEditorForm::GetLines(TStrings& lines) const { lines.SetText(Memo->toPlainText()); }

bool kboEditLines(TStrings& lines, QWidget* parent) {
  TkboStringsEditorForm form(parent);
  form.SetLines(lines);
  if (kboShowDialog(form) != mrOk) return false;
  form.GetLines(lines);
  return true;
}
