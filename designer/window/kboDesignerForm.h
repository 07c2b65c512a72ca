// The designer window: the report's pages in a workspace, the script in the
// code editor, the tool windows in docks of an inner main window, menus, tool
// bars and the page tabs. It keeps the designer's object list and selection,
// which the workspace, the inspector and the report tree share, and takes an
// undo snapshot with every change.
#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "designer/options/kboDesigner.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/kernel/kboGeometry.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/ui/kboCommonDialogs.h"
#include "preview/dialogs/kboPreviewPageSettings.h"

class QMainWindow;
class QTabBar;
class QDockWidget;
class TStringList;
class TkboClipboard;
class TkboColorSelector;
class TkboCustomDataTree;
class TkboCustomInspector;
class TkboCustomReportTree;
class TkboCustomSyntaxMemo;
class TkboCustomWatchWindow;
class TkboDesignerStatusBar;
class TCustomIniFile;
struct TkboDesignerSettings;
class TkboDesignerWorkspace;
class TkboPictureCache;
class TkboRuler;
class TkboUndoBuffer;
class TSampleFormat;
namespace Ui {
class TkboDesignerForm;
}

class TkboDesignerForm : public TkboCustomDesigner {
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
  void RunLocked(const std::function<void()>& step);

  bool IsOperationAllowed(TkboDesignerRestriction restriction) const;
  void SwitchToCodeWindow() { SetPage(nullptr); }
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
  // kboDesignerFormStatus.cpp, kboDesignerFormTabs.cpp, kboDesignerFormCode.cpp)
  void SetUnits(TkboDesignerUnits value);
  // Held between 0.1 and 20; 0 means 1.
  void SetScale(double value);
  void SetShowGrid(bool value);
  void SetGridAlign(bool value);
  void SetShowRulers(bool value);
  void SetShowGuides(bool value);
  void SetToolsColor(TColor value);
  void SetWorkspaceColor(TColor value);
  // Only values above 0 are taken; the grid follows at the next SetUnits.
  void SetCmGridSize(double value);
  void SetInchGridSize(double value);
  void SetPixelGridSize(double value);
  void SetDialogGridSize(double value);
  double mmToUnits(double value, bool isHorizontal = true) const;
  double UnitsTomm(double value, bool isHorizontal = true) const;
  void UpdatePageDimensions();
  // Fills the tool bars from the selection and enables the commands.
  void UpdateControls();
  // Image ImageIndex of the designer's images with a bar of Color under it:
  // the glyphs 23, 38 and 39 of the font, fill and frame colour buttons.
  void UpdateColorGlyph(int imageIndex, TColor color);
  // The colour selector under a colour button, preset from the first
  // selected view; the caller takes the chosen colour from its OnChanged.
  TkboColorSelector* ShowColorSelector(QWidget* button);
  // The workspace's position notification: status texts and ruler markers.
  void NotifyPosition(const TkboRect& rect);
  // Per page tab 1 to 254, the scroll box's position.
  void SaveScrollPosition();
  void RestoreScrollPosition();
  void UpdateStyles();
  void UpdateSyntax();
  // Paste is possible when the clipboard holds the designer's marker, and
  // always on the code page.
  void UpdatePasteState();
  // Ctrl with the wheel zooms by 5 %, not below 30 %.
  void WheelZoom(int delta);
  // The units cycle cm, inches, pixels through a double click on panel 0.
  void StatusBarDblClick();
  // Before a change of the page tab: false refuses it (prepared-page mode,
  // a running script); leaving the code page after typing takes the one
  // snapshot. TabChange puts a refused tab back.
  bool TabChanging();
  void LangCBClick();
  void OpenScriptBClick();
  void SaveScriptBClick();
  void DataTreeDblClick();
  // The data tree's insert text at the code editor's caret.
  void InsertDataTreeText();
  TkboDesignerStatusBar* StatusPanels() const { return FStatusPanels; }
  QMenu* TabPopup() const { return FTabPopup; }
  // The mime type of a dragged page tab.
  static QString PageTabMimeType();

