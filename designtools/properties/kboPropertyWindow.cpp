/*
 * Shows the properties and events of the selected objects as rows, keeps one row current under the
 * edit, and writes changes back through the property editors. SetSelectedObjects commits typed
 * text, drops the old rows, builds the two lists and goes through Relayout and SetItemIndex to
 * UpdateEditor, which places the edit. Writes pass through RunEditor, which delays a rebuild
 * requested while a property editor is running. The rows point into the lists, so they are cleared
 * before the lists are released. While FLocked is set, no rows are built and nothing is written.
 */
#include "designtools/properties/kboPropertyWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "designtools/properties/kboPropertyEdit.h"
#include "designtools/properties/kboPropertyGrid.h"
#include "designtools/properties/kboPropertyGridAccessible.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/kernel/kboComponent.h"
#include "model/propedit/kboPropertyList.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboReflection.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// The dialog and list buttons at the right end of the current row.
constexpr int kButtonWidth = 15;

// Sets Flag for the scope: the inspector's re-entrancy guards.
[[nodiscard]] auto FlagScope(bool& flag) {
  // The old value is put back rather than false, so that an inner scope does not clear the flag of
  // an outer one.
  const bool was = std::exchange(flag, true);
  return kbo::ScopeGuard([&flag, was] { flag = was; });
}

// An object that is not a TComponent has no name to show and gets an empty text.
QString EntryText(TObject* obj) {
  const TComponent* c = kbo::As<TComponent>(obj);
  return c ? c->Name() + QStringLiteral(": ") + obj->ClassName() : QString();
}

TObject* EntryObject(const QComboBox& box, int index) {
  // Null once the object was freed.
  return box.itemData(index).value<kbo::Weak<TObject>>().get();
}

// The property's hint: the one for the object's class where there is one.
QString HintText(const TkboPropertyEditor& editor) {
  const QString name = QStringLiteral("prop") + editor.GetName();
  if (const TObject* obj = editor.GetComponent()) {
    // For Width this tries "propWidth.", followed by the class name, and then plain "propWidth". A
    // text equal to its key counts as not found.
    const QString key = name + u'.' + obj->ClassName();
    const QString text = kboResources().Get(key);
    if (text != key) return text;
  }
  return kboResources().Get(name);
}

}  // namespace

// The cast also gives null for a null owner, so that throws as well.
TkboObjectInspector* TkboObjectInspector::Create(QWidget* owner) {
  auto* designer = dynamic_cast<TkboCustomDesigner*>(owner);
  if (!designer)
    throw Exception(QStringLiteral("The Owner of the object inspector should be TkboCustomDesigner"));
  return new TkboObjectInspector(designer);
}

