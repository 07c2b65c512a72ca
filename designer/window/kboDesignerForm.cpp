/*
 * Builds the designer window around an inner main window and keeps its views in step with the
 * core. Creation has two phases: the constructor sets up the form, listens to the core and wires
 * the commands, and FormShow later makes the workspace, the code editor and the tool windows and
 * loads the report. A change made in a view goes to the core with that view as sender and comes
 * back through the core's signals to the handlers here. Lock and Unlock enclose steps that may
 * free the objects the views point to.
 */
#include "designer/window/kboDesignerForm.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMainWindow>
#include <QVBoxLayout>

#include "designer/clipboard/kboClipboard.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/format/kboSampleFormat.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerFormServices.h"
#include "designer/window/kboDialogPageHost.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboEventHook.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboFormatBars.h"
#include "designer/window/kboInsertCommands.h"
#include "designer/window/kboPageTabs.h"
#include "designer/window/kboPopupCommands.h"
#include "designer/window/kboPreparedPageOptions.h"
#include "designer/window/kboSettingsCommands.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/kernel/kboScopeGuard.h"
#include "ui_kboDesignerForm.h"

// The core is made before the groups, which keep working on it, and as it is declared earlier in
// the header it also outlives them.
TkboDesignerForm::TkboDesignerForm(QWidget* owner, TkboReport* report, bool previewDesigner)
    : TkboCustomDesigner(owner, report, previewDesigner),
      FUi(std::make_unique<Ui::TkboDesignerForm>()),
      FMainWindow(new QMainWindow(this)),
      FCore(std::make_unique<TkboDesignerCore>(*this)),
      FCommands(std::make_unique<TkboDesignerCommands>(*FCore, *this)),
      FPreparedPageOptions(std::make_unique<TkboPreparedPageOptions>()) {
  setObjectName(QStringLiteral("TkboDesignerForm"));
  // A main window makes itself a window; these stay inside the designer.
  FMainWindow->setWindowFlags(Qt::Widget);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FMainWindow);
  FUi->setupUi(FMainWindow);
  // setupUi sized the inner window, so the outer one takes that size over.
  resize(FMainWindow->size());
  // Owned by the window, where the editors find it.
  new TkboDesignerFormServices(*this);
  // The views follow what the core announces.
  QObject::connect(FCore.get(), &TkboDesignerCore::SelectionChanged, this,
                   [this](const QObject* sender) { DoSelectionChanged(sender); });
  QObject::connect(FCore.get(), &TkboDesignerCore::Modified, this,
                   [this](const QObject* sender) { DoModify(sender); });
  QObject::connect(FCore.get(), &TkboDesignerCore::PageChanged, this, [this] { ShowPage(); });
  FormCreate();
}

// The members are destroyed right after this body, but the child widgets only later, in the base
// class. Whatever a child could still call must therefore be cut off here, while the core and the
// commands exist.
TkboDesignerForm::~TkboDesignerForm() {
  // The views hold the shared lists; none may be told of a change now.
  LockSelectionChanged = true;
  // The live form is the page's, not one of the children freed here.
  FCommands->DialogPageHost().DetachDialogForm();
  // Called for every window, although FormShow calls Enter only for a preview designer, so Leave
  // has to cope with a missing Enter.
  FPreparedPageOptions->Leave();
  // The report may have been given another designer meanwhile; that link must stay.
  if (Report() && Report()->Designer() == this) Report()->SetDesigner(nullptr);
  // Children die one by one after this; a control that loses the focus on
  // the way (the zoom box commits its text) must not reach the form.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  // Nor may the hooks on them call the form's handlers any more.
  QList<QObject*> hooks;
  // Collected first and deleted afterwards: dynamic_cast reads the object, so none in the list may
  // be freed while the loop still runs.
  for (QObject* child : findChildren<QObject*>())
    if (dynamic_cast<TkboEventHook*>(child)) hooks << child;
  qDeleteAll(hooks);
}

bool TkboDesignerForm::UseObjectFont() const { return FCore->Settings().UseObjectFont; }
QString TkboDesignerForm::MemoFontName() const { return FCore->Settings().MemoFontName; }
int TkboDesignerForm::MemoFontSize() const { return FCore->Settings().MemoFontSize; }

QTabBar* TkboDesignerForm::Tabs() const { return FCommands->PageTabs().Tabs(); }

TkboCustomDesigner* TkboDesignerForm::Create(QWidget* owner, TkboReport* report, bool previewDesigner) {
  return new TkboDesignerForm(owner, report, previewDesigner);
}

