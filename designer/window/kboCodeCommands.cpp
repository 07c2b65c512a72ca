// The code page's commands: the caret in the status line, typing marking
// the report modified, the data tree's text dropped or double-clicked in,
// the script files and the script language; and the script debugger: the
// code tool bar's debug buttons, the pause that brings the window forward
// on the code page, the commands locked while a script runs, Evaluate and
// code completion.
#include "designer/window/kboCodeCommands.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QMainWindow>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerUnits.h"
#include "designer/debug/kboCodeCompletion.h"
#include "designer/debug/kboScriptDebugger.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboEvaluateRequest.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboActionTable.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerStatusBar.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboEventHook.h"
#include "designer/window/kboPausedLook.h"
#include "designer/window/kboViewCommands.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/io/kboFiles.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iinterpreter.h"
#include "script/tools/zq_itools.h"
#include "ui_kboDesignerForm.h"

namespace {

// Resource keys of the two file dialogs' filters, shared by InstallCodeHandlers and
// LocalizeFilters so that a language change fetches the same texts again.
constexpr int OpenScriptFilter = 2472, SaveScriptFilter = 2473;

// The commands that neither change nor replace the report: they stay usable
// while a script runs.
bool UsableWhileRunning(const TkboDesignerCommands& commands, const QAction* action) {
  for (const TkboCommandId id :
       {cmPreview, cmFind, cmFindNext, cmStandardTB, cmTextTB, cmFrameTB, cmAlignTB, cmExtraTB, cmInspectorTB,
        cmDataTreeTB, cmReportTreeTB, cmShowRulers, cmShowGuides, cmHelpContents, cmAbout})
    if (commands.Action(id) == action) return true;
  return false;
}

}  // namespace

// Makes the paused look and nothing else; the file dialogs, handlers and debugger wait for
// Install.
TkboCodeCommands::TkboCodeCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views), FPausedLook(std::make_unique<TkboPausedLook>()) {}

TkboCodeCommands::~TkboCodeCommands() = default;

// The handlers come first and make the file dialogs, which UpdateSyntax, OpenScriptBClick and
// SaveScriptBClick use without a null check, so Install must run before any of those.
void TkboCodeCommands::Install() {
  InstallCodeHandlers();
  CreateDebugControls();
}

void TkboCodeCommands::LocalizeFilters() {
  if (FOpenScriptDialog) FOpenScriptDialog->SetFilter(kboGet(OpenScriptFilter));
  if (FSaveScriptDialog) FSaveScriptDialog->SetFilter(kboGet(SaveScriptFilter));
}