TkboObjectInspector::TkboObjectInspector(TkboCustomDesigner* designer)
    : TkboCustomInspector(designer), FDesigner(designer), FColor(clWindow) {
  setObjectName(QStringLiteral("kboObjectInspector"));
  setWindowTitle(kboGet(2000));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FObjectsCB = new QComboBox(body);
  FObjectsCB->setObjectName(QStringLiteral("ObjectsCB"));
  FObjectsCB->setAccessibleName(QStringLiteral("Objects"));
  layout->addWidget(FObjectsCB);
  FTabs = new QTabBar(body);
  FTabs->addTab(kboResources().Get(QStringLiteral("oiProp")));
  FTabs->addTab(kboResources().Get(QStringLiteral("oiEvent")));
  layout->addWidget(FTabs);

  FSplitter = new QSplitter(Qt::Vertical, body);
  FSplitter->setChildrenCollapsible(false);
  FBox = new QScrollArea(FSplitter);
  FBox->setObjectName(QStringLiteral("Box"));
  FBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The grid takes the viewport's width and grows to at least its minimum height, which Relayout
  // sets from the number of rows; that is what makes the box scroll.
  FBox->setWidgetResizable(true);
  FGrid = new TkboInspectorGrid(this, FBox);
  FBox->setWidget(FGrid);
  // This has to follow setWidget, which turns the automatic fill on.
  FGrid->setAutoFillBackground(false);  // the grid paints every pixel itself
  // As a child of the grid, the edit scrolls along with its row.
  FEdit = new TkboInspectorEdit(this, FGrid);
  FHintPanel = new QWidget(FSplitter);
  FHintPanel->setObjectName(QStringLiteral("HintPanel"));
  auto* hints = new QVBoxLayout(FHintPanel);
  hints->setContentsMargins(2, 2, 2, 2);
  FPropL = new QLabel(FHintPanel);
  FPropL->setObjectName(QStringLiteral("PropL"));
  QFont bold = FPropL->font();
  bold.setBold(true);
  FPropL->setFont(bold);
  FPropL->setAutoFillBackground(true);
  QPalette info = FPropL->palette();
  info.setColor(QPalette::Window, ToQColor(clInfoBk));
  FPropL->setPalette(info);
  FDescrL = new QLabel(FHintPanel);
  FDescrL->setObjectName(QStringLiteral("DescrL"));
  FDescrL->setWordWrap(true);
  FDescrL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hints->addWidget(FPropL);
  hints->addWidget(FDescrL, 1);
  // The hint panel keeps its height; the rows take what is left.
  FSplitter->setStretchFactor(0, 1);
  FSplitter->setStretchFactor(1, 0);
  layout->addWidget(FSplitter, 1);
  setWidget(body);

  // "Wg" covers a tall letter and one that reaches below the line; a box of 14 pixels makes rows
  // of 17.
  FRowHeight = QFontMetrics(font()).boundingRect(QStringLiteral("Wg")).height() + 3;
  FBox->verticalScrollBar()->setSingleStep(FRowHeight);
  SetSplit1Pos(FSplit1Pos);
  FEdit->hide();

  // Connected last: adding the first tab already makes it current, and TabChanged would have run
  // before the grid and the edit existed.
  connect(FObjectsCB, &QComboBox::activated, this, kboGuardedSlot([this](int i) { ObjectsBoxChanged(i); }));
  connect(FTabs, &QTabBar::currentChanged, this, kboGuardedSlot([this](int i) { TabChanged(i); }));
}

// The rows go before the edit does: a late focus change commits nothing.
TkboObjectInspector::~TkboObjectInspector() {
  FLocked = true;
  FRows.clear();
  FItemIndex = -1;
}

// ---- Selection

void TkboObjectInspector::SetObjects(const QList<TObject*>& objects) {
  // Marks the changes as made by code, so ObjectsBoxChanged does not take them for a choice by the
  // user.
  const auto guard = FlagScope(FUpdatingObjectsBox);
  FObjectsCB->clear();
  for (TObject* obj : objects) AddEntry(obj);
  // Filling an empty box makes an entry current by itself; nothing is chosen until a selection is
  // set.
  FObjectsCB->setCurrentIndex(-1);
}

// Keeps the box sorted without regard to case; an entry with an equal text goes after those
// already there. Returns the new entry's index.
int TkboObjectInspector::AddEntry(TObject* obj) {
  const QString text = EntryText(obj);
  int at = 0;
  while (at < FObjectsCB->count() && FObjectsCB->itemText(at).compare(text, Qt::CaseInsensitive) <= 0) ++at;
  FObjectsCB->insertItem(at, text, QVariant::fromValue(kbo::Weak<TObject>(obj)));
  return at;
}

// Compares the object, not the text, so an object that was just renamed is still found under its
// old entry.
int TkboObjectInspector::EntryOf(const TObject* obj) const {
  for (int i = 0; i < FObjectsCB->count(); ++i)
    if (EntryObject(*FObjectsCB, i) == obj) return i;
  return -1;
}

