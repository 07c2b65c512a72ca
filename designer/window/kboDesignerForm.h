// The designer window: the report's pages in a workspace, the script in the
// code editor, the tool windows in docks of an inner main window, menus, tool
// bars and the page tabs. It keeps the designer's object list and selection,
// which the workspace, the inspector and the report tree share, and takes an
// undo snapshot with every change.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDesignerServices.h"
#include "designer/seams/kboDialogOpeners.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/kernel/kboGeometry.h"
#include "model/objects/kboFrame.h"
#include "platform/graphics/kboGraphics.h"
#include "preview/dialogs/kboPreviewPageSettings.h"

class QAction;
class QDockWidget;
class QKeyEvent;
class QMainWindow;
class QTabBar;
class TSampleFormat;
class TStringList;
class TkboClipboard;
class TkboCodeCommands;
class TkboCustomDataTree;
class TkboCustomInspector;
class TkboCustomReportTree;
class TkboCustomSyntaxMemo;
class TkboCustomWatchWindow;
struct TkboDesignerSettings;
class TkboDesignerStatusBar;
class TkboDesignerWorkspace;
class TkboDialogPageHost;
class TkboEditCommands;
class TkboFileCommands;
class TkboFindCommands;
class TkboFormatBars;
class TkboInsertCommands;
class TkboPageCommands;
class TkboPageTabs;
class TkboPictureCache;
class TkboPopupCommands;
class TkboReportCommands;
class TkboRevertCommands;
class TkboRuler;
class TkboSettingsCommands;
class TkboViewCommands;
namespace Ui {
class TkboDesignerForm;
}

class TkboDesignerForm : public TkboCustomDesigner, public TkboDesignerServices {
 public:
  TkboDesignerForm(QWidget* owner, TkboReport* report, bool previewDesigner);
  ~TkboDesignerForm() override;
  // The factory the designer layer installs in kboDesignerClass.
  static TkboCustomDesigner* Create(QWidget* owner, TkboReport* report, bool previewDesigner);

  // ---- The abstract designer's operations
  void SetModified(bool value) override;
  void SetPage(TkboPage* value) override;
  TStrings* GetCode() override;
  QString InsertExpression(const QString& expr) override;
  // Empties the lists and locks the workspace and the inspector; before the
  // report is cleared, loaded or replaced. RunLocked pairs it with Unlock.
  void Lock() override;
  void ReloadPages(int index) override;
  void ReloadReport() override;
  void UpdateDataTree() override;
  void UpdatePage() override;
  void UpdateInspector() override;
  void DisableInspectorUpdate() override;
  void EnableInspectorUpdate() override;
  void FormShow() override;

  // Lets the workspace and the inspector react again.
  void Unlock();
  // Runs Step between Lock and Unlock; the designer is unlocked on every
  // path, also when Step fails.
  void RunLocked(const std::function<void()>& step) override;

  bool IsOperationAllowed(TkboDesignerRestriction restriction) const override;
  void SwitchToCodeWindow() override { SetPage(nullptr); }
  // The save question of the close; answers mrYes, mrNo or mrCancel.
  int AskSaveChanges();
  // Index of Page among the report's pages; -1 for the code.
  int PageIndex() const;
  // Rebuilds Objects and the selection for Page and refreshes every view.
  void UpdateObjects();
  // A change reported by the workspace or the inspector.
  void DoModify(const QObject* sender);
  void DoSelectionChanged(const QObject* sender);
  // "Untitled." + TemplatesExt for a report without a file name.
  QString GetReportName() const;
  void UpdateCaption();

  // The close question; false keeps the window open.
  bool FormCloseQuery();
  void FormClose();