  // ---- Parts
  Ui::TkboDesignerForm& Form() const { return *FUi; }
  QMainWindow* MainWindow() const { return FMainWindow; }
  QMainWindow* CodeDockSite() const { return FCodeDockSite; }
  QTabBar* Tabs() const { return FTabs; }
  TkboDesignerWorkspace* Workspace() const { return FWorkspace; }
  TkboCustomSyntaxMemo* CodeWindow() const { return FCodeWindow; }
  TkboCustomInspector* Inspector() const { return FInspector; }
  TkboCustomDataTree* DataTree() const { return FDataTree; }
  TkboCustomReportTree* ReportTree() const { return FReportTree; }
  TkboCustomWatchWindow* WatchWindow() const { return FWatchWindow; }
  TkboUndoBuffer* UndoBuffer() const { return FUndoBuffer.get(); }
  TkboClipboard* DesignerClipboard() const { return FDesignerClipboard.get(); }
  TkboPictureCache* PictureCache() const { return FPictureCache.get(); }
  TSampleFormat* SampleFormat() const { return FSampleFormat.get(); }
  TStringList* RecentFiles() const { return FRecentFiles.get(); }
  TStringList* ScrollPositions() const { return FScrollPositions.get(); }

  const QObject* ModifiedBy = nullptr;
  bool LockSelectionChanged = false;
  bool UpdatingControls = false;
  TkboDesignerUnits Units = duCM;
  TkboDesignerUnits ReportPageUnits = duCM;
  double Scale = 1;
  bool ShowGrid = true, GridAlign = true, ShowRulers = true, ShowGuides = true, ShowStartup = true;
  bool EditAfterInsert = false, DropFields = true;
  double CmGridSize = 0.1, InchGridSize = 0.1, PixelGridSize = 4, DialogGridSize = 4;
  TColor ToolsColor = clWindow, WorkspaceColor = clWindow;
  TColor FontColor = 0, FillColor = 0, FrameColor = 0;
  QString TemplateDir, TemplatesExt;
  // Set by the debugger while a script runs; the window refuses to close.
  bool ScriptRunning = false;
  // The debugger's commands; they do nothing until a debugger installs them.
  struct TDebuggerHooks {
    std::function<void()> RunToCursor, ToggleBreakPoint, Stop, Evaluate, Run, Step;
  } Debugger;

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
  void CreateTabs();
  void CreateToolWindows();
  void DockToolWindows();
  void ApplyDefaultDockSizes();
  void ApplyRestrictions();
  // ---- Pages
  QString PageCaption(int index) const;
  void ShowReportPage(TkboPage* page, bool dotMatrix);
  void ShowDataPage(TkboPage* page);
  void TabChange(int index);
  void RefreshViews();
  // ---- Keyboard
  void InstallShortcuts();
  bool EditorFocused() const;

  std::unique_ptr<Ui::TkboDesignerForm> FUi;
  QMainWindow* FMainWindow;
  QMainWindow* FCodeDockSite = nullptr;
  TkboRuler* FLeftRuler = nullptr;
  QTabBar* FTabs = nullptr;
  TkboDesignerWorkspace* FWorkspace = nullptr;
  TkboCustomSyntaxMemo* FCodeWindow = nullptr;
  TkboCustomInspector* FInspector = nullptr;
  TkboCustomDataTree* FDataTree = nullptr;
  TkboCustomReportTree* FReportTree = nullptr;
  TkboCustomWatchWindow* FWatchWindow = nullptr;
  std::unique_ptr<TkboPictureCache> FPictureCache;
  std::unique_ptr<TkboUndoBuffer> FUndoBuffer;
  std::unique_ptr<TkboClipboard> FDesignerClipboard;
  std::unique_ptr<TSampleFormat> FSampleFormat;
  kbo::Owned<TStringList> FRecentFiles;
  kbo::Owned<TStringList> FScrollPositions;
  bool FShown = false;
  bool FClosed = false;
  bool FInspectorUpdateLocked = false;
  bool FChangingTabs = false;
  // ---- Control state, units, zoom and the status line
  void CreateStatusBar();
  void CreateScaleBox();
  void InstallTabHandlers();
  void InstallCodeHandlers();
  void ApplyControlState(const QList<TkboComponent*>& selected);
  void ApplyTabChange(int index);
  bool TabEventFilter(QEvent* event);
  TkboDesignerStatusBar* FStatusPanels = nullptr;
  QMenu* FTabPopup = nullptr;
  kbo::Owned<TOpenDialog> FOpenScriptDialog;
  kbo::Owned<TSaveDialog> FSaveScriptDialog;
  bool FTabDragging = false;
  QPoint FTabPressPoint;