void TkboObjectInspector::SetSelectedObjects(const QList<TObject*>& objects) {
  // The objects shown may be about to change: what was typed for them goes
  // to them first, while their rows still exist.
  CommitEdit();
  FSelectedObjects = objects;
  // The number of objects the rows stand for. RowsOfFreed later compares the list's size with it.
  FShown = FSelectedObjects.size();
  // The call came from inside a property editor that belongs to the present rows. Dropping them
  // now would destroy it while it runs, so RunEditor does the rebuild afterwards.
  if (FEditorRunning) {
    FRebuildPending = true;
    return;
  }
  DropRows();
  // While locked, the selection is remembered but gets no rows.
  if (FLocked) return;
  FPropertyList = kboCreatePropertyList(objects, FDesigner);
  // Without a property list there is no event list either; FCurrentList is then null and no rows
  // are shown.
  if (FPropertyList) {
    FEventList = kbo::MakeOwned<TkboPropertyList>(FDesigner);
    kboMoveEventRows(*FPropertyList, *FEventList);
  }
  FCurrentList = ActiveTab() == 0 ? FPropertyList.get() : FEventList.get();
  {
    const auto guard = FlagScope(FUpdatingObjectsBox);
    int entry = -1;
    // A single object is shown in the box and added if it is missing; with none or several, the
    // box shows no entry.
    if (objects.size() == 1) {
      entry = EntryOf(objects.first());
      if (entry < 0) entry = AddEntry(objects.first());
    }
    FObjectsCB->setCurrentIndex(entry);
  }
  Relayout();
  // Stays on the property that was current before, found by name. If Width was current and the new
  // selection has none, row 0 becomes current but Width is restored as the name to look for.
  int found = -1;
  for (int i = 0; i < Count() && found < 0; ++i)
    if (FRows[i].Item->Editor()->GetName() == FLastProp) found = i;
  // A property this selection lacks is still looked for in the next one.
  const QString remembered = FLastProp;
  SetItemIndex(found >= 0 ? found : 0);
  if (found < 0) FLastProp = remembered;
}

void TkboObjectInspector::UpdateProperties() { SetSelectedObjects(FSelectedObjects); }

// Fills the box and then selects everything in it; SetObjects comes first so that a single object
// finds its entry.
void TkboObjectInspector::Inspect(const QList<TObject*>& objects) {
  FInspected = objects;
  SetObjects(FInspected);
  SetSelectedObjects(FInspected);
}

// True when the selection has shrunk since the rows were built. The rows may then belong to freed
// objects, so Count answers 0 and Row null until they are rebuilt. The rebuild waits for the event
// loop, because this is asked in the middle of painting and other reading.
bool TkboObjectInspector::RowsOfFreed() const {
  if (FSelectedObjects.size() == FShown) return false;
  // One rebuild is enough however often the question is asked before the timer fires.
  if (!FFreedRebuild) {
    FFreedRebuild = true;
    QTimer::singleShot(0, this, [this] {
      auto* self = const_cast<TkboObjectInspector*>(this);
      self->FFreedRebuild = false;
      // Checked again, since a new selection may have rebuilt the rows in the meantime.
      if (!FEditorRunning && RowsOfFreed()) self->UpdateProperties();
    });
  }
  return true;
}

int TkboObjectInspector::Count() const { return RowsOfFreed() ? 0 : int(FRows.size()); }

void TkboObjectInspector::DropRows() {
  // The open list refers to a property editor that is about to go.
  if (FValueList) FValueList->close();
  // clear() is an edit of its own: only after it is the text untyped again,
  // before hide() takes the focus and the focus-out commits.
  FEdit->clear();
  FEdit->setModified(false);
  FEdit->hide();
  FEdit->EditBtn()->hide();
  FEdit->ComboBtn()->hide();
  FGrid->HideHint();
  // The rows hold plain pointers to items of the two lists, so they and the current index go
  // before the lists do.
  FRows.clear();
  FItemIndex = -1;
  FCurrentList = nullptr;
  FEventList.reset();
  FPropertyList.reset();
  FGrid->setMinimumHeight(0);
  FGrid->update();
  kboNotifyInspectorRows(*this);
}

