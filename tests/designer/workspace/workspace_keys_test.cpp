// The workspace keyboard on the model: stepping through objects, moving,
// resizing and butting the selection, and one announcement per release.
#include <gtest/gtest.h>

#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/ui/kboVirtualKeys.h"
#include "tests/designer/workspace/workspace_window.h"
#include "tests/exception_message.h"

namespace {

// Calls KeyDown and KeyUp on the workspace model without a widget and checks the selection, the
// bounds and the number of announcements. Plain arrows and Tab change the selection; with Ctrl,
// Shift or Alt the arrows change the selected object. Bounds change while the key goes down, but
// OnModify waits for the release, so a test that counts modifications has to send both. Objects
// added by a test must also be listed in the designer before the keys can find them.
const TShiftState None{}, Ctrl{ssCtrl}, Shift{ssShift}, Alt{ssAlt}, CtrlShift{ssCtrl, ssShift};

struct KeysFixture : ::testing::Test {
  KeysFixture() {
    w.Model().OnModify = [this] { ++Modifications; };
    w.Model().OnEdit = [this] { ++Edits; };
  }
  // The release is part of the stroke: without it a move would change the object but not be
  // counted.
  void Press(int key, TShiftState shift = None) {
    w.Model().KeyDown(key, shift);
    w.Model().KeyUp(key, shift);
  }
  QList<TkboComponent*> Selected() { return w.Designer.SelectedObjects(); }
  // Left and Top count from the parent, so the memo's Top here is not its AbsTop on the page.
  static TkboBounds BoundsOf(const TkboComponent* c) {
    return {c->Left(), c->Top(), c->Width(), c->Height()};
  }
  // A report object added after the window was made, listed as the designer lists it.
  template <class T>
  T* Add(TkboComponent* parent, const char* name, double left, double top, double width, double height) {
    T* obj = AddObject<T>(parent, name, left, top, width, height);
    // Held as a copy and put back after UpdateObjects, so that adding an object does not disturb
    // the selection a test has set up.
    const QList<TkboComponent*> selected = Selected();
    w.Designer.UpdateObjects();
    w.Designer.SelectedObjects() = selected;
    return obj;
  }