  // ---- File commands (kboDesignerFormNew.cpp, kboDesignerFormFile.cpp,
  // kboDesignerFormRecent.cpp)
 public:
  // Replaces the report by the default new one, unless the user keeps the
  // report at the save question or its save fails.
  void NewReport();
  // Script language, empty program and the first report page's paper.
  void SetReportDefaults();
  // An empty FileName opens through the dialog (or OnLoadReport); a name is
  // a recent file. A load that fails shows why and keeps the report.
  void OpenFile(const QString& fileName, bool callEvents);
  // True when the report was saved.
  bool SaveFile(bool saveAs, bool callEvents);
  // Before the report is replaced: true to go on, which a Yes gives only
  // when the save succeeded.
  bool CheckModified(bool callEvents);
  // FileName becomes the newest recent file; the File menu follows.
  void UpdateRecentFiles(const QString& fileName);
  // The template files offered for new reports.
  void GetTemplateList(TStrings* list);
  TOpenDialog* OpenDialog() const { return FOpenDialog.get(); }
  TSaveDialog* SaveDialog() const { return FSaveDialog.get(); }

 private:
  void ConnectFileCommands();
  bool CanReplaceReport(TkboDesignerRestriction restriction) const;
  // Loads FileName into the report; false, with the reason shown and the
  // report as it was, when it cannot.
  bool LoadReportFile(const QString& fileName);

  kbo::Owned<TOpenDialog> FOpenDialog = kbo::MakeOwned<TOpenDialog>(nullptr);
  kbo::Owned<TSaveDialog> FSaveDialog = kbo::MakeOwned<TSaveDialog>(nullptr);

  // ---- Settings and the interface language (kboDesignerFormSettings.cpp,
  // kboDesignerFormLanguage.cpp)
 public:
  // Writes the options and the layout to the report's settings file;
  // nothing in prepared-page mode.
  void SaveState();
  // Reads them back, or the built-in defaults when UseDefaults is set, the
  // file holds no settings or a value in it is malformed; FormOnly restores
  // the window's own place alone.
  void RestoreState(bool useDefaults, bool formOnly);
  // Applies the interface texts of the resource manager to the window.
  void Localize();
  // The View menu's language submenu, from the language files; none
  // without them.
  void CreateLangMenu();
  // Loads the language of Item, applies it and remembers it.
  void LangSelectClick(QAction* item);
  QMenu* LangMenu() const { return FLangMenu; }
  // The key and value of the registry store that keep the language.
  static const QString& LanguageRegKey();
  QString ScriptFontName = QStringLiteral("Courier New");
  int ScriptFontSize = 10;
  // The watch list as read, kept for a designer without a watch window.
  QStringList WatchList;

 private:
  struct TToolWindowState {
    QDockWidget* Window;
    const char* ClassName;
    const char* ComponentName;
  };
  std::vector<TToolWindowState> ToolWindowStates() const;
  TkboDesignerSettings CurrentSettings() const;
  void ApplyState(TCustomIniFile& ini, bool formOnly, bool defaults);
  void RestoreDocks(TCustomIniFile& layout, bool defaults);
  // Puts the tool windows back in their default docks.
  void ArrangeToolWindows();
  // Sets the file dialogs' filters after the texts.
  void LocalizeFilters();
  QMenu* FLangMenu = nullptr;
};