void TkboObjectInspector::Lock() {
  // The report is about to be replaced: its objects go, and with them
  // anything typed for them.
  FLocked = true;
  // Runs with FLocked already set, so a focus-out caused by hiding the edit commits nothing.
  DropRows();
  FSelectedObjects.clear();
  FShown = 0;
  FInspected.clear();
  const auto guard = FlagScope(FUpdatingObjectsBox);
  FObjectsCB->clear();
  FPropL->clear();
  FDescrL->clear();
}

void TkboObjectInspector::ObjectsBoxChanged(int index) {
  if (FUpdatingObjectsBox || FLocked) return;
  TObject* obj = index >= 0 ? EntryObject(*FObjectsCB, index) : nullptr;
  // The designer's selection is brought into line first. An object that is no TkboComponent is
  // shown here but leaves that selection empty, as does an entry whose object was freed.
  FDesigner->SelectedObjects().clear();
  if (auto* c = kbo::As<TkboComponent>(obj)) FDesigner->SelectedObjects().append(c);
  SetSelectedObjects(obj ? QList<TObject*>{obj} : QList<TObject*>{});
  FEdit->setFocus();
  // Told last, when the designer's selection and the inspector's rows both follow the new choice.
  if (OnSelectionChanged) OnSelectionChanged(nullptr);
}

// A tab bar without a current tab answers -1, which counts as the first tab.
int TkboObjectInspector::ActiveTab() const { return std::max(FTabs->currentIndex(), 0); }

void TkboObjectInspector::SetActiveTab(int index) { FTabs->setCurrentIndex(index); }

void TkboObjectInspector::TabChanged(int index) {
  // A prepared page has no events to edit.
  if (FDesigner->IsPreviewDesigner() && index != 0) {
    // This comes back into TabChanged with index 0, which does the switching, so the outer call
    // just returns.
    FTabs->setCurrentIndex(0);
    return;
  }
  // Must come before FCurrentList changes, because the commit writes to the current row of the
  // list still shown.
  CommitEdit();
  if (FLocked) return;
  FCurrentList = index == 0 ? FPropertyList.get() : FEventList.get();
  // The old index belongs to the other list, and Relayout would put the edit on that row.
  FItemIndex = -1;
  Relayout();
  // Leaves no row current and clears the hint texts. FLastProp keeps its name for the next
  // selection.
  SetItemIndex(-1);
}

// ---- Rows

const TkboInspectorRow* TkboObjectInspector::Row(int index) const {
  // The pointer leads into FRows and holds until the rows are rebuilt; look the row up again after
  // anything that can commit or relayout.
  return index >= 0 && index < Count() ? &FRows[index] : nullptr;
}

// Leaves FItemIndex alone, so the caller must see to it that the index still fits. 40 rows of 17
// pixels give the grid a minimum height of 680.
void TkboObjectInspector::Relayout() {
  FRows = kboVisibleRows(FCurrentList);
  FGrid->setMinimumHeight(Count() * FRowHeight);
  UpdateEditor();
  kboNotifyInspectorRows(*this);
}

void TkboObjectInspector::SetItemIndex(int index) {
  FPropL->clear();
  FDescrL->clear();
  // Too large an index becomes the last row: Page Down from row 35 by 10 asks for 45 and gets 39
  // of 40 rows. A negative one means no row.
  index = std::min(index, Count() - 1);
  if (index < 0) index = -1;
  if (Count() == 0) {
    FItemIndex = -1;
    UpdateEditor();
    return;
  }
  // Must come before FItemIndex moves, or the typed text would be written to the new row.
  CommitEdit();
  // The commit may have rebuilt the rows.
  FItemIndex = std::min(index, Count() - 1);
  if (const TkboInspectorRow* row = Row(FItemIndex)) {
    FLastProp = row->Item->Editor()->GetName();
    ShowHint();
  }
  UpdateEditor();
  kboNotifyInspectorFocus(*this);
}

