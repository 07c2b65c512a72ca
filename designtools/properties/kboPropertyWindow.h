// The object inspector: the designer's tool window listing the properties
// and events of the selected objects. Top to bottom: the object box, the
// Properties/Events tabs, the grid of rows with its inplace edit, and the
// hint panel naming and explaining the current property. Every value goes
// through the row's property editor.
//
// A value typed but not yet committed is committed when the edit loses the
// focus, before the selection changes and when the window closes; the
// designer calls FormDeactivate before saving or previewing and before it
// locks. While locked the inspector holds no rows at all: the objects they
// pointed at are being freed.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "designer/seams/kboToolWindows.h"
#include "designtools/properties/kboPropertyRows.h"
#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboWeakList.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QTabBar;
class TkboInspectorEdit;
class TkboInspectorGrid;
class TkboPropertyList;

class TkboObjectInspector : public TkboCustomInspector {
 public:
  // Owner must be the designer window; anything else raises and nothing is
  // made.
  static TkboObjectInspector* Create(QWidget* owner);
  ~TkboObjectInspector() override;

  void SetObjects(const QList<TObject*>& objects) override;
  void SetSelectedObjects(const QList<TObject*>& objects) override;
  void UpdateProperties() override;
  void FormDeactivate() override { CommitEdit(); }
  void SetItemIndex(int index) override;
  int ItemIndex() const override { return FItemIndex; }
  void Lock() override;
  void Unlock() override { FLocked = false; }
  void SetColor(TColor color) override;
  int SplitPos() const override { return FSplitterPos; }
  void SetSplitPos(int value) override;
  // The name column whole where the values keep their room beside it,
  // else as much of it as leaves them that room, at least half.
  int DefaultSplitPos(int width) const override;
  // The name column and the values' room side by side.
  int DefaultWidth() const override;
  // The widest published property name of the report objects at the
  // inspector's font, with the room the grid draws left of a name and a
  // gap before the border.
  int NamesWidth() const;
  // The room of a value: the longest text an unset reference shows, beside
  // the dialog button.
  int ValuesWidth() const;
  int Split1Pos() const override;
  void SetSplit1Pos(int value) override;
  // Lists exactly these objects in the box and selects them all.
  void Inspect(const QList<TObject*>& objects);

  TkboCustomDesigner* Designer() const { return FDesigner; }
  bool Locked() const { return FLocked; }
  int RowHeight() const { return FRowHeight; }
  // The rows of the current tab as the grid shows them.
  const QList<TkboInspectorRow>& Rows() const { return FRows; }
  // None while an object the rows were made for is freed, until the
  // rebuild that this asks for.
  int Count() const;
  const TkboInspectorRow* Row(int index) const;
  const QString& LastProp() const { return FLastProp; }
  // 0 Properties, 1 Events.
  int ActiveTab() const;
  void SetActiveTab(int index);

  // ---- What the grid and the edit do to rows
  // Writes Text through the row's editor; a refused text shows its error
  // and puts the editor's value back into the edit.
  void SetValue(int index, const QString& text);
  // Commits the edit's text to the current row when it was typed into.
  void CommitEdit();
  void ToggleExpanded(int index);
  // The check area of a Boolean row: moves the value on without moving the
  // current row.
  void ToggleBoolean(int index);
  // The dialog button: the editor's own dialog, or its next value.
  void EditBtnClick();
  // Fills the value list of the current row and shows it under the edit; a
  // second press while it is open only closes it.
  void ComboBtnClick(bool popupJustClosed);
  void ChooseFromList(const QString& text);
  // Places the edit and its buttons on the current row.
  void UpdateEditor();
  QColor Color() const;
  // Hides the row's hint for names or values that fit.
  void HideHintWindow();

  TkboInspectorGrid* Grid() const { return FGrid; }
  TkboInspectorEdit* Edit() const { return FEdit; }
  QComboBox* ObjectsBox() const { return FObjectsCB; }
  QTabBar* Tabs() const { return FTabs; }
  QScrollArea* Box() const { return FBox; }
  QLabel* PropL() const { return FPropL; }
  QLabel* DescrL() const { return FDescrL; }
  QWidget* ValueList() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  explicit TkboObjectInspector(TkboCustomDesigner* designer);
  void DoModify();
  // Runs a write of a row's editor; a rebuild asked for meanwhile waits
  // until the editor is done, so that no editor is freed while it runs.
  template <typename F>
  bool RunEditor(F&& write);
  void ObjectsBoxChanged(int index);
  void TabChanged(int index);
  // Rebuilds the visible rows and sizes the grid to them.
  void Relayout();
  // The inspector's width that is not the grid's: the row box's frame and
  // its scroll bar.
  int Chrome() const;
  // Drops the rows and the text typed for them.
  void DropRows();
  void ShowHint();
  // The object box's entry for Obj; -1 when it has none.
  int EntryOf(const TObject* obj) const;
  int AddEntry(TObject* obj);

  TkboCustomDesigner* FDesigner;
  // Whether an object the rows were made for was freed since (by a script
  // run, an undo, a reload): their editors point at it.
  bool RowsOfFreed() const;

  kbo::WeakList<TObject> FSelectedObjects;
  qsizetype FShown = 0;
  mutable bool FFreedRebuild = false;
  kbo::WeakList<TObject> FInspected;
  kbo::Owned<TkboPropertyList> FPropertyList;
  kbo::Owned<TkboPropertyList> FEventList;
  TkboPropertyList* FCurrentList = nullptr;
  QList<TkboInspectorRow> FRows;
  int FItemIndex = -1;
  QString FLastProp;
  int FRowHeight = 0;
  int FSplitterPos = 0;
  bool FLocked = false;
  bool FUpdatingObjectsBox = false;
  bool FPositioningEditor = false;
  bool FEditorRunning = false;
  bool FRebuildPending = false;
  TColor FColor;
  int FSplit1Pos = 65;
  QPointer<QWidget> FValueList;

  QComboBox* FObjectsCB;
  QTabBar* FTabs;
  QSplitter* FSplitter;
  QScrollArea* FBox;
  TkboInspectorGrid* FGrid;
  TkboInspectorEdit* FEdit;
  QWidget* FHintPanel;
  QLabel* FPropL;
  QLabel* FDescrL;
};

// Installs the inspector's factory in the designer's tool factories.
void kboRegisterObjectInspector();
