// Find and replace: in the text objects of the page shown, by their index
// in Objects, or in the script by character position. Neither wraps round.
#include "designer/window/kboFindCommands.h"

#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboFindText.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboMemoView.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"
#include "preview/dialogs/kboSearchDialog.h"

TkboFindCommands::TkboFindCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

// The handlers capture this object, so it must live as long as the actions can fire.
void TkboFindCommands::Connect() {
  TkboActionTable& actions = FViews.Commands().Actions();
  actions.Make(FViews.MainWindow(), &FViews.Designer(),
               {{.Id = cmFind,
                 .Name = "FindCmd",
                 .CaptionKey = 2380,
                 .Shortcut = QKeySequence(Qt::CTRL | Qt::Key_F),
                 .Handler = [this] { Find(false); }},
                {.Id = cmFindNext,
                 .Name = "FindNextCmd",
                 .CaptionKey = 2381,
                 .Shortcut = QKeySequence(Qt::Key_F3),
                 .Handler = [this] { FindNext(); }},
                {.Id = cmReplace,
                 .Name = "ReplaceCmd",
                 .CaptionKey = 2382,
                 .Shortcut = QKeySequence(Qt::CTRL | Qt::Key_R),
                 .Handler = [this] { Find(true); }}});
  // Nothing to find again before a first search.
  actions.Action(cmFindNext)->setEnabled(false);
}

// Takes the search from the dialog, sets where it starts and hands over to FindNext, which both
// modes share.
void TkboFindCommands::Find(bool replace) {
  TkboSearchDialog dialog(&FViews.Designer());
  ReplaceMode = replace;
  dialog.ReplacePanel->setVisible(replace);
  // Pages are always searched from their first object.
  dialog.TopCB->setEnabled(!FCore.Page());
  if (Dialogs().ShowModal(dialog) != mrOk) return;
  FindText = dialog.TextE->text();
  ReplaceText = dialog.ReplaceE->text();
  CaseSensitive = dialog.CaseCB->isChecked();
  // Zero starts both kinds of search at the beginning: it is the first index on a page, and
  // FindInScript raises it to character 1.
  SearchPosition = 0;
  if (!FCore.Page() && !dialog.TopCB->isChecked() && FViews.CodeWindow())
    SearchPosition = kboScriptOffset(FViews.CodeWindow()->GetLines(), FViews.CodeWindow()->GetPos()) + 1;
  FViews.Commands().Action(cmFindNext)->setEnabled(true);
  FindNext();
}

void TkboFindCommands::FindNext() {
  // The answer "all" holds for one call only; the next search asks again.
  FReplaceAll = false;
  bool anyFound = false;
  bool found = false;
  // One match per call, unless AskReplace sets FReplaceAll during the pass; then it goes on until
  // nothing more is found. That last pass fails, so anyFound remembers the earlier matches and
  // keeps the message away.
  do {
    found = FCore.Page() ? FindOnPage() : FindInScript();
    anyFound = anyFound || found;
  } while (FReplaceAll && found);
  if (!anyFound) kboInfoMsg(Format(kboResources().Get(QStringLiteral("dsTextNotFound")), {FindText}));
}

// Protected and inherited text objects are found and shown, never changed.
bool TkboFindCommands::FindOnPage() {
  const QList<TkboComponent*> objects = FCore.Objects().Live();
  for (int i = std::max(SearchPosition, 0); i < objects.size(); ++i) {
    auto* memo = kbo::As<TkboCustomMemoView>(objects[i]);
    // An object counts as one match however often it holds the text: one question covers it, and
    // kboReplaceText changes every occurrence in it.
    if (!memo || !kboTextContains(memo->GetText(), FindText, CaseSensitive)) continue;
    SearchPosition = i + 1;
    FCore.SetSelection({memo});
    const bool changeable = !memo->Restrictions().Contains(rfDontModify) && !memo->IsAncestor();
    if (ReplaceMode && changeable && AskReplace()) {
      memo->SetText(kboReplaceText(memo->GetText(), FindText, ReplaceText, CaseSensitive));
      FCore.Modify();
    }
    // True even when the object was left unchanged, so that a replacement of all goes on past
    // protected objects.
    return true;
  }
  return false;
}

// The next search starts after the match, or after the text put in its
// place, so that a replacement holding the search text is not found again.
bool TkboFindCommands::FindInScript() {
  TkboCustomSyntaxMemo* code = FViews.CodeWindow();
  if (!code) return false;
  TStrings& lines = code->GetLines();
  const QString script = kboScriptText(lines);
  const TkboTextMatch match = kboFindText(script, FindText, CaseSensitive, std::max(SearchPosition, 1) - 1);
  if (match.Start < 0) return false;
  const QPoint at = kboScriptPoint(lines, match.Start);
  code->SetPos(at.x(), at.y());
  // The match counts code points, so it is cut from the UCS-4 form; UTF-16 units would shift it
  // after a character outside the basic plane. The script's own characters are taken because they
  // can differ from FindText: "STRASSE" also finds "Straße".
  const QList<uint> characters = script.toUcs4();
  const QList<uint> matched = characters.mid(match.Start, match.Length);
  // The editor selects exactly the characters found.
  code->Find(QString::fromUcs4(reinterpret_cast<const char32_t*>(matched.constData()), matched.size()), true);
  // A match of 3 characters at offset 4 gives position 8, so the next search starts at offset 7.
  // If 5 characters replace it, the position becomes 10 instead.
  SearchPosition = match.Start + match.Length + 1;
  if (ReplaceMode && AskReplace()) {
    code->SetSelText(ReplaceText);
    FCore.Modify();
    SearchPosition = match.Start + int(ReplaceText.toUcs4().size()) + 1;
  }
  return true;
}

// Yes covers this match alone, while "all" also keeps FindNext's loop running without further
// questions. No and Cancel both leave the match as it is and end the call.
bool TkboFindCommands::AskReplace() {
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