void TkboCodeCommands::InstallCodeHandlers() {
  FOpenScriptDialog = kbo::MakeOwned<TOpenDialog>(nullptr);
  FOpenScriptDialog->SetFilter(kboGet(OpenScriptFilter));
  FSaveScriptDialog = kbo::MakeOwned<TSaveDialog>(nullptr);
  FSaveScriptDialog->SetFilter(kboGet(SaveScriptFilter));
  kboResources().SetGlyph(FViews.Form().OpenScriptB, 1);
  kboResources().SetGlyph(FViews.Form().SaveScriptB, 2);
  QObject::connect(FViews.Form().OpenScriptB, &QToolButton::clicked, &FViews.Designer(),
                   kboGuardedSlot([this] { OpenScriptBClick(); }));
  QObject::connect(FViews.Form().SaveScriptB, &QToolButton::clicked, &FViews.Designer(),
                   kboGuardedSlot([this] { SaveScriptBClick(); }));
  TStringList languages;
  zqGetLanguageList(languages);
  for (int i = 0; i < languages.Count(); ++i) FViews.Form().LangCB->addItem(languages[i]);
  // The activated signal is sent for a choice by the user, not for setCurrentIndex, so LangCBClick
  // can put the box back without being called again.
  QObject::connect(FViews.Form().LangCB, &QComboBox::activated, &FViews.Designer(),
                   kboGuardedSlot([this] { LangCBClick(); }));
  // Wired before the return below, so that a double click can still open the report data dialog in
  // a designer without a code window.
  if (FViews.DataTree()) FViews.DataTree()->OnDblClick = [this](TObject*) { DataTreeDblClick(); };
  if (!FViews.CodeWindow()) return;
  FViews.CodeWindow()->OnChangePos = [this](TObject*) {
    TkboDesignerStatusBar* status = FViews.Commands().Display().StatusPanels();
    // A null Page() stands for the code page throughout this class; on a report page the position
    // texts are left alone.
    if (!FCore.Page() && status) {
      const QPoint caret = FViews.CodeWindow()->GetPos();
      status->SetPositionTexts({kboCaretText(caret.y(), caret.x()), QString(), QString()});
    }
  };
  // Typing marks the report modified without a snapshot; leaving the code
  // page takes the one snapshot.
  FViews.CodeWindow()->OnChange = [this](TObject*) {
    if (FCore.Page()) return;
    // The qualified name calls the base class's SetModified directly and bypasses an override in
    // the designer.
    FViews.Designer().TkboCustomDesigner::SetModified(true);
    // Enabling Save and Undo here breaks into the lock of a running script, which is why
    // LockForRun is called again at the end.
    FViews.Commands().Action(cmSave)->setEnabled(kboIsOperationAllowed(drDontSaveReport));
    FViews.Commands().Action(cmUndo)->setEnabled(true);
    // A save now would write what the running script made of the report.
    if (FCore.ScriptRunning()) LockForRun(true);
  };
  FViews.CodeWindow()->setAcceptDrops(true);
  TkboEventHook::Install(FViews.CodeWindow(), [this](QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    // One cast serves all three event types, since Qt derives its drag enter and drag move events
    // from QDropEvent. A drag from another application has no source widget and is turned away
    // below.
    auto* drop = static_cast<QDropEvent*>(event);
    auto* source = qobject_cast<QWidget*>(drop->source());
    const bool fromDataTree = FViews.DataTree() && source && FViews.DataTree()->isAncestorOf(source) &&
                              FViews.DataTree()->GetSelectionCount() > 0 &&
                              !FViews.DataTree()->GetInsertText(0).isEmpty();
    if (!fromDataTree) return false;
    // Accepted on enter and move as well as on the drop itself: Qt delivers no drop to a widget
    // that has not accepted the drag.
    drop->acceptProposedAction();
    if (type == QEvent::Drop) kboGuarded([this] { InsertDataTreeText(); });
    return true;
  });
}

void TkboCodeCommands::InsertDataTreeText() {
  // Checked again here because the double click arrives without the tests that the drop handler
  // has made.
  if (!FViews.CodeWindow() || !FViews.DataTree() || FViews.DataTree()->GetSelectionCount() == 0) return;
  FViews.CodeWindow()->SetSelText(FViews.DataTree()->GetInsertText(0));
  FViews.CodeWindow()->setFocus();
}

// A report without data sets gets the report data dialog on the data page.
void TkboCodeCommands::DataTreeDblClick() {
  if (!FViews.DataTree()) return;
  if (!FCore.Page()) {
    InsertDataTreeText();
  } else if (FViews.DataTree()->GetActivePage() == 0 && FCore.Report()->DataSets()->Count() == 0) {
    kboOpenDialog(TkboDesignerDialog::ddReportData, FViews.Designer());
  }
}

void TkboCodeCommands::OpenScriptBClick() {
  if (!FViews.CodeWindow() || !FOpenScriptDialog->Execute()) return;
  // The file is read into a list of its own first, so a read that fails leaves the code window's
  // text as it was.
  TStringList lines;
  lines.LoadFromFile(FOpenScriptDialog->FileName());
  FViews.CodeWindow()->SetLines(lines);
  FCore.Modify();
}

