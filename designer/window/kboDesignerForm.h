// The designer window: the report's pages in a workspace, the script in the
// code editor, the tool windows in docks of an inner main window, menus, tool
// bars and the page tabs. It keeps the designer's object list and selection,
// which the workspace, the inspector and the report tree share, and takes an
// undo snapshot with every change.
#pragma once

#include <QHash>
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
class QActionGroup;
class TkboBand;
class QMainWindow;
class QTabBar;
class QDockWidget;
class TStringList;
class TkboClipboard;
class TkboColorSelector;
class QKeyEvent;
class TkboDialogForm;
class TkboDialogPage;
class TkboCustomDataTree;
class TkboCustomInspector;
class TkboCustomReportTree;
class TkboCustomSyntaxMemo;
class TkboCustomWatchWindow;
class TkboCodeCommands;
class TkboDesignerStatusBar;
class TkboEditCommands;
class TkboFindCommands;
class TkboPageCommands;
class TkboSettingsCommands;
class TkboFileCommands;
struct TkboDesignerSettings;
class TkboDesignerWorkspace;
class TkboPictureCache;
class TkboRuler;
class TSampleFormat;
namespace Ui {
class TkboDesignerForm;
}

// The formatting tool bars' and the alignment palette's types.
class QComboBox;
class TkboLineSelector;
struct TkboFormatValue;
enum class TkboAlignCommand;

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
  // kboDesignerFormStatus.cpp, kboDesignerFormTabs.cpp, kboDesignerFormCode.cpp)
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
  TkboDesignerStatusBar* StatusPanels() const { return FStatusPanels; }
  QMenu* TabPopup() const { return FTabPopup; }
  // The mime type of a dragged page tab.
  static QString PageTabMimeType();

  // ---- Parts
  // The design itself: report, page, selection, history, settings, units.
  TkboDesignerCore& Core() const { return *FCore; }
  Ui::TkboDesignerForm& Form() const { return *FUi; }
  QMainWindow* MainWindow() const { return FMainWindow; }
  QMainWindow* CodeDockSite() const { return FCodeDockSite; }
  QTabBar* Tabs() const { return FTabs; }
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
  TColor FontColor = 0, FillColor = 0, FrameColor = 0;
  // The services' view of the core and the file commands
  // (kboDesignerFormServices.cpp).
  TkboDesignerUnits DesignerUnits() const override;
  QString TemplateFolder() const override;
  void SetTemplateFolder(const QString& folder) override;
  void SetEditAfterInsert(bool value) override;
  void SetDropFields(bool value) override;
  void SetShowStartup(bool value) override;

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
  std::unique_ptr<TkboDesignerCore> FCore;
  std::unique_ptr<TkboClipboard> FDesignerClipboard;
  std::unique_ptr<TSampleFormat> FSampleFormat;
  kbo::Owned<TStringList> FScrollPositions;
  bool FShown = false;
  bool FClosed = false;
  bool FInspectorUpdateLocked = false;
  bool FChangingTabs = false;
  // ---- Control state, units, zoom and the status line
  void CreateStatusBar();
  void CreateScaleBox();
  void InstallTabHandlers();
  void ApplyControlState(const QList<TkboComponent*>& selected);
  void ApplyTabChange(int index);
  bool TabEventFilter(QEvent* event);
  TkboDesignerStatusBar* FStatusPanels = nullptr;
  QMenu* FTabPopup = nullptr;
  bool FTabDragging = false;
  QPoint FTabPressPoint;

  // ---- File commands (kboFileCommands.*)
 public:
  TkboFileCommands& FileCommands() const { return *FFileCommands; }
  // The dialogs' ways to the file commands.
  void SetReportDefaults() override;
  bool CheckModified(bool callEvents) override;
  void GetTemplateList(TStrings* list) override;

 private:
  std::unique_ptr<TkboFileCommands> FFileCommands;

  // ---- Dialog pages, prepared-page mode and revert to inherited
  // (kboDesignerFormDialogPage.cpp, kboDesignerFormPreviewMode.cpp,
  // kboDesignerFormRevert.cpp)
 public:
  // The live form of the dialog page shown, in the page area; null else.
  TkboDialogForm* DialogForm() const;
  // Gives the live form back to its page, hidden, with the workspace back in
  // the scroll box; nothing without one. Every page change, Lock and the
  // close run it; a preview run calls it before the report shows the form.
  void DetachDialogForm();
  // Prepared-page mode: the options component that was current before the
  // window made its own.
  TkboDesigner* SavedDesignerOptions() const { return FSavedDesignerOptions; }
  // Each inherited selected object takes its parent report's values again,
  // with its children for RevertInheritedChildMI; true when one did.
  bool RevertInherited(bool withChildren);

 private:
  void AttachDialogForm(TkboDialogPage* page);
  // The form's hooks: bounds written back, keys to the commands and the
  // workspace; true eats the event.
  bool DialogFormEvent(QEvent* event);
  void DialogFormKeyDown(QKeyEvent* event);
  void EnterPreviewMode();
  void LeavePreviewMode();
  void ConnectRevertInherited();
  QPointer<TkboDialogForm> FDialogForm;
  QPointer<QWidget> FDialogHost;
  Qt::WindowFlags FDialogFormFlags;
  kbo::Owned<TkboDesigner> FPreviewOptions;
  TkboDesigner* FSavedDesignerOptions = nullptr;

  // ---- Menu commands, find and replace, and the preview command
  // (kboDesignerFormEdit.cpp, kboDesignerFormCommands.cpp,
  // kboDesignerFormPopup.cpp, kboDesignerFormFind.cpp,
  // kboDesignerFormPreview.cpp)
 public:
  TkboEditCommands& EditCommands() const { return *FEditCommands; }
  TkboPageCommands& PageCommands() const { return *FPageCommands; }
  // A report-level dialog; After runs when it was confirmed.
  void ReportDialogExecute(TkboDesignerDialog dialog, TkboDesignerRestriction restriction,
                           const std::function<void()>& after);
  void TabOrderMIClick();
  void OptionsCmdExecute();
  void ToolbarsCmdExecute();
  // Shows or hides a tool window; a docked one gets back the width it had.
  void ToggleToolWindow(QDockWidget* window, QAction* command);
  void DeleteGuidesCmdExecute();
  void HelpContentsCmdExecute();
  void ExitCmdExecute();
  // The workspace's context menu, rebuilt at every opening.
  QMenu* PagePopup() const { return FPagePopup; }
  void PagePopupPopup();
  TkboFindCommands& FindCommands() const { return *FFindCommands; }
  // Runs the report from a snapshot, which comes back whatever the run did.
  void PreviewCmdExecute();

 private:
  void ConnectMenuCommands();
  void CreatePagePopup();
  std::unique_ptr<TkboEditCommands> FEditCommands;
  std::unique_ptr<TkboPageCommands> FPageCommands;
  std::unique_ptr<TkboFindCommands> FFindCommands;
  void RunComponentEditorItem(int tag, bool checked);
  QMenu* FPagePopup = nullptr;
  QHash<QDockWidget*, int> FToolWindowWidths;
  // ---- Object tool bar, insertion of objects and bands, data drops
  // (kboDesignerFormObjects.cpp, kboDesignerFormInsert.cpp, kboDesignerFormBands.cpp)
 public:
  // Once, when the window is shown: the object and wizard buttons, the band
  // and category menus, the workspace's insertion and drop hooks.
  void CreateInsertionControls();
  void CreateObjectsToolbar();
  // The buttons of the current page's kind.
  void UpdateObjectsToolbar();
  void CreateWizardButtons();
  TkboPoint GetDefaultObjectSize() const;
  // The workspace's insertion is complete; the object is made.
  void DoInsert();
  // The component editor of the first selected object.
  void DoEdit();
  void SelectToolBClick();
  // An object or category button, or an item of the category menu.
  void ObjectsButtonClick(QAction* sender);
  void ObjectBandBClick();
  void BandsPopupPopup();
  void InsertBandClick(int tag);
  // A band of the class on the current page, placed, named and selected
  // alone; null without a page. A band that fails on the way is freed.
  TkboBand* InsertBand(const kbo::ClassInfo* bandClass, bool vertical);
  void AddChildMIClick();
  void WizardButtonClick(int tag);
  // The buttons by name: SelectToolB, HandToolB, ZoomToolB, TextToolB,
  // FormatToolB, ObjectBandB; registry buttons by their tag.
  QAction* ObjectButton(const QString& name) const;
  QAction* ObjectButton(int tag) const;
  QMenu* BandsPopup() const { return FBandsPopup; }
  QMenu* ObjectsPopup() const { return FObjectsPopup; }

 private:
  QAction* AddObjectButton(int imageIndex, const QString& hint, int tag);
  void CreateBandsPopup();
  void PressSelectTool();
  // The new page of a subreport, with the paper of the page it was drawn on;
  // false when no page came.
  bool AddSubreportPage(TkboComponent* subreport, TkboPage* source);
  QActionGroup* FObjectsGroup = nullptr;
  QMenu* FBandsPopup = nullptr;
  QMenu* FObjectsPopup = nullptr;
  // ---- Formatting tool bars, zoom box and alignment palette
  // (kboDesignerFormFormat.cpp, kboDesignerFormFormatBars.cpp, kboDesignerFormAlign.cpp)
 public:
  // The formatting controls' one handler: the change of Sender's tag on
  // every selected object that may be modified.
  void ToolButtonClick(QObject* sender);
  // A colour button repeats its last colour.
  void ColorButtonClick(QWidget* button);
  // A colour button's drop-down: the selector, or null when a popup has
  // just closed (the click that closed it).
  TkboColorSelector* ColorPopupMenuPopup(QWidget* button);
  TkboLineSelector* FrameStyleBClick();
  void HighlightBClick();
  // A zoom chosen or typed in the zoom box.
  void ScaleCBClick(const QString& text);
  void ShowGridBClick();
  void AlignToGridBClick();
  void AlignClick(TkboAlignCommand command);
  // The zoom box's entries from here on fit the page.
  static constexpr int ScaleFitIndex = 6;
  TkboFrameStyle LastFrameStyle = fsSolid;

 private:
  void CreateFormatBars();
  // The designer glyphs of the commands the form description makes.
  void ApplyCommandGlyphs();
  bool ReadFormatValue(QObject* sender, int tag, TkboFormatValue& value);
  void ColorChosen(TkboColorSelector* selector);
  void RefreshColorGlyphs();
  bool Down(const char* name) const;
  QComboBox* FormatBox(const char* name) const;
  // The colour of the running colour command.
  TColor FCommandColor = 0;
  // ---- Settings and the interface language (kboSettingsCommands.*)
 public:
  TkboSettingsCommands& SettingsCommands() const { return *FSettingsCommands; }
  // The options dialog's ways to the settings.
  void RestoreState(bool useDefaults, bool formOnly) override;
  TkboDesignerSettings CurrentSettings() const override;
  void SetScriptFont(const QString& name, int size) override;

 private:
  std::unique_ptr<TkboSettingsCommands> FSettingsCommands;

  // ---- Code page and script debugging (kboCodeCommands.*)
 public:
  TkboCodeCommands& CodeCommands() const { return *FCodeCommands; }
  // Runs the report for the debugger: the preview command without its
  // resume of a paused run.
  void RunPreview();

 private:
  std::unique_ptr<TkboCodeCommands> FCodeCommands;
};
