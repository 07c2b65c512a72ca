#include "designer/window/kboDesignerForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QMainWindow>
#include <QTabBar>
#include <QVBoxLayout>

#include "designer/clipboard/kboClipboard.h"
#include "designer/controls/kboRuler.h"
#include "designer/debug/kboScriptDebugger.h"
#include "designer/format/kboSampleFormat.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDialogPageHost.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboEventHook.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboFindCommands.h"
#include "designer/window/kboFormatBars.h"
#include "designer/window/kboInsertCommands.h"
#include "designer/window/kboPageCommands.h"
#include "designer/window/kboPageTabs.h"
#include "designer/window/kboPopupCommands.h"
#include "designer/window/kboReportCommands.h"
#include "designer/window/kboRevertCommands.h"
#include "designer/window/kboSettingsCommands.h"
#include "designer/window/kboViewCommands.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboCommonDialogs.h"
#include "ui_kboDesignerForm.h"

TkboDesignerForm::TkboDesignerForm(QWidget* owner, TkboReport* report, bool previewDesigner)
    : TkboCustomDesigner(owner, report, previewDesigner),
      FUi(std::make_unique<Ui::TkboDesignerForm>()),
      FMainWindow(new QMainWindow(this)),
      FCore(std::make_unique<TkboDesignerCore>(*this)),
      FFileCommands(std::make_unique<TkboFileCommands>(*FCore, *this)),
      FEditCommands(std::make_unique<TkboEditCommands>(*FCore, *this)),
      FFindCommands(std::make_unique<TkboFindCommands>(*FCore, *this)),
      FPageCommands(std::make_unique<TkboPageCommands>(*FCore, *this)),
      FPageTabs(std::make_unique<TkboPageTabs>(*FCore, *this)),
      FDialogPageHost(std::make_unique<TkboDialogPageHost>(*FCore, *this)),
      FFormatBars(std::make_unique<TkboFormatBars>(*FCore, *this)),
      FInsertCommands(std::make_unique<TkboInsertCommands>(*FCore, *this)),
      FViewCommands(std::make_unique<TkboViewCommands>(*FCore, *this)),
      FReportCommands(std::make_unique<TkboReportCommands>(*FCore, *this)),
      FRevertCommands(std::make_unique<TkboRevertCommands>(*FCore, *this)),
      FPopupCommands(std::make_unique<TkboPopupCommands>(*FCore, *this)),
      FSettingsCommands(std::make_unique<TkboSettingsCommands>(*FCore, *this)),
      FCodeCommands(std::make_unique<TkboCodeCommands>(*FCore, *this)) {
  setObjectName(QStringLiteral("TkboDesignerForm"));
  // A main window makes itself a window; these stay inside the designer.
  FMainWindow->setWindowFlags(Qt::Widget);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FMainWindow);
  FUi->setupUi(FMainWindow);
  resize(FMainWindow->size());
  FormCreate();
}

TkboDesignerForm::~TkboDesignerForm() {
  // The views hold the shared lists; none may be told of a change now.
  LockSelectionChanged = true;
  // The live form is the page's, not one of the children freed here.
  FDialogPageHost->DetachDialogForm();
  LeavePreviewMode();
  if (Report() && Report()->Designer() == this) Report()->SetDesigner(nullptr);
  // Children die one by one after this; a control that loses the focus on
  // the way (the zoom box commits its text) must not reach the form.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  // Nor may the hooks on them call the form's handlers any more.
  QList<QObject*> hooks;
  for (QObject* child : findChildren<QObject*>())
    if (dynamic_cast<TkboEventHook*>(child)) hooks << child;
  qDeleteAll(hooks);
}

QTabBar* TkboDesignerForm::Tabs() const { return FPageTabs->Tabs(); }

TkboCustomDesigner* TkboDesignerForm::Create(QWidget* owner, TkboReport* report, bool previewDesigner) {
  return new TkboDesignerForm(owner, report, previewDesigner);
}