void TkboCodeCommands::SaveScriptBClick() {
  if (!FViews.CodeWindow() || !FSaveScriptDialog->Execute()) return;
  const TStrings& lines = FViews.CodeWindow()->GetLines();
  kboSaveFileSafely(FSaveScriptDialog->FileName(), [&lines](TStream& stream) { lines.SaveToStream(stream); });
}

// No puts the box back on the report's language, also when that language
// is not among the box's items.
void TkboCodeCommands::LangCBClick() {
  QComboBox* box = FViews.Form().LangCB;
  if (kboConfirmMsg(kboResources().Get(QStringLiteral("dsClearScript")), MB_YESNO) != IDYES) {
    // For a language that the box does not list, findText answers -1, which leaves the box with no
    // current item.
    box->setCurrentIndex(box->findText(FCore.Report()->ScriptLanguage()));
    return;
  }
  // Set before the empty script is made and before UpdateSyntax, since both read the language from
  // the report. Without an EmptyScript factory the old text stays in the code window.
  FCore.Report()->SetScriptLanguage(box->currentText());
  if (FViews.CodeWindow()) {
    if (const auto empty = kboToolFactories().EmptyScript) {
      TStringList lines;
      empty(lines, FCore.Report()->ScriptLanguage());
      FViews.CodeWindow()->SetLines(lines);
    }
  }
  UpdateSyntax();
  FCore.Modify();
  if (FViews.CodeWindow()) FViews.CodeWindow()->setFocus();
}

void TkboCodeCommands::UpdateSyntax() {
  const QString language = FCore.Report()->ScriptLanguage();
  if (FViews.CodeWindow()) FViews.CodeWindow()->SetSyntax(language);
  // The position in this table, counted from 1, becomes the dialogs' filter index, so the order
  // here must follow the entries of the filter texts.
  static const struct {
    const char* Language;
    const char* Extension;
  } languages[] = {{"PascalScript", "pas"}, {"C++Script", "cpp"}, {"JScript", "js"}, {"BasicScript", "vb"}};
  // The value for a language outside the table: 4 + 1 = 5, the entry after the known ones, with an
  // empty extension. JScript, in contrast, gives index 3 and "js"; case is ignored.
  int index = int(std::size(languages)) + 1;
  QString extension;
  for (int i = 0; i < int(std::size(languages)); ++i)
    if (language.compare(QLatin1String(languages[i].Language), Qt::CaseInsensitive) == 0) {
      index = i + 1;
      extension = QString::fromLatin1(languages[i].Extension);
    }
  FOpenScriptDialog->SetFilterIndex(index);
  FOpenScriptDialog->SetDefaultExt(extension);
  FSaveScriptDialog->SetFilterIndex(index);
}