  WorkspaceWindow w;
  int Modifications = 0, Edits = 0;
};

TEST_F(KeysFixture, WithOnlyThePageSelectedOnlyEnterActs) {
  struct Case {
    int Key;
    TShiftState Shift;
  };
  // The loop checks the selection after every key, and the bounds after it show that none of the
  // keys reached the memo or the shape either.
  const Case cases[] = {{VK_RIGHT, None}, {VK_DOWN, None}, {VK_TAB, None},       {VK_RIGHT, Ctrl},
                        {VK_LEFT, Shift}, {VK_RIGHT, Alt}, {VK_DOWN, CtrlShift}, {VK_DELETE, None}};
  for (const Case& c : cases) {
    Press(c.Key, c.Shift);
    EXPECT_EQ(Selected(), QList<TkboComponent*>{w.Designer.ReportPage()}) << c.Key;
  }
  EXPECT_EQ(w.Memo->Left(), 10);
  EXPECT_EQ(w.Memo->Width(), 100);
  EXPECT_EQ(w.Shape->Left(), 200);
  EXPECT_EQ(Modifications, 0);
  EXPECT_EQ(Edits, 0);
  Press(VK_RETURN);
  EXPECT_EQ(Edits, 1);
}

TEST_F(KeysFixture, LockedWorkspaceIgnoresEveryKey) {
  w.Select({w.Memo});
  w.Model().Lock();
  for (const int key : {VK_RIGHT, VK_TAB, VK_RETURN, VK_DELETE}) Press(key, Ctrl);
  EXPECT_EQ(w.Memo->Left(), 10);
  EXPECT_EQ(Selected(), QList<TkboComponent*>{w.Memo});
  // Neither counter goes below zero, so a sum of 0 means that both are 0.
  EXPECT_EQ(Edits + Modifications, 0);
}

TEST_F(KeysFixture, ModifiedArrowsMoveAndResizeBySteps) {
  // Read once, before the grid type changes: the cases expect the same step on both grid types and
  // on both axes.
  const double step = w.Model().GridX();
  struct Case {
    const char* Name;
    int Key;
    TShiftState Shift;
    TkboGridType Grid;
    double Width;  // of the memo before the key
    TkboBounds Expected;
  };
  const Case cases[] = {
      {"Ctrl+Right moves a pixel", VK_RIGHT, Ctrl, gt1cm, 100, {11, 30, 100, 30}},
      {"Ctrl+Shift+Right moves a step", VK_RIGHT, CtrlShift, gt1cm, 100, {10 + step, 30, 100, 30}},
      {"Ctrl+Up on a character page moves a cell", VK_UP, Ctrl, gtChar, 100, {10, 30 - step, 100, 30}},
      {"Ctrl+Shift+Down on a character page moves a cell",
       VK_DOWN,
       CtrlShift,
       gtChar,
       100,
       {10, 30 + step, 100, 30}},
      {"Shift+Right widens a step", VK_RIGHT, Shift, gt1cm, 100, {10, 30, 100 + step, 30}},
      {"Shift+Up lowers a step", VK_UP, Shift, gt1cm, 100, {10, 30, 100, 30 - step}},
      {"Shift+Left keeps a width under a step", VK_LEFT, Shift, gt1cm, 2, {10, 30, 2, 30}},
  };
  for (const Case& c : cases) {
    w.Model().SetGridType(c.Grid);
    // Sets the memo back for each case, since the previous one moved or resized it.
    w.Memo->SetBounds(10, 30, c.Width, 30);
    w.Select({w.Memo});
    Modifications = 0;
    Press(c.Key, c.Shift);
    const TkboBounds b = BoundsOf(w.Memo);
    EXPECT_DOUBLE_EQ(b.Left, c.Expected.Left) << c.Name;
    EXPECT_DOUBLE_EQ(b.Top, c.Expected.Top) << c.Name;
    EXPECT_DOUBLE_EQ(b.Width, c.Expected.Width) << c.Name;
    EXPECT_DOUBLE_EQ(b.Height, c.Expected.Height) << c.Name;
    // Also holds for the last case, where a width of 2 is less than a step and stays: the release
    // announces the key without comparing bounds.
    EXPECT_EQ(Modifications, 1) << c.Name;
  }
}

TEST_F(KeysFixture, KeyMovesAreAnnouncedOncePerRelease) {
  TkboRect announced{};
  w.Model().OnNotifyPosition = [&](const TkboRect& r) { announced = r; };
  w.Select({w.Memo});
  for (int i = 0; i < 3; ++i) w.Model().KeyDown(VK_RIGHT, Ctrl);
  EXPECT_EQ(Modifications, 0);
  // The position follows each key press, 10 + 3 = 13, while the modification is held back until
  // the release.
  EXPECT_EQ(announced.Left, 13);
  w.Model().KeyUp(VK_RIGHT, Ctrl);
  EXPECT_EQ(Modifications, 1);
  EXPECT_EQ(w.Memo->Left(), 13);
}

TEST_F(KeysFixture, ObjectThatMayNotMoveStaysButTheChangeIsAnnounced) {
  w.Memo->SetIsDesigning(true);
  w.Memo->SetRestrictions(TkboRestrictions{rfDontMove});
  w.Select({w.Memo});
  Press(VK_RIGHT, Ctrl);
  EXPECT_EQ(w.Memo->Left(), 10);
  EXPECT_EQ(Modifications, 1);
}

TEST_F(KeysFixture, DeleteOnAnInheritedObjectReportsTheDeletionError) {
  w.Memo->SetInheritedFlag(true);
  w.Select({w.Memo});
  // KeyDown is called alone because the exception leaves it, so Press would not get as far as
  // KeyUp.
  EXPECT_EQ(MessageOf<Exception>([&] { w.Model().KeyDown(VK_DELETE, None); }),
            QStringLiteral("Could not delete Memo1, it was introduced in the ancestor report"));
  EXPECT_TRUE(w.Band->Objects().contains(w.Memo));
}

// Memo1 lies at (10, 50)-(110, 80) on the page, Shape1 at (200, 50)-(280, 90).
TEST_F(KeysFixture, ArrowsSelectTheNearestObjectInTheirDirection) {
  w.Select({w.Shape});
  Press(VK_RIGHT);
  EXPECT_EQ(Selected(), QList<TkboComponent*>{w.Shape}) << "nothing to the right";
  Press(VK_LEFT);
  EXPECT_EQ(Selected(), QList<TkboComponent*>{w.Memo});
  // As far as Shape1 and also in the beam: the earlier in Objects wins.
  Add<TkboMemoView>(w.Band, "Twin", 200, 50, 20, 10);
  // Add has kept the memo selected. Its right edge is at 110 and both candidates start at 200, so
  // the gap is 90 for each and the order in Objects decides.
  Press(VK_RIGHT);
  EXPECT_EQ(Selected(), QList<TkboComponent*>{w.Shape});
  EXPECT_EQ(Modifications, 0);
}

TEST_F(KeysFixture, ObjectAboveRightIsLeftToUp) {
  // Shape1 out of the way: below right, further down than across.
  w.Shape->SetTop(200);
  // 10 right of Memo1 and 40 above it.
  TkboMemoView* above = Add<TkboMemoView>(w.Designer.ReportPage(), "Above", 120, 0, 50, 10);
  ASSERT_DOUBLE_EQ(above->AbsTop() + above->Height(), 10);
  w.Select({w.Memo});
  // The larger distance picks the direction. The object is 10 across but 50 - 10 = 40 up, so it
  // belongs to Up, and Right finds nothing and keeps the selection.
  Press(VK_RIGHT);
  EXPECT_EQ(Selected(), QList<TkboComponent*>{w.Memo});
  Press(VK_UP);
  EXPECT_EQ(Selected(), QList<TkboComponent*>{above});
}

TEST_F(KeysFixture, TabStepsThroughTheBandAndWraps) {
  w.Select({w.Band});
  // After the last object Tab goes back to the first one and not to the band.
  const QList<TkboComponent*> expected[] = {{w.Memo}, {w.Shape}, {w.Memo}};
  for (const QList<TkboComponent*>& e : expected) {
    Press(VK_TAB);
    EXPECT_EQ(Selected(), e);
  }
}

TEST_F(KeysFixture, AltArrowButtsAgainstTheNeighbour) {
  w.Select({w.Memo});
  Press(VK_LEFT, Alt);  // nothing to the left
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 10);
  // With no neighbour nothing is announced, unlike a Ctrl move that a restriction holds back.
  EXPECT_EQ(Modifications, 0);
  Press(VK_RIGHT, Alt);
  // The shape starts at 200 and the memo is 100 wide, so their edges meet at 200.
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 100);
  EXPECT_EQ(Modifications, 1);
}