void TkboDesignerForm::FormCreate() {
  FLeftRuler = new TkboRuler(FUi->ScrollBoxPanel, true);
  FLeftRuler->setObjectName(QStringLiteral("LeftRuler"));
  FLeftRuler->setFixedWidth(20);
  FUi->ScrollBoxLayout->addWidget(FLeftRuler, 1, 0);
  FCodeDockSite = new QMainWindow(FUi->CodePanel);
  FCodeDockSite->setWindowFlags(Qt::Widget);
  FCodeDockSite->setObjectName(QStringLiteral("CodeDockSite"));
  FUi->CodeLayout->addWidget(FCodeDockSite, 1);
  FFormatBars->CreateFormatBars();
  ApplyCommandGlyphs();
  FSettingsCommands->Localize();
  FFileCommands->Connect();
  FRevertCommands->Connect();
  ConnectMenuCommands();
  InstallShortcuts();
}

void TkboDesignerForm::CreateWorkspace() {
  auto* workspace = new TDesignerWorkspace(FUi->ScrollBox, Objects(), SelectedObjects());
  FWorkspace = workspace;
  FWorkspace->setObjectName(QStringLiteral("Workspace"));
  FWorkspace->SetPopupMenu(FPopupCommands->PagePopup());
  FUi->ScrollBox->setWidget(FWorkspace);
  TDesignerWorkspaceModel& model = workspace->Model();
  // Deleting a subreport deletes its page.
  model.ReloadPages = [this](int index) { ReloadPages(index); };
  model.OnModify = [this] { DoModify(FWorkspace); };
  model.OnSelectionChanged = [this] { DoSelectionChanged(FWorkspace); };
  model.OnNotifyPosition = [this](const TkboRect& rect) { NotifyPosition(rect); };
  // The zoom tool's steps go through the designer's range and zoom box.
  model.OnZoom = [this](double scale) { SetScale(scale); };
}

// Without a factory the code page shows only its tool bar.
void TkboDesignerForm::CreateCodeWindow() {
  if (!kboToolFactories().SyntaxMemo) return;
  FCodeWindow = kboToolFactories().SyntaxMemo(FCodeDockSite);
  FCodeWindow->setObjectName(QStringLiteral("CodeWindow"));
  FCodeDockSite->setCentralWidget(FCodeWindow);
}

void TkboDesignerForm::CreateToolWindows() {
  const TkboToolFactories& f = kboToolFactories();
  if (f.Inspector) {
    FInspector = f.Inspector(this);
    FInspector->OnModify = [this](TObject*) { DoModify(FInspector); };
    FInspector->OnSelectionChanged = [this](TObject*) { DoSelectionChanged(FInspector); };
  }
  if (f.DataTree) {
    FDataTree = f.DataTree(this);
    FDataTree->SetReport(Report());
    FDataTree->MultiSelectAllowed = true;
    UpdateDataTree();
  }
  if (f.ReportTree) {
    FReportTree = f.ReportTree(this);
    FReportTree->OnSelectionChanged = [this](TObject*) { DoSelectionChanged(FReportTree); };
    FReportTree->HideInternalDatasets = !IsOperationAllowed(drDontEditInternalDatasets);
    FReportTree->Workspace = &FWorkspace->Model();
    FReportTree->UpdateObjects = [this] { UpdateObjects(); };
  }
  if (f.WatchWindow) FWatchWindow = f.WatchWindow(this);
  DockToolWindows();
}

void TkboDesignerForm::FormShow() {
  if (FShown) return;
  FShown = true;
  CreateWorkspace();
  CreateCodeWindow();
  FPageTabs->CreateTabs();
  CreateToolWindows();
  FInsertCommands->CreateInsertionControls();
  FCore->SetScale(1);
  FDesignerClipboard = std::make_unique<TkboClipboard>(this);
  FDesignerClipboard->SetPictureCache(&FCore->PictureCache());
  std::optional<TkboSampleDefaults> defaults;
  if (const TkboDesigner* options = kboDesignerOptions())
    defaults = TkboSampleDefaults{options->DefaultFont(), options->RTLLanguage, options->MemoParentFont};
  FSampleFormat = std::make_unique<TSampleFormat>(defaults);
  FScrollPositions = kbo::MakeOwned<TStringList>();
  for (int i = 0; i < 256; ++i) FScrollPositions->Add(QString());
  EnterPreviewMode();
  FFormatBars->ResetColors();
  CreateStatusBar();
  CreateScaleBox();
  FCodeCommands->Install();
  FSettingsCommands->CreateLangMenu();
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                   kboGuardedSlot([this] { UpdatePasteState(); }));
  ApplyRestrictions();
  FSettingsCommands->RestoreState(false, false);
  const bool extraTools = !FUi->ExtraToolsTB->actions().isEmpty();
  FUi->ToolsMI->menuAction()->setVisible(extraTools);
  FUi->ExtraToolsTB->setVisible(extraTools);
  ReloadReport();
  FSettingsCommands->RestoreState(false, true);
  FUi->ToolsMI->menuAction()->setVisible(extraTools);
  if (const TkboDesigner* options = kboDesignerOptions()) {
    FFileCommands->TemplateDir = options->TemplateDir;
    if (options->OnShow) options->OnShow(nullptr);
  }
  if (FFileCommands->TemplateDir.isEmpty()) FFileCommands->TemplateDir = Report()->GetApplicationFolder();
}

