// The tool windows and the code editor of the designer window, as the window
// sees them. The design tools library implements them and installs their
// factories at start-up; until it does, the factories are null and the
// window goes without the tool (its command hidden), never failing.
#pragma once

#include <QDockWidget>
#include <QList>
#include <QPoint>
#include <functional>

#include "platform/graphics/kboGraphics.h"
#include "preview/widgets/kboCtrls.h"

class QMenu;
class TObject;
class TStrings;
class TkboCustomDesigner;
class TkboDataSet;
class TkboReport;
class TkboWorkspaceModel;
class TzqScript;

// The object inspector: the properties and events of the selection.
class TkboCustomInspector : public QDockWidget {
 public:
  using QDockWidget::QDockWidget;
  // Every object of the current page, for the object box.
  virtual void SetObjects(const QList<TObject*>& objects) = 0;
  virtual void SetSelectedObjects(const QList<TObject*>& objects) = 0;
  // Rebuilds the grid on the selection it shows.
  virtual void UpdateProperties() = 0;
  // Commits a value typed but not yet applied.
  virtual void FormDeactivate() = 0;
  virtual void SetItemIndex(int index) = 0;
  virtual int ItemIndex() const = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual void SetColor(TColor color) = 0;
  virtual int SplitPos() const = 0;
  virtual void SetSplitPos(int value) = 0;
  // Where the name column ends in an inspector Width pixels wide before
  // the user moves it.
  virtual int DefaultSplitPos(int width) const { return width / 2; }
  // The inspector's width in the default layout.
  virtual int DefaultWidth() const { return 240; }
  virtual int Split1Pos() const = 0;
  virtual void SetSplit1Pos(int value) = 0;

  std::function<void(TObject* sender)> OnModify;
  std::function<void(TObject* sender)> OnSelectionChanged;
};

// The data tree: data sets and fields, variables, functions and classes.
class TkboCustomDataTree : public QDockWidget {
 public:
  using QDockWidget::QDockWidget;
  virtual void SetReport(TkboReport* report) = 0;
  virtual void UpdateItems() = 0;
  virtual void UpdateMultiSelect() = 0;
  virtual void UpdateSelection() = 0;
  virtual void SetColor(TColor color) = 0;
  // 0 data, 1 variables, 2 functions, 3 classes.
  virtual int GetActivePage() const = 0;
  virtual int GetSelectionCount() const = 0;
  // The text a double click or a drop inserts for the Index-th selected item.
  virtual QString GetInsertText(int index) const = 0;
  // On the data page: the data set of the Index-th selected item, and the
  // alias of a data set whose own node is selected (empty otherwise).
  virtual TkboDataSet* GetDataSet(int index) const = 0;
  virtual QString GetSelectedDataSetName() const = 0;
  // "Create field" and "Create caption", for a field dropped on a page.
  virtual bool InsertsField() const = 0;
  virtual bool InsertsCaption() const = 0;
  virtual QPoint GetLastPosition() const = 0;
  virtual void SetLastPosition(QPoint position) = 0;

  bool MultiSelectAllowed = false;
  std::function<void(TObject* sender)> OnDblClick;
};

// The MIME types of a drag from the data tree: the insert texts of the
// dragged items, one a line, in UTF-8, and the data set dragged whole.
inline constexpr char kboDataTreeMimeType[] = "application/x-kobalo-data-tree";
inline constexpr char kboDataSetMimeType[] = "application/x-kobalo-data-set";

// The report tree: the report's pages, bands and objects.
class TkboCustomReportTree : public QDockWidget {
 public:
  using QDockWidget::QDockWidget;
  virtual void UpdateItems() = 0;
  virtual void UpdateSelection() = 0;
  virtual void SetColor(TColor color) = 0;

  std::function<void(TObject* sender)> OnSelectionChanged;
  // What the designer window gives the tree: its options' restriction
  // against editing internal data sets (the data page then stays out), the
  // workspace whose deletion the Delete key runs, the workspace's context
  // menu, and the rebuild of the page's object list after objects moved to
  // another band or page.
  bool HideInternalDatasets = false;
  TkboWorkspaceModel* Workspace = nullptr;
  QMenu* PopupMenu = nullptr;
  std::function<void()> UpdateObjects;
};

