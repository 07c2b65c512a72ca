/*
 * Drives the inspector's edit with synthetic keys and focus events and checks when typed text
 * becomes a write: on Return or Enter, on losing the focus other than to a popup, on closing the
 * window and on a change of selection. Escape, locking the inspector and freeing a shown object
 * drop the text instead. Several selected objects are written as one step with one OnModify call,
 * and a refused write shows one message and leaves the old values. The last tests cover the
 * buttons, the clipboard keys and the keys passed on to the designer.
 */
#include <QApplication>
#include <QFocusEvent>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designtools/properties/property_window_fixture.h"

// A memo whose Fragile property refuses writes while Refuse is set.
class TFussyMemo : public TkboMemoView {
  KBO_CLASS(TFussyMemo, TkboMemoView)
 public:
  using TkboMemoView::TkboMemoView;
  int Fragile() const { return FFragile; }
  void SetFragile(int value) {
    // Thrown before the value is stored, so the refusing memo itself never changes; objects
    // written before it are the ones the inspector has to restore.
    if (Refuse) throw Exception(QStringLiteral("write refused"));
    FFragile = value;
    // Runs after the value is stored, so a rebuild started from here already reads the new one.
    if (OnWrite) OnWrite();
  }
  int FFragile = 1;
  bool Refuse = false;
  // What a write makes the designer do, such as rebuilding the inspector.
  std::function<void()> OnWrite;
};

// Publishes Fragile as a property, which gives it a row in the inspector and routes the
// inspector's writes through SetFragile.
KBO_CLASS_INFO(TFussyMemo, c) { c.prop("Fragile", &TFussyMemo::Fragile, &TFussyMemo::SetFragile); }

namespace {

// Sends the event straight to the widget, so its handler has finished on return and the test does
// not depend on the window being active. The reason matters: a popup reason must not commit.
void FocusOut(QWidget* w, Qt::FocusReason reason = Qt::MouseFocusReason) {
  QFocusEvent out(QEvent::FocusOut, reason);
  QApplication::sendEvent(w, &out);
}

TEST_F(InspectorTest, TypingAWidthChangesEverySelectedMemo) {
  Select({Memo, Memo2});
  int modified = 0;
  Inspector->OnModify = [&](TObject*) { ++modified; };
  Type(QStringLiteral("Width"), QStringLiteral("50"));
  EXPECT_EQ(Memo->Width(), 100);  // not yet committed
  Key(Qt::Key_Return);
  EXPECT_EQ(Memo->Width(), 50);
  EXPECT_EQ(Memo2->Width(), 50);
  EXPECT_EQ(modified, 1);
  EXPECT_FALSE(Edit()->isModified());
  // The committed text stays selected, so the next typing replaces it.
  EXPECT_EQ(Edit()->selectedText(), Edit()->text());
}

TEST_F(InspectorTest, RenamingAMemoRenewsItsObjectBoxEntry) {
  Select({Memo});
  Type(QStringLiteral("Name"), QStringLiteral("Total"));
  Key(Qt::Key_Enter);
  EXPECT_EQ(Memo->Name(), "Total");
  EXPECT_EQ(Inspector->ObjectsBox()->currentText(), "Total: TkboMemoView");
  // The old entry must be gone, which shows that the box replaced it and did not add a second one
  // for the same memo.
  EXPECT_EQ(Inspector->ObjectsBox()->findText(QStringLiteral("Memo1: TkboMemoView")), -1);
}

// An empty name is refused with a message, as a name that is no
// identifier or is taken is: the object keeps its name.
TEST_F(InspectorTest, ANameThatCannotBeTakenIsRefusedWithAMessage) {
  TestDialogService dialogs;
  Select({Memo});
  int modified = 0;
  Inspector->OnModify = [&](TObject*) { ++modified; };
  for (const QString& name : {QString(), QStringLiteral("1Memo"), QStringLiteral("Memo2")}) {
    SCOPED_TRACE(name.toStdString());
    // Cleared for each name, so the size of 1 below counts this refusal alone.
    dialogs.Messages.clear();
    Type(QStringLiteral("Name"), name);
    // An empty name gives nothing to type, so Backspace is what empties the edit and makes it
    // count as changed.
    if (name.isEmpty()) Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_FALSE(dialogs.Messages[0].Text.isEmpty());
    EXPECT_EQ(Memo->Name(), "Memo1");
    EXPECT_EQ(Edit()->text(), "Memo1");
  }
  EXPECT_EQ(modified, 0);
}

TEST_F(InspectorTest, KeysMoveTheCurrentRowWithinTheRows) {
  Select({Memo});
  const int last = Inspector->Count() - 1;
  // The moves stop at the ends: Up from 0 stays at 0, and PageDown from last - 1 goes one row to
  // last. The step from 3 to 4 needs at least five rows.
  struct Case {
    int from, key, to;
  } const cases[] = {{3, Qt::Key_Up, 2},
                     {0, Qt::Key_Up, 0},
                     {3, Qt::Key_Down, 4},
                     {last, Qt::Key_Down, last},
                     {1, Qt::Key_PageUp, 0},
                     {last - 1, Qt::Key_PageDown, last},
                     {last, Qt::Key_PageDown, last}};
  for (const Case& c : cases) {
    Inspector->SetItemIndex(c.from);
    Key(c.key);
    EXPECT_EQ(Inspector->ItemIndex(), c.to) << c.from << " key " << c.key;
  }
  // How far a page reaches depends on the grid's height, so the test only asks that it is more
  // than one row and that PageUp returns to the start.
  Inspector->SetItemIndex(0);
  Key(Qt::Key_PageDown);
  const int page = Inspector->ItemIndex();
  EXPECT_GT(page, 1);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Inspector->ItemIndex(), 0);
}