// Commands that a restriction forbids are disabled, silently.
void TkboDesignerForm::ApplyRestrictions() {
  Ui::TkboDesignerForm& ui = *FUi;
  const struct {
    QAction* Action;
    TkboDesignerRestriction Restriction;
  } rules[] = {
      {ui.NewReportCmd, drDontCreateReport},
      {ui.NewItemCmd, drDontCreateReport},
      {ui.NewPageCmd, drDontCreatePage},
      {ui.NewDialogCmd, drDontCreatePage},
      {ui.SaveAsCmd, drDontSaveReport},
      {ui.OpenCmd, drDontLoadReport},
      {ui.ReportOptionsCmd, drDontChangeReportOptions},
      {ui.ReportStylesCmd, drDontChangeReportOptions},
      {ui.ReportDataCmd, drDontEditReportData},
      {ui.VariablesCmd, drDontEditVariables},
      {ui.PreviewCmd, drDontPreviewReport},
  };
  for (const auto& rule : rules)
    rule.Action->setEnabled(rule.Action->isEnabled() && IsOperationAllowed(rule.Restriction));
}

bool TkboDesignerForm::IsOperationAllowed(TkboDesignerRestriction restriction) const {
  return kboIsOperationAllowed(restriction);
}

TStrings* TkboDesignerForm::GetCode() {
  return FCodeWindow ? &FCodeWindow->GetLines() : Report()->GetScriptText();
}

QString TkboDesignerForm::InsertExpression(const QString& expr) { return kboInsertExpression(*this, expr); }

void TkboDesignerForm::Lock() {
  Objects().clear();
  SelectedObjects().clear();
  FDialogPageHost->DetachDialogForm();
  if (FWorkspace) {
    // The page may be freed with the report's contents.
    FWorkspace->Model().SetPage(nullptr);
    FWorkspace->Model().Lock();
  }
  if (FInspector) FInspector->Lock();
}

void TkboDesignerForm::Unlock() {
  if (FWorkspace) FWorkspace->Model().Unlock();
  if (FInspector) FInspector->Unlock();
}

void TkboDesignerForm::RunLocked(const std::function<void()>& step) {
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
  if (const auto& update = FWorkspace->Model().UpdateControl) update();
}

void TkboDesignerForm::UpdateInspector() {
  if (FInspector && !FInspectorUpdateLocked) FInspector->UpdateProperties();
}

void TkboDesignerForm::DisableInspectorUpdate() { FInspectorUpdateLocked = true; }
void TkboDesignerForm::EnableInspectorUpdate() { FInspectorUpdateLocked = false; }

QString TkboDesignerForm::GetReportName() const {
  const QString& fileName = Report()->FileName();
  if (fileName.isEmpty()) return QStringLiteral("Untitled.") + FFileCommands->TemplatesExt;
  return QFileInfo(fileName).fileName();
}

void TkboDesignerForm::UpdateCaption() { setWindowTitle(QStringLiteral("Kobalo - ") + GetReportName()); }

void TkboDesignerForm::SetReportDefaults() { FFileCommands->SetReportDefaults(); }
bool TkboDesignerForm::CheckModified(bool callEvents) { return FFileCommands->CheckModified(callEvents); }
void TkboDesignerForm::GetTemplateList(TStrings* list) { FFileCommands->GetTemplateList(list); }
void TkboDesignerForm::RestoreState(bool useDefaults, bool formOnly) {
  FSettingsCommands->RestoreState(useDefaults, formOnly);
}
TkboDesignerSettings TkboDesignerForm::CurrentSettings() const {
  return FSettingsCommands->CurrentSettings();
}
void TkboDesignerForm::SetScriptFont(const QString& name, int size) {
  FSettingsCommands->SetScriptFont(name, size);
}