void TkboCodeCommands::CreateDebugControls() {
  if (FViews.WatchWindow()) FViews.WatchWindow()->SetScript(FCore.Report()->Script());
  // Without a code window there is no debugger and no debug button, and DebugCommand then does
  // nothing, because FScriptDebugger stays null.
  if (!FViews.CodeWindow()) return;
  FViews.CodeWindow()->SetOnCodeCompletion(
      [this](const QString& name, TStrings& list) { kboCodeCompletion(*FCore.Report(), name, list); });
  // The debugger reaches the rest of the window through these callbacks alone. They capture this,
  // so the debugger must not outlive this object, which owns it.
  TkboScriptDebugger::THost host;
  host.Preview = [this] { FViews.Commands().View().RunPreview(); };
  host.TerminateReport = [this] { TerminateReport(); };
  host.RunningChanged = [this](bool running) { LockForRun(running); };
  host.ShowPaused = [this] { return ShowPaused(); };
  host.RefreshWatches = [this] { RefreshWatches(); };
  FScriptDebugger =
      std::make_unique<TkboScriptDebugger>(*FViews.CodeWindow(), *FCore.Report()->Script(), std::move(host));
  // The six buttons after the script language, in the order of the keys.
  using enum TkboDebugCommand;
  const struct {
    const char* Name;
    int Hint;
    TkboDebugCommand Command;
    int Glyph;
  } buttons[] = {{"RunScriptB", 2302, dcRun, 71},     {"RunToCursorB", 2477, dcRunToCursor, 75},
                 {"StepScriptB", 2303, dcStep, 76},   {"StopScriptB", 2304, dcStop, 77},
                 {"EvaluateB", 2305, dcEvaluate, 83}, {"BreakPointB", 2476, dcToggleBreakPoint, 84}};
  // The cast is unchecked: the tool bar's layout has to be a box layout, since the buttons are
  // inserted by position. With the language box at 4, RunScriptB goes to 5 and BreakPointB to 10.
  auto* layout = static_cast<QBoxLayout*>(FViews.Form().CodeTB->layout());
  int at = layout->indexOf(FViews.Form().LangCB) + 1;
  for (const auto& b : buttons) {
    auto* button = new QToolButton(FViews.Form().CodeTB);
    button->setObjectName(QString::fromLatin1(b.Name));
    button->setText(kboGet(b.Hint));
    button->setToolTip(kboGet(b.Hint));
    // Caption and hint carry the same key, so a change of language renews both the text and the
    // tool tip.
    button->setProperty(kboCaptionKeyProperty, b.Hint);
    button->setProperty(kboHintKeyProperty, b.Hint);
    kboResources().SetGlyph(button, b.Glyph);
    layout->insertWidget(at++, button);
    // Copied for the lambda, because the table is local and gone by the time a button is clicked.
    const TkboDebugCommand command = b.Command;
    QObject::connect(button, &QToolButton::clicked, &FViews.Designer(),
                     kboGuardedSlot([this, command] { DebugCommand(command); }));
  }
}

// Answers whether a script was running and took the command; false tells the caller that nothing
// was resumed.
bool TkboCodeCommands::ResumeRun() {
  if (!FCore.ScriptRunning()) return false;
  DebugCommand(TkboDebugCommand::dcRun);
  return true;
}

void TkboCodeCommands::DebugCommand(TkboDebugCommand command) {
  if (!FScriptDebugger) return;
  using enum TkboDebugCommand;
  switch (command) {
    case dcRun:
    case dcStep:
      FScriptDebugger->RunScriptBClick(command == dcStep);
      break;
    case dcRunToCursor:
      FScriptDebugger->RunToCursorBClick();
      break;
    case dcStop:
      FScriptDebugger->StopScriptBClick();
      break;
    case dcEvaluate:
      EvaluateBClick();
      break;
    case dcToggleBreakPoint:
      FScriptDebugger->BreakPointBClick();
      break;
    case dcNone:
      break;
  }
}

// The run ends with its preview: the window closes once the engine has
// stopped (it refuses to close before).
void TkboCodeCommands::TerminateReport() {
  // This raises a flag and does not wait; the engine may still be preparing when the call returns,
  // hence the timer below.
  FCore.Report()->SetTerminated(true);
  QWidget* preview = FCore.Report()->PreviewForm();
  if (!preview) return;
  // A child of the preview and connected with it as context, so the timer and its handler end with
  // that window. Every 50 ms it looks whether preparing is over, and a close that is refused is
  // tried again at the next tick.
  auto* closer = new QTimer(preview);
  QObject::connect(closer, &QTimer::timeout, preview, [this, preview] {
    if (!FCore.Report()->Preparing()) preview->close();
  });
  closer->start(50);
}

void TkboCodeCommands::EvaluateBClick() {
  // Owned by this function and freed on return, so the request serves only while kboOpenDialog
  // runs. The selected code becomes the expression to start with.
  const kbo::Owned<TkboEvaluateRequest> request = kbo::MakeOwned<TkboEvaluateRequest>();
  request->Script = FCore.Report()->Script();
  if (FViews.CodeWindow()) request->Expression = FViews.CodeWindow()->GetSelText();
  kboOpenDialog(TkboDesignerDialog::ddEvaluate, FViews.Designer(), request.get());
}