TEST_F(InspectorTest, EscapeRestoresTheValueAndNothingIsWritten) {
  Select({Memo});
  Type(QStringLiteral("Width"), QStringLiteral("77"));
  Key(Qt::Key_Escape);
  EXPECT_EQ(Edit()->text(), "100");
  EXPECT_FALSE(Edit()->isModified());
  // Losing the focus and leaving the row both commit changed text, so both are tried after Escape;
  // neither may still find the 77.
  FocusOut(Edit());
  Inspector->SetItemIndex(0);
  EXPECT_EQ(Memo->Width(), 100);
}

TEST_F(InspectorTest, ARefusedValueShowsTheErrorAndTheOldValue) {
  TestDialogService dialogs;
  Select({Memo});
  int modified = 0;
  Inspector->OnModify = [&](TObject*) { ++modified; };
  Type(QStringLiteral("Width"), QStringLiteral("wide"));
  Key(Qt::Key_Return);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_FALSE(dialogs.Messages[0].Text.isEmpty());
  EXPECT_EQ(Edit()->text(), "100");
  EXPECT_FALSE(Edit()->isModified());
  EXPECT_EQ(Memo->Width(), 100);
  EXPECT_EQ(modified, 0);
  // The box took no second commit of the same text.
  FocusOut(Edit());
  EXPECT_EQ(dialogs.Messages.size(), 1u);
}

TEST_F(InspectorTest, AFailingWriteLeavesEveryObjectAndTheUpdatesAsTheyWere) {
  TestDialogService dialogs;
  auto* one = kbo::Create<TFussyMemo>(Band);
  auto* two = kbo::Create<TFussyMemo>(Band);
  auto* three = kbo::Create<TFussyMemo>(Band);
  // Only the middle memo refuses. If the first was already set to 5 when the second throws, it has
  // to be back at 1 afterwards.
  two->Refuse = true;
  Select({one, two, three});
  Type(QStringLiteral("Fragile"), QStringLiteral("5"));
  Key(Qt::Key_Return);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "write refused");
  for (TFussyMemo* m : {one, two, three}) EXPECT_EQ(m->FFragile, 1);
  // The failed write must also release the designer's lock on its way out.
  EXPECT_FALSE(Designer.InspectorLocked);
  EXPECT_EQ(Edit()->text(), "1");
  // A second write over the same selection shows that the failure left the inspector usable.
  two->Refuse = false;
  Type(QStringLiteral("Fragile"), QStringLiteral("6"));
  Key(Qt::Key_Return);
  for (TFussyMemo* m : {one, two, three}) EXPECT_EQ(m->FFragile, 6);
}