// The phase that needs no report contents, run from the constructor once the form's widgets exist.
void TkboDesignerForm::FormCreate() {
  FCommands->Display().CreateRulers();
  // A main window of its own gives the code page its own dock areas; the Qt::Widget flag keeps it
  // inside CodePanel. CreateCodeWindow fills its centre later.
  FCodeDockSite = new QMainWindow(FUi->CodePanel);
  FCodeDockSite->setWindowFlags(Qt::Widget);
  FCodeDockSite->setObjectName(QStringLiteral("CodeDockSite"));
  FUi->CodeLayout->addWidget(FCodeDockSite, 1);
  FCommands->Connect();
  // Needs the actions that the groups have made in Connect. Localize follows once the menus and
  // format bars are there to take their texts.
  PlaceCommands();
  FCommands->FormatBars().CreateFormatBars();
  FCommands->Settings().Localize();
  InstallShortcuts();
}

void TkboDesignerForm::CreateWorkspace() {
  auto* workspace = new TDesignerWorkspace(FUi->ScrollBox, Objects(), SelectedObjects());
  FWorkspace = workspace;
  FWorkspace->setObjectName(QStringLiteral("Workspace"));
  FWorkspace->SetPopupMenu(FCommands->Popup().PagePopup());
  FUi->ScrollBox->setWidget(FWorkspace);
  TDesignerWorkspaceModel& model = workspace->Model();
  // Deleting a subreport deletes its page.
  model.ReloadPages = [this](int index) { ReloadPages(index); };
  // The workspace names itself as the sender, so that the handlers of the core's signals can tell
  // it from the views that have to catch up.
  model.OnModify = [this] { FCore->Modify(FWorkspace); };
  model.OnSelectionChanged = [this] { FCore->AnnounceSelection(FWorkspace); };
  model.OnNotifyPosition = [this](const TkboRect& rect) { FCommands->Display().NotifyPosition(rect); };
  // The zoom tool's steps go through the designer's range and zoom box.
  model.OnZoom = [this](double scale) { FCore->SetScale(scale); };
}

// Without a factory the code page shows only its tool bar.
void TkboDesignerForm::CreateCodeWindow() {
  if (!kboToolFactories().SyntaxMemo) return;
  // From here on GetCode answers the editor's lines instead of the report's script text.
  FCodeWindow = kboToolFactories().SyntaxMemo(FCodeDockSite);
  FCodeWindow->setObjectName(QStringLiteral("CodeWindow"));
  FCodeDockSite->setCentralWidget(FCodeWindow);
}

// Each factory is optional and a missing one leaves its pointer null, which is why the methods
// below test the pointers before use.
void TkboDesignerForm::CreateToolWindows() {
  const TkboToolFactories& f = kboToolFactories();
  if (f.Inspector) {
    FInspector = f.Inspector(this);
    FInspector->OnModify = [this](TObject*) { FCore->Modify(FInspector); };
    FInspector->OnSelectionChanged = [this](TObject*) { FCore->AnnounceSelection(FInspector); };
  }
  if (f.DataTree) {
    FDataTree = f.DataTree(this);
    FDataTree->SetReport(Report());
    FDataTree->MultiSelectAllowed = true;
    UpdateDataTree();
  }
  if (f.ReportTree) {
    FReportTree = f.ReportTree(this);
    FReportTree->OnSelectionChanged = [this](TObject*) { FCore->AnnounceSelection(FReportTree); };
    // The restriction is turned round: the internal datasets are hidden exactly when editing them
    // is not allowed.
    FReportTree->HideInternalDatasets = !kboIsOperationAllowed(drDontEditInternalDatasets);
    // Dereferences FWorkspace, so FormShow must call CreateWorkspace before this method.
    FReportTree->Workspace = &FWorkspace->Model();
    FReportTree->UpdateObjects = [this] { UpdateObjects(); };
  }
  if (f.WatchWindow) FWatchWindow = f.WatchWindow(this);
  // Comes last, when the tool windows that have a factory exist.
  DockToolWindows();
}