  // ---- Control state, units, zoom and the status line; the small handlers
  // (kboDesignerFormUnits.cpp, kboDesignerFormControls.cpp,
  // kboDesignerFormStatus.cpp)
  void SetUnits(TkboDesignerUnits value) override;
  // Held between 0.1 and 20; 0 means 1.
  void SetScale(double value);
  void SetShowGrid(bool value) override;
  void SetGridAlign(bool value) override;
  void SetShowRulers(bool value);
  void SetShowGuides(bool value);
  void SetToolsColor(TColor value) override;
  void SetWorkspaceColor(TColor value) override;
  // Only values above 0 are taken; the grid follows at the next SetUnits.
  void SetCmGridSize(double value) override;
  void SetInchGridSize(double value) override;
  void SetPixelGridSize(double value) override;
  void SetDialogGridSize(double value) override;
  void UpdatePageDimensions();
  // Fills the tool bars from the selection and enables the commands.
  void UpdateControls();
  // The workspace's position notification: status texts and ruler markers.
  void NotifyPosition(const TkboRect& rect);
  // Per page tab 1 to 254, the scroll box's position.
  void SaveScrollPosition();
  void RestoreScrollPosition();
  void UpdateStyles();
  // Paste is possible when the clipboard holds the designer's marker, and
  // always on the code page.
  void UpdatePasteState();
  // Ctrl with the wheel zooms by 5 %, not below 30 %.
  void WheelZoom(int delta);
  // The units cycle cm, inches, pixels through a double click on panel 0.
  void StatusBarDblClick();
  TkboDesignerStatusBar* StatusPanels() const { return FStatusPanels; }

  // ---- Parts
  // The design itself: report, page, selection, history, settings, units.
  TkboDesignerCore& Core() const { return *FCore; }
  Ui::TkboDesignerForm& Form() const { return *FUi; }
  QMainWindow* MainWindow() const { return FMainWindow; }
  QMainWindow* CodeDockSite() const { return FCodeDockSite; }
  // The page tabs' bar; null before the window shows.
  QTabBar* Tabs() const;
  TkboDesignerWorkspace* Workspace() const override { return FWorkspace; }
  TkboCustomSyntaxMemo* CodeWindow() const override { return FCodeWindow; }
  TkboCustomInspector* Inspector() const { return FInspector; }
  TkboCustomDataTree* DataTree() const { return FDataTree; }
  TkboCustomReportTree* ReportTree() const { return FReportTree; }
  TkboCustomWatchWindow* WatchWindow() const { return FWatchWindow; }
  TkboClipboard* DesignerClipboard() const { return FDesignerClipboard.get(); }
  TkboPictureCache* PictureCache() const override { return &FCore->PictureCache(); }
  TSampleFormat* SampleFormat() const { return FSampleFormat.get(); }
  TStringList* ScrollPositions() const { return FScrollPositions.get(); }
  // Puts the tool windows back in their default docks, and gives the docks
  // their default sizes once the window has laid them out.
  void ArrangeToolWindows();
  void ApplyDefaultDockSizes();

  const QObject* ModifiedBy = nullptr;
  bool LockSelectionChanged = false;
  bool UpdatingControls = false;
  // The services' view of the core and the file commands
  // (kboDesignerFormServices.cpp).
  TkboDesignerUnits DesignerUnits() const override;
  QString TemplateFolder() const override;
  void SetTemplateFolder(const QString& folder) override;
  void SetEditAfterInsert(bool value) override;
  void SetDropFields(bool value) override;
  void SetShowStartup(bool value) override;
  // The dialogs' ways to the file and settings commands.
  void SetReportDefaults() override;
  bool CheckModified(bool callEvents) override;
  void GetTemplateList(TStrings* list) override;
  void RestoreState(bool useDefaults, bool formOnly) override;
  TkboDesignerSettings CurrentSettings() const override;
  void SetScriptFont(const QString& name, int size) override;
  // Prepared-page mode (kboDesignerFormPreviewMode.cpp): the options
  // component that was current before the window made its own.
  TkboDesigner* SavedDesignerOptions() const { return FSavedDesignerOptions; }