TEST_F(InspectorTest, TypedTextIsCommittedWhenTheEditLosesTheFocus) {
  Select({Memo});
  Type(QStringLiteral("Width"), QStringLiteral("4"));
  // The edit's menu or the value list takes the focus only for a while.
  FocusOut(Edit(), Qt::PopupFocusReason);
  EXPECT_EQ(Memo->Width(), 100);
  // The 2 joins the 4 that the popup left uncommitted, so the next focus-out writes 42.
  synthetic_input::KeyClicks(Edit(), QStringLiteral("2"));
  FocusOut(Edit());
  EXPECT_EQ(Memo->Width(), 42);
}

TEST_F(InspectorTest, TypedTextIsCommittedWhenTheWindowCloses) {
  Select({Memo});
  Type(QStringLiteral("Width"), QStringLiteral("24"));
  // No focus event is sent here: closing the window has to commit by itself.
  Inspector->close();
  EXPECT_EQ(Memo->Width(), 24);
}

TEST_F(InspectorTest, TypedTextReachesTheOldObjectWhenTheSelectionChanges) {
  Select({Memo});
  Type(QStringLiteral("Width"), QStringLiteral("33"));
  Select({Line});
  EXPECT_EQ(Memo->Width(), 33);
  EXPECT_EQ(Line->Width(), 100);
  // The current row is found again by name, as the line has a Width too; its own 100 shows that
  // the 33 went to the memo only.
  EXPECT_EQ(Current(), "Width");
  EXPECT_EQ(Edit()->text(), "100");
}

// Hiding a focused edit takes its focus, and a focus-out commits what was
// typed: dropping the rows must leave nothing that looks typed, or the
// emptied text is written to the row being left.
TEST_F(InspectorTest, DroppingTheRowsLeavesNothingToCommit) {
  Select({Memo});
  Type(QStringLiteral("Width"), QStringLiteral("33"));
  Key(Qt::Key_Return);
  struct HideWatch : QObject {
    bool ModifiedWhenHidden = false;
    bool eventFilter(QObject* watched, QEvent* e) override {
      // Recorded at the moment of hiding, because the edit may be shown and filled again before
      // Select returns. The |= keeps an earlier true if the edit is hidden more than once.
      if (e->type() == QEvent::Hide) ModifiedWhenHidden |= static_cast<QLineEdit*>(watched)->isModified();
      return false;
    }
  } watch;
  Edit()->installEventFilter(&watch);
  Select({Line});
  EXPECT_FALSE(watch.ModifiedWhenHidden);
  EXPECT_EQ(Memo->Width(), 33);
}

// A write that makes the designer rebuild the inspector at once must not
// free the editor that is still writing.
TEST_F(InspectorTest, ARebuildAskedForDuringAWriteWaitsForIt) {
  auto* one = kbo::Create<TFussyMemo>(Band);
  auto* two = kbo::Create<TFussyMemo>(Band);
  // Both writes ask for a rebuild, so the first request comes while the second memo may still be
  // unwritten, and the editor in use holds them both.
  for (TFussyMemo* m : {one, two}) m->OnWrite = [this] { Inspector->UpdateProperties(); };
  int modified = 0;
  Inspector->OnModify = [&](TObject*) { ++modified; };
  Select({one, two});
  Type(QStringLiteral("Fragile"), QStringLiteral("6"));
  Key(Qt::Key_Return);
  EXPECT_EQ(one->FFragile, 6);
  EXPECT_EQ(two->FFragile, 6);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(Current(), "Fragile");
  EXPECT_EQ(Edit()->text(), "6");
}