void TkboDesignerForm::FormShow() {
  if (FShown) return;
  // Set before the work starts, so a second call returns at once even if it arrives while the
  // first is still running.
  FShown = true;
  CreateWorkspace();
  CreateCodeWindow();
  FCommands->PageTabs().CreateTabs();
  CreateToolWindows();
  FCommands->Insert().CreateInsertionControls();
  FCore->SetScale(1);
  FDesignerClipboard = std::make_unique<TkboClipboard>(this);
  FDesignerClipboard->SetPictureCache(&FCore->PictureCache());
  // Stays empty without designer options; the sample format is then made without defaults.
  std::optional<TkboSampleDefaults> defaults;
  if (const TkboDesigner* options = kboDesignerOptions())
    defaults = TkboSampleDefaults{options->DefaultFont(), options->RTLLanguage, options->MemoParentFont};
  FSampleFormat = std::make_unique<TSampleFormat>(defaults);
  if (IsPreviewDesigner()) FPreparedPageOptions->Enter();
  FCommands->FormatBars().ResetColors();
  FCommands->Display().CreateStatusBar();
  FCommands->Display().CreateScaleBox();
  // Wires the code editor's handlers and the debugger, so it has to follow CreateCodeWindow.
  FCommands->Code().Install();
  FCommands->Settings().CreateLangMenu();
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                   kboGuardedSlot([this] { UpdatePasteState(); }));
  ApplyRestrictions();
  FCommands->Settings().RestoreState(false, false);
  // The extra tool bar and its menu show only when the bar holds at least one action.
  const bool extraTools = !FUi->ExtraToolsTB->actions().isEmpty();
  FUi->ToolsMI->menuAction()->setVisible(extraTools);
  FUi->ExtraToolsTB->setVisible(extraTools);
  ReloadReport();
  FCommands->Settings().RestoreState(false, true);
  // Set again after the second RestoreState, so that the menu still matches the bar's contents
  // whatever was restored.
  FUi->ToolsMI->menuAction()->setVisible(extraTools);
  if (const TkboDesigner* options = kboDesignerOptions()) {
    FCommands->File().SetTemplateFolder(options->TemplateDir);
    if (options->OnShow) options->OnShow(nullptr);
  }
  // Checked after OnShow, so a folder set by that handler is kept; the application's folder serves
  // when there is still none.
  if (FCommands->File().TemplateFolder().isEmpty())
    FCommands->File().SetTemplateFolder(Report()->GetApplicationFolder());
}

TStrings* TkboDesignerForm::GetCode() {
  // With an editor, its lines are the script being worked on. Before the window shows, or without
  // an editor factory, the report's own text is used.
  return FCodeWindow ? &FCodeWindow->GetLines() : Report()->GetScriptText();
}

QString TkboDesignerForm::InsertExpression(const QString& expr) { return kboInsertExpression(*this, expr); }

void TkboDesignerForm::Lock() {
  // The lists go first, since they point to objects that the coming step may free. The tests below
  // allow a call before FormShow has made the views.
  Objects().clear();
  SelectedObjects().clear();
  FCommands->DialogPageHost().DetachDialogForm();
  if (FWorkspace) {
    // The page may be freed with the report's contents.
    FWorkspace->Model().SetPage(nullptr);
    FWorkspace->Model().Lock();
  }
  if (FInspector) FInspector->Lock();
}

// Gives back neither the lists nor the workspace's page that Lock cleared; UpdateObjects rebuilds
// the lists for the current page.
void TkboDesignerForm::Unlock() {
  if (FWorkspace) FWorkspace->Model().Unlock();
  if (FInspector) FInspector->Unlock();
}

void TkboDesignerForm::RunLocked(const std::function<void()>& step) {
  // The guard needs a name: an unnamed temporary would end at the semicolon and unlock before the
  // step runs.
  const auto lock = kbo::LockScope(*this);
  step();
}

void TkboDesignerForm::UpdateDataTree() {
  if (!FDataTree) return;
  FDataTree->UpdateItems();
  FDataTree->UpdateMultiSelect();
}

void TkboDesignerForm::UpdatePage() {
  if (!FWorkspace) return;
  // The callback may be unset, in which case there is nothing to refresh.
  if (const auto& update = FWorkspace->Model().UpdateControl) update();
}

void TkboDesignerForm::UpdateInspector() {
  // An update asked for while the lock is on is dropped, not kept for later; whoever enables
  // updates again must call this to catch up.
  if (FInspector && !FInspectorUpdateLocked) FInspector->UpdateProperties();
}

// A plain flag and not a counter: after two calls to disable, a single call to enable lifts the
// lock.
void TkboDesignerForm::DisableInspectorUpdate() { FInspectorUpdateLocked = true; }
void TkboDesignerForm::EnableInspectorUpdate() { FInspectorUpdateLocked = false; }

QString TkboDesignerForm::GetReportName() const {
  const QString& fileName = Report()->FileName();
  if (fileName.isEmpty()) return QStringLiteral("Untitled.") + FCommands->File().TemplatesExt();
  // Drops the folder: "reports/sales.x" gives "sales.x".
  return QFileInfo(fileName).fileName();
}

void TkboDesignerForm::UpdateCaption() { setWindowTitle(QStringLiteral("Kobalo - ") + GetReportName()); }