  // ---- The command groups and the window's areas, each on the core and the
  // window's parts; the window wires the edit, find and page menus
  // (kboDesignerFormCommands.cpp), each other group its own.
  TkboFileCommands& FileCommands() const { return *FFileCommands; }
  TkboEditCommands& EditCommands() const { return *FEditCommands; }
  TkboFindCommands& FindCommands() const { return *FFindCommands; }
  TkboPageCommands& PageCommands() const { return *FPageCommands; }
  TkboPageTabs& PageTabs() const { return *FPageTabs; }
  TkboDialogPageHost& DialogPageHost() const { return *FDialogPageHost; }
  TkboFormatBars& FormatBars() const { return *FFormatBars; }
  TkboInsertCommands& InsertCommands() const { return *FInsertCommands; }
  TkboViewCommands& ViewCommands() const { return *FViewCommands; }
  TkboReportCommands& ReportCommands() const { return *FReportCommands; }
  TkboRevertCommands& RevertCommands() const { return *FRevertCommands; }
  TkboPopupCommands& PopupCommands() const { return *FPopupCommands; }
  TkboSettingsCommands& SettingsCommands() const { return *FSettingsCommands; }
  TkboCodeCommands& CodeCommands() const { return *FCodeCommands; }

 protected:
  bool event(QEvent* event) override;
  // Previews the keys of the data page and dialog pages for the workspace.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // ---- Creation
  void FormCreate();
  void CreateWorkspace();
  void CreateCodeWindow();
  void CreateToolWindows();
  void DockToolWindows();
  void ApplyRestrictions();
  // The designer glyphs of the commands the form description makes.
  void ApplyCommandGlyphs();
  // ---- Pages
  QString PageCaption(int index) const;
  void ShowReportPage(TkboPage* page, bool dotMatrix);
  void ShowDataPage(TkboPage* page);
  void RefreshViews();
  // ---- Keyboard
  void InstallShortcuts();
  bool EditorFocused() const;
  // ---- Control state, units, zoom and the status line
  void CreateStatusBar();
  void CreateScaleBox();
  void ApplyControlState(const QList<TkboComponent*>& selected);
  // ---- Prepared-page mode
  void EnterPreviewMode();
  void LeavePreviewMode();
  // ---- The edit, find and page menus
  void ConnectMenuCommands();

  std::unique_ptr<Ui::TkboDesignerForm> FUi;
  QMainWindow* FMainWindow;
  QMainWindow* FCodeDockSite = nullptr;
  TkboRuler* FLeftRuler = nullptr;
  TkboDesignerWorkspace* FWorkspace = nullptr;
  TkboCustomSyntaxMemo* FCodeWindow = nullptr;
  TkboCustomInspector* FInspector = nullptr;
  TkboCustomDataTree* FDataTree = nullptr;
  TkboCustomReportTree* FReportTree = nullptr;
  TkboCustomWatchWindow* FWatchWindow = nullptr;
  TkboDesignerStatusBar* FStatusPanels = nullptr;
  std::unique_ptr<TkboDesignerCore> FCore;
  std::unique_ptr<TkboClipboard> FDesignerClipboard;
  std::unique_ptr<TSampleFormat> FSampleFormat;
  kbo::Owned<TStringList> FScrollPositions;
  kbo::Owned<TkboDesigner> FPreviewOptions;
  TkboDesigner* FSavedDesignerOptions = nullptr;
  bool FShown = false;
  bool FClosed = false;
  bool FInspectorUpdateLocked = false;
  std::unique_ptr<TkboFileCommands> FFileCommands;
  std::unique_ptr<TkboEditCommands> FEditCommands;
  std::unique_ptr<TkboFindCommands> FFindCommands;
  std::unique_ptr<TkboPageCommands> FPageCommands;
  std::unique_ptr<TkboPageTabs> FPageTabs;
  std::unique_ptr<TkboDialogPageHost> FDialogPageHost;
  std::unique_ptr<TkboFormatBars> FFormatBars;
  std::unique_ptr<TkboInsertCommands> FInsertCommands;
  std::unique_ptr<TkboViewCommands> FViewCommands;
  std::unique_ptr<TkboReportCommands> FReportCommands;
  std::unique_ptr<TkboRevertCommands> FRevertCommands;
  std::unique_ptr<TkboPopupCommands> FPopupCommands;
  std::unique_ptr<TkboSettingsCommands> FSettingsCommands;
  std::unique_ptr<TkboCodeCommands> FCodeCommands;
};