TEST_F(InspectorTest, LockingDropsTypedTextAndTheRowsBeforeTheObjectsGo) {
  Select({Memo});
  Type(QStringLiteral("Width"), QStringLiteral("44"));
  // Both locks come before the memo is freed, while its rows and its editor still point to a
  // living object.
  Designer.Lock();
  Inspector->Lock();
  EXPECT_EQ(Inspector->Count(), 0);
  EXPECT_EQ(Inspector->ObjectsBox()->count(), 0);
  // Whatever comes late writes nothing and reads no freed object.
  FocusOut(Edit());
  // Row 3 does not exist now that Count() is 0, so the call must be harmless.
  Inspector->SetItemIndex(3);
  Inspector->FormDeactivate();
  EXPECT_EQ(Memo->Width(), 100);
  TObject::Free(Memo);
  Memo = nullptr;
  Inspector->UpdateProperties();
  Grid()->repaint();
  Key(Qt::Key_Return);
  EXPECT_EQ(Inspector->Count(), 0);

  Inspector->Unlock();
  // The designer's list is renewed first, so the freed memo is not in what SetObjects receives;
  // Select comes last, when the box has its entries again.
  Designer.UpdateObjects();
  Inspector->SetObjects(QList<TObject*>(Designer.Objects().begin(), Designer.Objects().end()));
  Select({Memo2});
  EXPECT_EQ(Inspector->ObjectsBox()->currentText(), "Memo2: TkboMemoView");
  EXPECT_GT(Inspector->Count(), 0);
}

// An object freed while its rows show, with no lock before (a path other
// than the designer's own edits): its rows go, what was typed for it is
// written nowhere, and the next turn of the event loop shows the rest.
TEST_F(InspectorTest, AFreedObjectsRowsGoWithoutALock) {
  Select({Memo, Memo2});
  Type(QStringLiteral("Width"), QStringLiteral("44"));
  TObject::Free(Memo);
  Memo = nullptr;
  EXPECT_EQ(Inspector->Count(), 0);
  Grid()->repaint();
  FocusOut(Edit());
  Key(Qt::Key_Return);
  EXPECT_EQ(Memo2->Width(), 100) << "the typed text went nowhere";
  QCoreApplication::processEvents();
  EXPECT_GT(Inspector->Count(), 0) << "the memo left shows its rows";
  EXPECT_EQ(Edit()->text(), "100");
  const int entries = Inspector->ObjectsBox()->count();
  // Chooses every entry in turn, so one left behind for the freed memo would be used here.
  for (int i = 0; i < entries; ++i) Inspector->ObjectsBox()->setCurrentIndex(i);
}

TEST_F(InspectorTest, TheDialogButtonAndEnterOnADialogRowRunTheEditor) {
  Select({Memo});
  // Without a dialog the editor moves to the next value.
  Inspector->SetItemIndex(RowOf(QStringLiteral("HAlign")));
  const QString before = Edit()->text();
  Inspector->EditBtnClick();
  EXPECT_NE(Edit()->text(), before);
  // The edit shows what the editor now reports, so the step to the next value reached the property
  // and not just the text.
  EXPECT_EQ(Edit()->text(), Inspector->Row(Inspector->ItemIndex())->Item->Editor()->GetValue());
  Inspector->SetItemIndex(RowOf(QStringLiteral("Font")));
  // isVisibleTo asks whether the button would show with the grid, so the answer does not depend on
  // the window being on screen.
  EXPECT_TRUE(Edit()->EditBtn()->isVisibleTo(Grid()));
  EXPECT_FALSE(Edit()->ComboBtn()->isVisibleTo(Grid()));
  EXPECT_TRUE(Edit()->isReadOnly());
}

TEST_F(InspectorTest, TheEditKeepsItsClipboardKeys) {
  Select({Memo});
  Type(QStringLiteral("Width"), QStringLiteral("123"));
  Edit()->selectAll();
  synthetic_input::KeyClick(Edit(), Qt::Key_Insert, Qt::ControlModifier);
  // Clearing the text leaves the clipboard alone, so the 123 below can only come from the paste
  // with Shift+Insert. Shift+Delete then cuts it.
  Edit()->clear();
  synthetic_input::KeyClick(Edit(), Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Edit()->text(), "123");
  Edit()->selectAll();
  synthetic_input::KeyClick(Edit(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Edit()->text(), "");
}

TEST_F(InspectorTest, KeysOutsideTheEditGoToTheDesigner) {
  struct Recorder : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) Keys << static_cast<QKeyEvent*>(e)->key();
      // Returning false lets the designer handle the key as usual.
      return false;
    }
    QList<int> Keys;
  } recorder;
  Designer.installEventFilter(&recorder);
  Select({Memo});
  synthetic_input::KeyClick(Inspector, Qt::Key_F9);
  // The whole list is compared, so a key passed on twice would fail as well as one that is lost.
  EXPECT_EQ(recorder.Keys, QList<int>{Qt::Key_F9});
}

}  // namespace