void TkboCodeCommands::RefreshWatches() {
  if (!FViews.WatchWindow()) return;
  TStringList& errors = FCore.Report()->Errors();
  // Errors added while the watches are evaluated do not belong to the report's run, so the list is
  // cut back to this count: with 2 before and 5 after, the last 3 are deleted.
  const int before = errors.Count();
  FViews.WatchWindow()->UpdateWatches();
  while (errors.Count() > before) errors.Delete(errors.Count() - 1);
}

// Disables what could change the report during a run, and restores it afterwards. FLockedForRun
// remembers just the objects that were enabled when locked, so one disabled for another reason is
// not switched on by the unlock loop.
void TkboCodeCommands::LockForRun(bool running) {
  FCore.SetScriptRunning(running);
  if (!running) {
    // An object destroyed during the run reads as null here, and both casts then skip it.
    for (const QPointer<QObject>& object : std::as_const(FLockedForRun)) {
      if (auto* action = qobject_cast<QAction*>(object.data())) action->setEnabled(true);
      if (auto* widget = qobject_cast<QWidget*>(object.data())) widget->setEnabled(true);
    }
    FLockedForRun.clear();
    // Comes after the flag is cleared and the objects are enabled again, so that the controls'
    // final state follows from the report as the run left it.
    FViews.UpdateControls();
    return;
  }
  // Also called again after the commands were updated during the run.
  const auto lock = [this](QObject* object, bool enabled, const std::function<void()>& disable) {
    if (!enabled) return;
    disable();
    if (!FLockedForRun.contains(object)) FLockedForRun.append(object);
  };
  // Actions whose parent widget lies inside the watch window are spared, so watches can be worked
  // with while the script is paused.
  const auto inWatches = [this](const QAction* action) {
    const auto* owner = qobject_cast<const QWidget*>(action->parent());
    return FViews.WatchWindow() && owner && FViews.WatchWindow()->isAncestorOf(owner);
  };
  // Actions that open a menu are skipped, since disabling one would also cut off the commands
  // inside it that stay usable.
  for (QAction* action : FViews.MainWindow()->findChildren<QAction*>())
    if (!action->menu() && !action->isSeparator() && !UsableWhileRunning(FViews.Commands(), action) &&
        !inWatches(action))
      lock(action, action->isEnabled(), [action] { action->setEnabled(false); });
  // SaveScriptB is left out, as saving the script only reads the code window.
  QList<QWidget*> widgets{FViews.Form().ScrollBox, FViews.Form().OpenScriptB, FViews.Form().LangCB,
                          FViews.Tabs()};
  // The contents of each tool window are disabled, not the dock around them, so the docks can
  // still be moved or closed.
  for (QDockWidget* tool :
       std::initializer_list<QDockWidget*>{FViews.Inspector(), FViews.DataTree(), FViews.ReportTree()})
    if (tool) widgets << tool->widget();
  for (QWidget* widget : widgets)
    if (widget) lock(widget, widget->isEnabled(), [widget] { widget->setEnabled(false); });
}

// Called at a pause; the function it answers takes the paused look away again, but does not return
// to the page or the focus from before.
std::function<void()> TkboCodeCommands::ShowPaused() {
  QWidget& host = *FViews.Designer().window();
  // Above the run's windows when it is the designer window of a report
  // being designed, unless it stays on top anyway.
  const bool onTop = &host == &FViews.Designer() && FCore.Report()->ComponentState().Contains(csDesigning);
  FPausedLook->Show(host, onTop);
  // Switches to the code page, and must come before the focus is set on the code window there.
  if (FCore.Page()) FCore.SetPage(nullptr);
  if (FViews.CodeWindow()) FViews.CodeWindow()->setFocus();
  return [this] { FPausedLook->Leave(); };
}
