// The code page: the caret in the status line, typing marking the report
// modified, the data tree's text dropped or double-clicked in, the script
// files and the script language.
#include <QComboBox>
#include <QDropEvent>
#include <QToolButton>

#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDesignerStatusBar.h"
#include "designer/window/kboDesignerUnits.h"
#include "designer/window/kboEventHook.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/io/kboFiles.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"
#include "script/tools/zq_itools.h"
#include "ui_kboDesignerForm.h"

namespace {

constexpr int OpenScriptFilter = 2472, SaveScriptFilter = 2473;

}  // namespace

void TkboDesignerForm::InstallCodeHandlers() {
  FOpenScriptDialog = kbo::MakeOwned<TOpenDialog>(nullptr);
  FOpenScriptDialog->SetFilter(kboGet(OpenScriptFilter));
  FSaveScriptDialog = kbo::MakeOwned<TSaveDialog>(nullptr);
  FSaveScriptDialog->SetFilter(kboGet(SaveScriptFilter));
  QObject::connect(FUi->OpenScriptB, &QToolButton::clicked, this,
                   kboGuardedSlot([this] { OpenScriptBClick(); }));
  QObject::connect(FUi->SaveScriptB, &QToolButton::clicked, this,
                   kboGuardedSlot([this] { SaveScriptBClick(); }));
  TStringList languages;
  zqGetLanguageList(languages);
  for (int i = 0; i < languages.Count(); ++i) FUi->LangCB->addItem(languages[i]);
  QObject::connect(FUi->LangCB, &QComboBox::activated, this, kboGuardedSlot([this] { LangCBClick(); }));
  if (FDataTree) FDataTree->OnDblClick = [this](TObject*) { DataTreeDblClick(); };
  if (!FCodeWindow) return;
  FCodeWindow->OnChangePos = [this](TObject*) {
    if (!Page() && FStatusPanels) {
      const QPoint caret = FCodeWindow->GetPos();
      FStatusPanels->SetPositionTexts({kboCaretText(caret.y(), caret.x()), QString(), QString()});
    }
  };
  // Typing marks the report modified without a snapshot; leaving the code
  // page takes the one snapshot.
  FCodeWindow->OnChange = [this](TObject*) {
    if (Page()) return;
    TkboCustomDesigner::SetModified(true);
    FUi->SaveCmd->setEnabled(IsOperationAllowed(drDontSaveReport));
    FUi->UndoCmd->setEnabled(true);
    // A save now would write what the running script made of the report.
    if (ScriptRunning) LockForRun(true);
  };
  FCodeWindow->setAcceptDrops(true);
  TkboEventHook::Install(FCodeWindow, [this](QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    auto* source = qobject_cast<QWidget*>(drop->source());
    const bool fromDataTree = FDataTree && source && FDataTree->isAncestorOf(source) &&
                              FDataTree->GetSelectionCount() > 0 && !FDataTree->GetInsertText(0).isEmpty();
    if (!fromDataTree) return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop) kboGuarded([this] { InsertDataTreeText(); });
    return true;
  });
}

void TkboDesignerForm::InsertDataTreeText() {
  if (!FCodeWindow || !FDataTree || FDataTree->GetSelectionCount() == 0) return;
  FCodeWindow->SetSelText(FDataTree->GetInsertText(0));
  FCodeWindow->setFocus();
}

// A report without data sets gets the report data dialog on the data page.
void TkboDesignerForm::DataTreeDblClick() {
  if (!FDataTree) return;
  if (!Page()) {
    InsertDataTreeText();
  } else if (FDataTree->GetActivePage() == 0 && Report()->DataSets()->Count() == 0) {
    kboOpenDialog(TkboDesignerDialog::ddReportData, *this);
  }
}

void TkboDesignerForm::OpenScriptBClick() {
  if (!FCodeWindow || !FOpenScriptDialog->Execute()) return;
  TStringList lines;
  lines.LoadFromFile(FOpenScriptDialog->FileName());
  FCodeWindow->SetLines(lines);
  SetModified(true);
}

void TkboDesignerForm::SaveScriptBClick() {
  if (!FCodeWindow || !FSaveScriptDialog->Execute()) return;
  const TStrings& lines = FCodeWindow->GetLines();
  kboSaveFileSafely(FSaveScriptDialog->FileName(), [&lines](TStream& stream) { lines.SaveToStream(stream); });
}

// No puts the box back on the report's language, also when that language
// is not among the box's items.
void TkboDesignerForm::LangCBClick() {
  QComboBox* box = FUi->LangCB;
  if (kboConfirmMsg(kboResources().Get(QStringLiteral("dsClearScript")), MB_YESNO) != IDYES) {
    box->setCurrentIndex(box->findText(Report()->ScriptLanguage()));
    return;
  }
  Report()->SetScriptLanguage(box->currentText());
  if (FCodeWindow) {
    if (const auto empty = kboToolFactories().EmptyScript) {
      TStringList lines;
      empty(lines, Report()->ScriptLanguage());
      FCodeWindow->SetLines(lines);
    }
  }
  UpdateSyntax();
  SetModified(true);
  if (FCodeWindow) FCodeWindow->setFocus();
}
