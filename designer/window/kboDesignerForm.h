// The designer window: the report's pages in a workspace, the script in the
// code editor, the tool windows in docks of an inner main window, menus, tool
// bars and the page tabs. The design itself is the core's; the commands are
// the groups' (kboDesignerCommands.h). The window makes the parts, keeps the
// views of the shared object lists in step and takes an undo snapshot with
// every change.
#pragma once

#include <functional>
#include <memory>

#include "designer/window/kboDesignerViews.h"
#include "model/bases/kboCustomDesigner.h"

class TkboDesignerCore;
class TkboPreparedPageOptions;

class TkboDesignerForm : public TkboCustomDesigner, public TkboDesignerViews {
 public:
  TkboDesignerForm(QWidget* owner, TkboReport* report, bool previewDesigner);
  ~TkboDesignerForm() override;
  // The factory the designer layer installs in kboDesignerClass.
  static TkboCustomDesigner* Create(QWidget* owner, TkboReport* report, bool previewDesigner);

  // ---- The abstract designer's operations
  void SetModified(bool value) override;
  // Through the core, which announces it; null shows the code page.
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
  // The memo editor's font, from the core's settings.
  bool UseObjectFont() const override;
  QString MemoFontName() const override;
  int MemoFontSize() const override;

  // Lets the workspace and the inspector react again.
  void Unlock();
  // Runs Step between Lock and Unlock; the designer is unlocked on every
  // path, also when Step fails.
  void RunLocked(const std::function<void()>& step) override;

  // ---- The page and its views
  // Index of Page among the report's pages; -1 for the code.
  int PageIndex() const;
  // Rebuilds Objects and the selection for Page and refreshes every view.
  void UpdateObjects() override;
  // Fills the tool bars from the selection and enables the commands.
  void UpdateControls() override;
  bool IsUpdatingControls() const override { return UpdatingControls; }
  void UpdateStyles() override;
  // Paste is possible when the clipboard holds the designer's marker, and
  // always on the code page.
  void UpdatePasteState() override;
  const QObject* ModifiedBy = nullptr;
  bool UpdatingControls = false;
  bool LockSelectionChanged = false;

  // ---- The caption and the close (kboDesignerFormClose.cpp)
  // "Untitled." + TemplatesExt for a report without a file name.
  QString GetReportName() const;
  void UpdateCaption() override;
  // The save question of the close; answers mrYes, mrNo or mrCancel.
  int AskSaveChanges() override;
  // The close question; false keeps the window open.
  bool FormCloseQuery();
  void FormClose();

  // ---- Parts
  // The design itself: report, page, selection, history, settings, units.
  TkboDesignerCore& Core() const { return *FCore; }
  TkboCustomDesigner& Designer() override { return *this; }
  TkboDesignerCommands& Commands() const override { return *FCommands; }
  Ui::TkboDesignerForm& Form() const override { return *FUi; }
  QMainWindow* MainWindow() const override { return FMainWindow; }
  QMainWindow* CodeDockSite() const override { return FCodeDockSite; }
  // The page tabs' bar; null before the window shows.
  QTabBar* Tabs() const override;
  // The views and tool windows; null before the window shows, and a tool
  // window without its factory stays null.
  TkboDesignerWorkspace* Workspace() const override { return FWorkspace; }
  TkboCustomSyntaxMemo* CodeWindow() const override { return FCodeWindow; }
  TkboCustomInspector* Inspector() const override { return FInspector; }
  TkboCustomDataTree* DataTree() const override { return FDataTree; }
  TkboCustomReportTree* ReportTree() const override { return FReportTree; }
  TkboCustomWatchWindow* WatchWindow() const override { return FWatchWindow; }
  TkboClipboard* DesignerClipboard() const override { return FDesignerClipboard.get(); }
  TSampleFormat* SampleFormat() const override { return FSampleFormat.get(); }
  const TkboPreparedPageOptions& PreparedPageOptions() const { return *FPreparedPageOptions; }
  // Puts the tool windows back in their default docks, and gives the docks
  // their default sizes once the window has laid them out.
  void ArrangeToolWindows() override;
  void ApplyDefaultDockSizes() override;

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
  // The groups' commands in the menus and the standard tool bar.
  void PlaceCommands();
  // ---- Pages
  // What the core announces of a new page: the page shown in its view.
  void ShowPage();
  QString PageCaption(int index) const;
  void ShowReportPage(TkboPage* page, bool dotMatrix);
  void ShowDataPage(TkboPage* page);
  void RefreshViews();
  void ApplyControlState(const QList<TkboComponent*>& selected);
  // ---- What the core announces: a change of the design by Sender (the
  // views that did not make it catch up, the undo history takes a step),
  // and the selection, which every view but Sender shows again.
  void DoModify(const QObject* sender);
  void DoSelectionChanged(const QObject* sender);
  // ---- Keyboard
  void InstallShortcuts();
  bool EditorFocused() const;

  std::unique_ptr<Ui::TkboDesignerForm> FUi;
  QMainWindow* FMainWindow;
  QMainWindow* FCodeDockSite = nullptr;
  TkboDesignerWorkspace* FWorkspace = nullptr;
  TkboCustomSyntaxMemo* FCodeWindow = nullptr;
  TkboCustomInspector* FInspector = nullptr;
  TkboCustomDataTree* FDataTree = nullptr;
  TkboCustomReportTree* FReportTree = nullptr;
  TkboCustomWatchWindow* FWatchWindow = nullptr;
  std::unique_ptr<TkboDesignerCore> FCore;
  std::unique_ptr<TkboDesignerCommands> FCommands;
  std::unique_ptr<TkboClipboard> FDesignerClipboard;
  std::unique_ptr<TSampleFormat> FSampleFormat;
  std::unique_ptr<TkboPreparedPageOptions> FPreparedPageOptions;
  bool FShown = false;
  bool FClosed = false;
  bool FInspectorUpdateLocked = false;
};