void TkboObjectInspector::ShowHint() {
  const TkboPropertyEditor& editor = *Row(FItemIndex)->Item->Editor();
  FPropL->setText(editor.GetName());
  FDescrL->setText(HintText(editor));
}

// The rows below shift but the toggled row keeps its index, so a current row that is toggled stays
// current. The state is kept in the item and outlives Relayout.
void TkboObjectInspector::ToggleExpanded(int index) {
  const TkboInspectorRow* row = Row(index);
  if (!row || !row->Item->SubProperty()) return;
  row->Item->Expanded = !row->Item->Expanded;
  Relayout();
}

// ---- Writing

template <typename F>
bool TkboObjectInspector::RunEditor(F&& write) {
  bool changed = false;
  {
    // SetSelectedObjects sees this flag and postpones its rebuild.
    const auto guard = FlagScope(FEditorRunning);
    changed = write();
  }
  if (FRebuildPending) {
    // Cleared before the call: in a nested run SetSelectedObjects sets it again, and the outer run
    // does the rebuild. After it, rows and editors taken earlier may be gone.
    FRebuildPending = false;
    SetSelectedObjects(FSelectedObjects);
  }
  return changed;
}

void TkboObjectInspector::CommitEdit() {
  if (FLocked || FItemIndex < 0 || !FEdit->isModified() || RowsOfFreed()) return;
  // Cleared first because SetValue can lead back here through a rebuild and would write the text a
  // second time.
  FEdit->setModified(false);
  SetValue(FItemIndex, FEdit->text());
}

void TkboObjectInspector::SetValue(int index, const QString& text) {
  const TkboInspectorRow* row = Row(index);
  if (!row || FLocked) return;
  TkboPropertyEditor* editor = row->Item->Editor();
  QString refused;
  RunEditor([&] {
    try {
      editor->SetValue(text);
    } catch (const Exception& e) {
      refused = e.Message();
      FEdit->setText(editor->GetValue());
      FEdit->setModified(false);
      FEdit->SelectValue();
    }
    return refused.isNull();
  });
  // The message waits until the run is over, and a refused value is not reported as a
  // modification.
  if (!refused.isNull()) {
    kboErrorMsg(refused);
    return;
  }
  DoModify();
  FGrid->update();
  kboNotifyInspectorRows(*this);
}

void TkboObjectInspector::DoModify() {
  if (FSelectedObjects.size() == 1 && kbo::As<TComponent>(FSelectedObjects.first())) {
    // The name may just have changed.
    TObject* obj = FSelectedObjects.first();
    const int entry = EntryOf(obj);
    if (entry >= 0) {
      const auto guard = FlagScope(FUpdatingObjectsBox);
      // Taken out and added again, so that the entry gets the new name and its sorted place.
      FObjectsCB->removeItem(entry);
      FObjectsCB->setCurrentIndex(AddEntry(obj));
    }
  }
  if (OnModify) OnModify(nullptr);
}

void TkboObjectInspector::ToggleBoolean(int index) {
  const TkboInspectorRow* row = Row(index);
  if (!row || FLocked) return;
  TkboPropertyEditor* editor = row->Item->Editor();
  RunEditor([editor] { return editor->Edit(); });
  DoModify();
  // The toggled row may be the current one, whose edit still shows the old value.
  UpdateEditor();
}

void TkboObjectInspector::EditBtnClick() {
  const TkboInspectorRow* row = Row(FItemIndex);
  if (!row || FLocked) return;
  TkboPropertyEditor* editor = row->Item->Editor();
  // When Edit answers false, nothing is read again and no modification is reported.
  if (!RunEditor([editor] { return editor->Edit(); })) return;
  SetItemIndex(FItemIndex);
  DoModify();
}

