// What a design is, apart from the window that shows it: the report and the
// page being edited with its objects and selection, the undo history and
// the picture cache its snapshots share, the view settings and the units
// they measure in. The page, the selection, a change of the design and
// every view setting are changed through the setters here, which tell the
// views (PageChanged, SelectionChanged, Modified, SettingChanged); a view
// never keeps a setting of its own.
#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

#include "designer/core/kboDesignerSettings.h"
#include "designer/undo/kboUndoBuffer.h"
#include "platform/kernel/kboWeakList.h"
#include "preview/dialogs/kboPreviewPageSettings.h"

class TkboComponent;
class TkboCustomDesigner;
class TkboPage;
class TkboPictureCache;
class TkboReport;
class TObject;
struct TkboUnitGrid;

// The settings a view shows, as SettingChanged names them. Units are the
// units of the page shown; GridSizes the four grid steps.
enum class TkboDesignerSetting {
  Scale,
  ShowGrid,
  GridAlign,
  ShowRulers,
  ShowGuides,
  Units,
  GridSizes,
  ScriptFont,
  MemoFont,
  WorkspaceColor,
  ToolsColor,
  GridLCD,
  EditAfterInsert,
  FreeBands,
  BandsGap,
  ShowBandCaptions,
  DropFields,
  ShowStartup,
};

class TkboDesignerCore : public QObject {
  Q_OBJECT

 public:
  explicit TkboDesignerCore(TkboCustomDesigner& designer);
  ~TkboDesignerCore() override;

  // ---- The design
  TkboReport* Report() const;
  // Null on the code page.
  TkboPage* Page() const;
  // Shows Value (null: the code page) and tells the views.
  void SetPage(TkboPage* value);
  // Index of Page among the report's pages; -1 for the code.
  int PageIndex() const;
  bool IsPreviewDesigner() const;
  // The objects of the page, and the selection, kept by object. The
  // abstract designer holds the lists, where the report's objects read them.
  const kbo::WeakList<TkboComponent>& Objects() const;
  const kbo::WeakList<TkboComponent>& SelectedObjects() const;
  // An object made or freed on the page shown; the change of the design is
  // announced by Modify.
  void AddObject(TkboComponent* value);
  void RemoveObject(TkboComponent* value);
  // Selects Value and tells the views, all but Sender, the view that chose
  // it (null: none).
  void SetSelection(const QList<TkboComponent*>& value, const QObject* sender = nullptr);
  // The selection as it stands, shown again: its objects changed, or the
  // view that changed it tells of it.
  void AnnounceSelection(const QObject* sender = nullptr);
  // The design was changed by Sender (null: a command): the views that did
  // not make the change catch up, and the undo history takes a step.
  void Modify(const QObject* sender = nullptr);
  // A snapshot brings new objects: the names of the selection before it,
  // and after it the page's objects of those names (pages never).
  QStringList SelectionNames() const;
  QList<TkboComponent*> ObjectsNamed(const QStringList& names) const;
  // The objects of the page with these names become the selection, as after
  // a reload; false, and the selection as it is, when none is there.
  bool SelectNamed(const QStringList& names);
  // The selection around the change being recorded, for its undo step: the
  // last one made of objects the state before the change held (an object
  // the change made is no selection before it), and the one now. The next
  // change starts from here.
  TkboUndoSelection TakeChangeSelection();
  // The state shown was loaded (undo, redo): the next change starts from it
  // and the selection now.
  void SettleSelection();
  TkboUndoBuffer& UndoBuffer() const { return *FUndoBuffer; }
  // Shared by the undo history and the designer's clipboard.
  TkboPictureCache& PictureCache() const { return *FPictureCache; }
  // Set by the debugger while a script runs: the page stays and the window
  // stays open.
  bool ScriptRunning() const { return FScriptRunning; }
  void SetScriptRunning(bool value) { FScriptRunning = value; }

  // ---- The view settings; each setter tells the views, also when the
  // value stays, so that a view made since shows it.
  const TkboDesignerSettings& Settings() const { return FSettings; }
  // All at once, as read from the settings file; the views are told of
  // each in the order of TkboDesignerSetting (the units shown stay).
  void SetSettings(const TkboDesignerSettings& value);
  // Held between 0.1 and 20; 0 means 1.
  void SetScale(double value);
  void SetShowGrid(bool value);
  void SetGridAlign(bool value);
  void SetShowRulers(bool value);
  void SetShowGuides(bool value);
  // Grid steps: only values above 0 are taken.
  void SetCmGridSize(double value);
  void SetInchGridSize(double value);
  void SetPixelGridSize(double value);
  void SetDialogGridSize(double value);
  void SetScriptFont(const QString& name, int size);
  void SetMemoFont(const QString& name, int size);
  void SetUseObjectFont(bool value);
  void SetWorkspaceColor(TColor value);
  void SetToolsColor(TColor value);
  void SetGridLCD(bool value);
  void SetEditAfterInsert(bool value);
  void SetFreeBands(bool value);
  void SetBandsGap(int value);
  void SetShowBandCaptions(bool value);
  void SetDropFields(bool value);
  void SetShowStartup(bool value);
  // The units of the report pages, kept in the settings; a dialog page or a
  // dot-matrix page shows its own units meanwhile.
  TkboDesignerUnits ReportPageUnits() const { return TkboDesignerUnits(FSettings.Units); }
  void SetReportPageUnits(TkboDesignerUnits value) { FSettings.Units = int(value); }

  // ---- Units and grid of the page shown
  TkboDesignerUnits Units() const { return FUnits; }
  void SetUnits(TkboDesignerUnits value);
  double mmToUnits(double value, bool isHorizontal = true) const;
  double UnitsTomm(double value, bool isHorizontal = true) const;
  // The grid of the units shown, with its status caption.
  TkboUnitGrid UnitGrid() const;

 signals:
  void PageChanged();
  void SelectionChanged(const QObject* sender);
  void Modified(const QObject* sender);
  void SettingChanged(TkboDesignerSetting setting);

 private:
  template <typename T>
  void Change(T TkboDesignerSettings::*field, T value, TkboDesignerSetting setting);
  void Changed(TkboDesignerSetting setting) { emit SettingChanged(setting); }
  // A selection shown: the one before the change to come, when the state
  // before it holds its objects.
  void NoteSelection();

  TkboCustomDesigner& FDesigner;
  std::unique_ptr<TkboPictureCache> FPictureCache;
  std::unique_ptr<TkboUndoBuffer> FUndoBuffer;
  TkboDesignerSettings FSettings;
  TkboDesignerUnits FUnits = duCM;
  bool FScriptRunning = false;
  // The names of the report's objects when the last change was recorded or
  // a state was loaded, and the last selection made of them since.
  QSet<QString> FSettledNames;
  QStringList FSelectionBefore;
};

// The objects as the tool windows take them.
QList<TObject*> kboAsObjects(const QList<TkboComponent*>& list);