// The watch list of the script debugger.
class TkboCustomWatchWindow : public QDockWidget {
 public:
  using QDockWidget::QDockWidget;
  virtual void SetScript(TzqScript* script) = 0;
  virtual void SetScriptRunning(bool running) = 0;
  // Re-evaluates every enabled watch.
  virtual void UpdateWatches() = 0;
  // The watches as the settings file keeps them: each string an expression,
  // its attached number 1 when the watch is enabled, 0 when not.
  virtual TStrings& Watches() = 0;
  static void AddWatch(TStrings& watches, const QString& expression, bool enabled = true);
  static bool WatchEnabled(const TStrings& watches, int index);
  static void SetWatchEnabled(TStrings& watches, int index, bool enabled);
};

// The script editor of the code page, also driven by the debugger, find and
// replace and the event property editor.
class TkboCustomSyntaxMemo : public TkboScrollWin {
 public:
  using TkboScrollWin::TkboScrollWin;
  // ---- Text
  virtual TStrings& GetLines() = 0;
  virtual void SetLines(const TStrings& lines) = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool value) = 0;
  // The language whose highlighting applies.
  virtual QString Syntax() const = 0;
  virtual void SetSyntax(const QString& language) = 0;
  // ---- Caret and selection (columns and lines from 1)
  virtual QPoint GetPos() const = 0;
  virtual void SetPos(int x, int y) = 0;
  virtual QString GetSelText() const = 0;
  virtual void SetSelText(const QString& text) = 0;
  virtual void SelectAll() = 0;
  virtual void ClearSel() = 0;
  // ---- Editing
  virtual void CutToClipboard() = 0;
  virtual void CopyToClipboard() = 0;
  virtual void PasteFromClipboard() = 0;
  virtual void Undo() = 0;
  // Selects the next occurrence after the caret; false when there is none.
  virtual bool Find(const QString& text, bool caseSensitive) = 0;
  // ---- Debugger marks (lines from 1)
  virtual int ActiveLine() const = 0;
  virtual void SetActiveLine(int line) = 0;
  virtual void SetErrorText(const QString& text) = 0;
  virtual bool IsBreakPoint(int line) const = 0;
  virtual void AddBreakPoint(int line, const QString& condition) = 0;
  virtual void DeleteBreakPoint(int line) = 0;
  virtual void ToggleBreakPoint(int line, const QString& condition) = 0;
  virtual QString GetBreakPointCondition(int line) const = 0;
  virtual bool IsExecutableLine(int line) const = 0;
  virtual void SetExecutableLine(int line, bool value) = 0;
  virtual int BreakPointCount() const = 0;
  // The run-to-cursor stops ("F4") of Line, or of every line when Line is 0.
  virtual void DeleteF4BreakPoints(int line) = 0;
  // Forgets every breakpoint and bookmark: another report's script came in.
  virtual void ClearLineMarks() = 0;
  // Fills List with the completions of the designator Name before the caret.
  using TCodeCompletionEvent = std::function<void(const QString& name, TStrings& list)>;
  virtual void SetOnCodeCompletion(const TCodeCompletionEvent& handler) = 0;

  std::function<void(TObject* sender)> OnChange;
  std::function<void(TObject* sender)> OnChangePos;
  // Nothing changes the text while set: the debugger's pause sets it, so
  // that the text shown stays the program that runs. Moves, selection,
  // copy and the line marks still work.
  bool ReadOnly = false;
};

// The factories the design tools install; each makes its window owned by
// the designer.
struct TkboToolFactories {
  TkboCustomInspector* (*Inspector)(TkboCustomDesigner* designer) = nullptr;
  TkboCustomDataTree* (*DataTree)(TkboCustomDesigner* designer) = nullptr;
  TkboCustomReportTree* (*ReportTree)(TkboCustomDesigner* designer) = nullptr;
  TkboCustomWatchWindow* (*WatchWindow)(TkboCustomDesigner* designer) = nullptr;
  TkboCustomSyntaxMemo* (*SyntaxMemo)(QWidget* parent) = nullptr;
  // Replaces Lines by the empty program of Language; new reports start
  // without a script until it is installed.
  void (*EmptyScript)(TStrings& lines, const QString& language) = nullptr;
};

TkboToolFactories& kboToolFactories();