void TkboObjectInspector::ComboBtnClick(bool popupJustClosed) {
  // The press that closed the list must not open it again.
  if (popupJustClosed || FValueList) {
    if (FValueList) FValueList->close();
    FEdit->setFocus();
    return;
  }
  const TkboInspectorRow* row = Row(FItemIndex);
  if (!row || FLocked) return;
  // Null when the editor offers no values; the next click then tries again.
  FValueList = kboShowValueList(*this, *row->Item->Editor(), FEdit->text());
}

void TkboObjectInspector::ChooseFromList(const QString& text) {
  // Closed before the write, which may drop the rows and with them the editor that draws the list.
  if (FValueList) FValueList->close();
  FEdit->setText(text);
  FEdit->setFocus();
  FEdit->SelectValue();
  // The write below carries the text itself, so a later commit must not find it as typed.
  FEdit->setModified(false);
  SetValue(FItemIndex, text);
}

QWidget* TkboObjectInspector::ValueList() const { return FValueList.data(); }

// ---- Layout

void TkboObjectInspector::UpdateEditor() {
  // The grid's resizeEvent calls this too; a call that arrives while another is at work is
  // dropped.
  if (FLocked || FPositioningEditor) return;
  QToolButton* editBtn = FEdit->EditBtn();
  QToolButton* comboBtn = FEdit->ComboBtn();
  const TkboInspectorRow* row = Row(FItemIndex);
  if (!row) {
    editBtn->hide();
    comboBtn->hide();
    FEdit->hide();
    FGrid->update();
    return;
  }
  const auto guard = FlagScope(FPositioningEditor);
  const TkboPropertyEditor& editor = *row->Item->Editor();
  const TkboPropertyAttributes attrs = editor.GetAttributes();
  const int y = FItemIndex * FRowHeight + 1;
  // In a grid 300 wide with the border at 150 the edit gets 148 pixels, or 133 beside one button.
  int w = FGrid->width() - FSplitterPos - 2;
  for (auto [button, shown] :
       {std::pair{editBtn, attrs.Contains(paDialog)}, std::pair{comboBtn, attrs.Contains(paValueList)}}) {
    button->setVisible(shown);
    if (!shown) continue;
    button->setGeometry(FGrid->width() - kButtonWidth, y - 1, kButtonWidth, FRowHeight - 1);
    w -= kButtonWidth;
  }
  // Both buttons have the same place, so on a row with both the list button lies on top.
  comboBtn->raise();
  FEdit->setReadOnly(attrs.Contains(paReadOnly));
  FEdit->setText(editor.GetValue());
  FEdit->setModified(false);
  FEdit->setGeometry(FSplitterPos + 2, y, std::max(w, 0), FRowHeight - 2);
  FEdit->SelectValue();
  FEdit->show();
  QScrollBar* bar = FBox->verticalScrollBar();
  const int client = FBox->viewport()->height();
  // Scrolls just far enough to show the row. At height 17, row 12 has y = 205; in a view of 170
  // pixels scrolled to 0 it ends at 222, so the bar moves to 52. A row above the view is brought
  // to its top edge.
  if (y + FRowHeight > bar->value() + client) bar->setValue(y - client + FRowHeight);
  if (bar->value() > y) bar->setValue(y - 1);
  FGrid->update();
}

// Measures the properties of all registered component classes rather than the rows shown, so the
// result does not change with the selection.
int TkboObjectInspector::NamesWidth() const {
  const QFontMetrics metrics(font());
  int widest = 0;
  for (const kbo::ClassInfo* cls : kbo::RegisteredClasses()) {
    if (!cls->InheritsFrom(TkboComponent::StaticClassInfo())) continue;
    for (const kbo::PropPtr& prop : cls->Properties())
      widest = std::max(widest, metrics.horizontalAdvance(prop->Name));
  }
  // The expand box's room on the left, a small gap before the border.
  constexpr int nameLeft = 13, gap = 6;
  return widest + nameLeft + gap;
}