TEST_F(KeysFixture, FramedDotMatrixTextsKeepACellApart) {
  auto* left = Add<TkboDMPMemoView>(w.Band, "Left", 0, 0, 96, 17);
  auto* right = Add<TkboDMPMemoView>(w.Band, "Right", 192, 0, 96, 17);
  left->Frame()->SetTyp(TkboFrameTypes{ftRight});
  w.Select({left});
  Press(VK_RIGHT, Alt);
  // A frame on the facing side costs one cell of 9.6: 192 - 96 - 9.6 = 86.4. Without it the texts
  // would touch at 96.
  EXPECT_DOUBLE_EQ(left->Left(), 192 - 96 - 9.6);
  // Stacked, clear of the band's other objects.
  right->SetLeft(400);
  right->Frame()->SetTyp(TkboFrameTypes{ftBottom});
  left->SetBounds(400, 51, 96, 17);
  // Cleared so that the gap can come from the other text's bottom frame alone: the frame of either
  // neighbour is enough.
  left->Frame()->SetTyp({});
  Press(VK_UP, Alt);
  // The upper text ends at 17, and one cell of 17 is left free below it.
  EXPECT_DOUBLE_EQ(left->Top(), 17 + 17);
}

TEST_F(KeysFixture, AltDownOntoTheNextBandLandsRightAboveTheNeighbour) {
  auto* next = Add<TkboMasterData>(w.Designer.ReportPage(), "MasterData2", 0, 200, 718, 100);
  auto* below = Add<TkboMemoView>(next, "Below", 10, 40, 50, 20);
  w.Select({w.Memo});
  Press(VK_DOWN, Alt);
  // Compared on the page, since the two objects start out in different bands and their Top values
  // have different origins.
  EXPECT_DOUBLE_EQ(w.Memo->AbsTop() + w.Memo->Height(), below->AbsTop());
  // The neighbour's top is 200 + 40 = 240, and the memo is 30 high.
  EXPECT_DOUBLE_EQ(w.Memo->AbsTop(), 210);
}

}  // namespace
