// Find and replace: in the text objects of the page shown, by their index
// in Objects, or in the script by character position. Neither wraps round.
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFindText.h"
#include "model/objects/kboMemoView.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"
#include "preview/dialogs/kboSearchDialog.h"
#include "ui_kboDesignerForm.h"

void TkboDesignerForm::Find(bool replace) {
  TkboSearchDialog dialog(this);
  ReplaceMode = replace;
  dialog.ReplacePanel->setVisible(replace);
  // Pages are always searched from their first object.
  dialog.TopCB->setEnabled(!Page());
  if (Dialogs().ShowModal(dialog) != mrOk) return;
  FindText = dialog.TextE->text();
  ReplaceText = dialog.ReplaceE->text();
  CaseSensitive = dialog.CaseCB->isChecked();
  SearchPosition = 0;
  if (!Page() && !dialog.TopCB->isChecked() && FCodeWindow)
    SearchPosition = kboScriptOffset(FCodeWindow->GetLines(), FCodeWindow->GetPos()) + 1;
  FUi->FindNextCmd->setEnabled(true);
  FindNext();
}

void TkboDesignerForm::FindNext() {
  FReplaceAll = false;
  bool anyFound = false;
  bool found = false;
  do {
    found = Page() ? FindOnPage() : FindInScript();
    anyFound = anyFound || found;
  } while (FReplaceAll && found);
  if (!anyFound) kboInfoMsg(Format(kboResources().Get(QStringLiteral("dsTextNotFound")), {FindText}));
}

// Protected and inherited text objects are found and shown, never changed.
bool TkboDesignerForm::FindOnPage() {
  for (int i = std::max(SearchPosition, 0); i < Objects().size(); ++i) {
    auto* memo = kbo::As<TkboCustomMemoView>(Objects()[i]);
    if (!memo || !kboTextContains(memo->GetText(), FindText, CaseSensitive)) continue;
    SearchPosition = i + 1;
    SelectedObjects() = {memo};
    DoSelectionChanged(this);
    const bool changeable = !memo->Restrictions().Contains(rfDontModify) && !memo->IsAncestor();
    if (ReplaceMode && changeable && AskReplace()) {
      memo->SetText(kboReplaceText(memo->GetText(), FindText, ReplaceText, CaseSensitive));
      SetModified(true);
    }
    return true;
  }
  return false;
}

// The next search starts after the match, or after the text put in its
// place, so that a replacement holding the search text is not found again.
bool TkboDesignerForm::FindInScript() {
  if (!FCodeWindow) return false;
  TStrings& lines = FCodeWindow->GetLines();
  const QString script = kboScriptText(lines);
  const TkboTextMatch match = kboFindText(script, FindText, CaseSensitive, std::max(SearchPosition, 1) - 1);
  if (match.Start < 0) return false;
  const QPoint at = kboScriptPoint(lines, match.Start);
  FCodeWindow->SetPos(at.x(), at.y());
  const QList<uint> characters = script.toUcs4();
  const QList<uint> matched = characters.mid(match.Start, match.Length);
  // The editor selects exactly the characters found.
  FCodeWindow->Find(QString::fromUcs4(reinterpret_cast<const char32_t*>(matched.constData()), matched.size()),
                    true);
  SearchPosition = match.Start + match.Length + 1;
  if (ReplaceMode && AskReplace()) {
    FCodeWindow->SetSelText(ReplaceText);
    SetModified(true);
    SearchPosition = match.Start + int(ReplaceText.toUcs4().size()) + 1;
  }
  return true;
}

bool TkboDesignerForm::AskReplace() {
  if (FReplaceAll) return true;
  switch (
      kboConfirmMsg(Format(kboResources().Get(QStringLiteral("dsReplace")), {FindText}), MB_YESNOCANCELALL)) {
    case IDYES:
      return true;
    case IDALL:
      FReplaceAll = true;
      return true;
    default:
      return false;
  }
}