int TkboObjectInspector::ValuesWidth() const {
  // The value starts 2 pixels right of the border, the edit's text 2 more,
  // and a small gap before the button.
  constexpr int left = 4, gap = 4;
  return left + QFontMetrics(font()).horizontalAdvance(kboGet("prNotAssigned")) + gap + kButtonWidth;
}

// The width the grid cannot use: the frame on both sides and the scroll bar, counted even while it
// is hidden.
int TkboObjectInspector::Chrome() const {
  return 2 * FBox->frameWidth() + FBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FBox);
}

int TkboObjectInspector::DefaultSplitPos(int width) const {
  const int grid = std::max(width - Chrome(), 0);
  // Names get what they need, but no more than the larger of half the grid and what the values
  // leave. In a grid of 300 with values needing 100, the limit is 200: names of 180 put the border
  // at 180, names of 260 at 200.
  return std::min(NamesWidth(), std::max(grid / 2, grid - ValuesWidth()));
}

// At this width DefaultSplitPos has room for both columns and returns NamesWidth.
int TkboObjectInspector::DefaultWidth() const { return NamesWidth() + ValuesWidth() + Chrome(); }

void TkboObjectInspector::SetSplitPos(int value) {
  // Zero also stands for a border not yet placed; the grid then picks the starting position.
  FSplitterPos = std::max(value, 0);
  UpdateEditor();
  FGrid->update();
}

int TkboObjectInspector::Split1Pos() const {
  const QList<int> sizes = FSplitter->sizes();
  // Before the splitter is laid out its sizes can be 0, and the height last asked for is the
  // answer.
  return sizes.size() == 2 && sizes[1] > 0 ? sizes[1] : FSplit1Pos;
}

void TkboObjectInspector::SetSplit1Pos(int value) {
  FSplit1Pos = std::max(value, 0);
  // Leaves at least one row above the hint panel, also while the splitter has no real height: at
  // 30 pixels, with 100 asked for and rows of 17, the sizes are 17 and 100.
  const int total = std::max(FSplitter->height(), FSplit1Pos + FRowHeight);
  FSplitter->setSizes({total - FSplit1Pos, FSplit1Pos});
}

// Colours the objects box and the grid, which reads the colour through Color() as it paints.
void TkboObjectInspector::SetColor(TColor color) {
  FColor = color;
  QPalette palette = FObjectsCB->palette();
  palette.setColor(QPalette::Base, ToQColor(color));
  FObjectsCB->setPalette(palette);
  FGrid->update();
}

QColor TkboObjectInspector::Color() const { return ToQColor(FColor); }

// ---- Window

void TkboObjectInspector::closeEvent(QCloseEvent* e) {
  kboGuarded([&] { CommitEdit(); });
  TkboCustomInspector::closeEvent(e);
}

// The designer's shortcuts work while the inspector has the focus; the
// edit keeps its own keys.
void TkboObjectInspector::keyPressEvent(QKeyEvent* e) {
  if (FEdit->hasFocus()) {
    TkboCustomInspector::keyPressEvent(e);
    return;
  }
  // sendEvent returns after the designer has handled the key, so a copy on the stack lives long
  // enough.
  QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
  QCoreApplication::sendEvent(FDesigner, &copy);
  // Stops the key here, so that it does not travel up to a parent after the designer has had it.
  e->accept();
}

void kboRegisterObjectInspector() {
  // Done before the designer can ask for an inspector, so the grid's accessibility factory is in
  // place when the first grid is made.
  kboInstallInspectorAccessibility();
  kboToolFactories().Inspector = [](TkboCustomDesigner* designer) -> TkboCustomInspector* {
    return TkboObjectInspector::Create(designer);
  };
}
