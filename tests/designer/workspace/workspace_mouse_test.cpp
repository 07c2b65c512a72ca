// The workspace's mouse on the model, driven by plain events in client
// pixels: selecting, moving, sizing, scaling, band edges, the rubber band,
// inserting, and gestures whose release never comes.
#include <gtest/gtest.h>

#include <cmath>

#include "designer/workspace/kboWorkspaceHitTest.h"
#include "model/kboModelInit.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/designer/workspace/workspace_mouse.h"

// A view that gives its children to the rubber band.
class TTestContainer : public TkboView {
  KBO_CLASS(TTestContainer, TkboView)
 public:
  // The csContainer style is what makes the rubber band look at the children and pass over the
  // view itself.
  explicit TTestContainer(TComponent* owner) : TkboView(owner) { SetComponentStyle({csContainer}); }
};

KBO_CLASS_INFO(TTestContainer, c) {}

namespace {

using M = TkboDesignMode1;

// Memo (10, 50)-(110, 80) and Shape (200, 50)-(280, 90) on the band
// (0, 20)-(718, 120), in absolute units.
class WorkspaceMouse : public ::testing::Test {
 protected:
  WorkspaceMouse() : m(w.Model()), mouse(m) {
    m.OnModify = [this] { ++modifications; };
    m.OnInsert = [this] { ++insertions; };
    m.OnNotifyPosition = [this](const TkboRect& r) { positions << r; };
  }

  // The position is relative to the parent: a top of 30 in the band lies at 50 on the page, since
  // the band starts at 20. The mouse calls take page units, so a test has to add the parent's
  // offset.
  template <class T>
  T* Add(TkboComponent* parent, const char* name, double l, double t, double wd, double h) {
    T* obj = AddObject<T>(parent, name, l, t, wd, h);
    w.Designer.UpdateObjects();
    return obj;
  }
  kbo::WeakList<TkboComponent>& Selection() { return w.Designer.SelectedObjects(); }

  // Must stay declared before m and mouse: members are initialised in the order of declaration,
  // and both refer to the model inside this window.
  WorkspaceWindow w;
  TkboWorkspaceModel& m;
  MouseDriver mouse;
  int modifications = 0, insertions = 0;
  QList<TkboRect> positions;
};

TEST_F(WorkspaceMouse, DragsSnapToWholeGridStepsAndAltMovesExactly) {
  struct Case {
    double Scale, GridX;
    bool Alt;
    // The pixels round it first: at scale 2, 0.9 of a step from 60 lands on pixel 127, which is
    // 3.5 units away and still short of one step, so nothing moves.
    double Distance;  // in units
    double Moved;     // expected; < 0: the exact distance the pixels allow
  };
  const Case cases[] = {
      {1, Mm, false, 2.5 * Mm, 2 * Mm},
      {2, Mm, false, 2.5 * Mm, 2 * Mm},
      {1, Mm, true, 2.5 * Mm, -1},
      {2, Mm, true, 2.5 * Mm, -1},
      {2, Mm, false, 0.9 * Mm, 0},
      {2, Mm, false, 0, 0},
      // A grid step that is no length means no snapping.
      {2, 0, false, 2.5 * Mm, -1},
      {2, -1, false, 2.5 * Mm, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Scale << " " << c.GridX << " " << c.Alt << " " << c.Distance);
    WorkspaceWindow ww;
    TkboWorkspaceModel& wm = ww.Model();
    MouseDriver d(wm);
    int mods = 0;
    wm.OnModify = [&mods] { ++mods; };
    wm.SetScale(c.Scale);
    wm.SetGrid(c.GridX, c.GridX);
    // Alt held over a memo before the press would arm the inplace editor.
    d.Hover(60, 65);
    d.Press(60, 65);
    // Alt is set between the press and the move, so it switches the snapping off for a drag that
    // has already begun.
    d.Shift = c.Alt ? TShiftState{ssAlt} : TShiftState{};
    d.Move(60 + c.Distance, 65);
    d.Release(60 + c.Distance, 65);
    // Without snapping, the memo follows the pixels and not the requested distance, so the
    // expected value is the difference of the two units those pixels stand for.
    const double moved = c.Moved >= 0 ? c.Moved : d.Unit(60 + c.Distance) - d.Unit(60);
    EXPECT_EQ(ww.Designer.SelectedObjects(), QList<TkboComponent*>{ww.Memo});
    EXPECT_DOUBLE_EQ(ww.Memo->Left(), kboRound8(10 + moved));
    EXPECT_DOUBLE_EQ(ww.Memo->Top(), 30);
    // Guards the rows with a grid step of 0, where dividing by the step would leave no finite
    // position.
    EXPECT_TRUE(std::isfinite(ww.Memo->Left()));
    // One announcement per gesture, none for a click.
    EXPECT_EQ(mods, moved != 0 ? 1 : 0);
    EXPECT_FALSE(wm.MouseButtonDown);
    EXPECT_EQ(wm.MouseMode, M::dmNone);
  }
}

TEST_F(WorkspaceMouse, LastPointAdvancesOnlyByAcceptedSteps) {
  mouse.Hover(60, 65);
  mouse.Press(60, 65);
  mouse.Move(60 + 1.5 * Mm, 65);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 10 + Mm);
  // The point stays at the accepted step and not under the mouse, which is already half a step
  // further on.
  EXPECT_DOUBLE_EQ(m.LastMousePoint.X, 60 + Mm);
  // The half step left over carries on to the next move.
  mouse.Move(60 + 2.1 * Mm, 65);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 10 + 2 * Mm);
  mouse.Release(60 + 2.1 * Mm, 65);
  EXPECT_EQ(modifications, 1);
}

TEST_F(WorkspaceMouse, AVerticalBandTakesTheViewsAcrossItAlongSideways) {
  TkboReportPage* page = w.Designer.ReportPage();
  auto* band = Add<TkboMasterData>(page, "Vertical1", 300, 0, 100, 300);
  band->SetVertical(true);
  // A child of the page and not of the band, at (310, 200)-(360, 220), so it comes along because
  // it lies across the band and not because of its parent.
  auto* across = Add<TkboShapeView>(page, "Across1", 310, 200, 50, 20);
  // Starts at 150, below the horizontal band that ends at 120, so the press meets the vertical
  // band. Of the 3.2 steps sideways 3 are taken, and the 2.2 steps down are dropped for the band
  // and the view alike.
  mouse.Drag(350, 150, 350 + 3.2 * Mm, 150 + 2.2 * Mm);
  EXPECT_EQ(Selection(), (QList<TkboComponent*>{band, across}));
  EXPECT_DOUBLE_EQ(band->Left(), kboRound8(300 + 3 * Mm));
  EXPECT_DOUBLE_EQ(across->Left(), kboRound8(310 + 3 * Mm));
  EXPECT_EQ(band->Top(), 0);
  EXPECT_EQ(across->Top(), 200);
  EXPECT_EQ(w.Memo->Left(), 10);
}

TEST_F(WorkspaceMouse, ClickOnASelectedMemberDragsTheWholeSelection) {
  w.Select({w.Memo, w.Shape});
  // The press lands on the memo, which is already selected, so the selection is kept and the shape
  // moves by the same 3 whole steps.
  mouse.Drag(60, 65, 60 + 3.2 * Mm, 65);
  EXPECT_EQ(Selection(), (QList<TkboComponent*>{w.Memo, w.Shape}));
  EXPECT_DOUBLE_EQ(w.Memo->Left(), kboRound8(10 + 3 * Mm));
  EXPECT_DOUBLE_EQ(w.Shape->Left(), kboRound8(200 + 3 * Mm));
  // Two objects moved, but the gesture is announced once.
  EXPECT_EQ(modifications, 1);
}

TEST_F(WorkspaceMouse, ShiftClickTogglesAndTheLastRemovalLeavesNothingToMove) {
  mouse.Shift = {ssShift};
  w.Select({w.Memo});
  mouse.Press(240, 70);  // Shape joins
  mouse.Release(240, 70);
  EXPECT_EQ(Selection(), (QList<TkboComponent*>{w.Memo, w.Shape}));
  mouse.Press(240, 70);  // and leaves
  mouse.Release(240, 70);
  EXPECT_EQ(Selection(), QList<TkboComponent*>{w.Memo});
  // Removes the last selected object while the button stays down, so the gesture goes on with
  // nothing to move.
  mouse.Press(60, 65);
  EXPECT_EQ(m.MouseMode, M::dmNone);
  EXPECT_EQ(m.SelectedCount(), 0);
  // Shift alone already stops a drag, so it is let go here to show that the empty selection is
  // what keeps the memo in place.
  mouse.Shift = {};
  mouse.Move(60 + 5 * Mm, 65);
  mouse.Release(60 + 5 * Mm, 65);
  EXPECT_EQ(w.Memo->Left(), 10);
  EXPECT_EQ(modifications, 0);
}

TEST_F(WorkspaceMouse, ShiftHeldWhileDraggingMovesNothing) {
  mouse.Hover(60, 65);
  mouse.Press(60, 65);
  // The press came without Shift and selected the memo; holding the key from here on has to block
  // the move by itself.
  mouse.Shift = {ssShift};
  mouse.Move(60 + 5 * Mm, 65);
  mouse.Release(60 + 5 * Mm, 65);
  EXPECT_EQ(w.Memo->Left(), 10);
}

TEST_F(WorkspaceMouse, CtrlPressOverAnObjectStartsARubberBand) {
  w.Select({w.Shape});
  mouse.Shift = {ssCtrl};
  mouse.Press(60, 65);
  EXPECT_EQ(m.MouseMode, M::dmSelectionRect);
  // The press drops the old selection at once, before the band has met anything.
  EXPECT_TRUE(Selection().isEmpty());
  mouse.Move(240, 70);
  // The rectangle is kept in client pixels and not in report units: 240 * 2 = 480.
  EXPECT_DOUBLE_EQ(m.SelectionRect.Right, 480);
  mouse.Release(240, 70);
  // The band spans (60, 65)-(240, 70), so it starts inside the memo and ends inside the shape.
  // Meeting a view is enough, it need not be enclosed.
  EXPECT_EQ(Selection(), (QList<TkboComponent*>{w.Memo, w.Shape}));
  // The band is gone with the release.
  EXPECT_EQ(m.SelectionRect.Left, m.SelectionRect.Right);
}

TEST_F(WorkspaceMouse, RubberBandSelectsWhatItMeets) {
  auto* diagonal = Add<TkboLineView>(w.Band, "Line1", 400, 30, 60, 60);  // (400, 50)-(460, 110)
  diagonal->SetDiagonal(true);
  TkboReportPage* page = w.Designer.ReportPage();
  auto* container = Add<TTestContainer>(page, "Container1", 300, 200, 100, 100);
  auto* child = Add<TkboShapeView>(container, "Child1", 10, 10, 30, 30);  // (310, 210)-(340, 240)
  struct Case {
    const char* What;
    // The two corners of the drag in page units, in the order pressed and released, so the first
    // may lie right of and below the second.
    double L, T, R, B;
    // The page stands for a band that met nothing to select. The report band lies under several of
    // these rectangles and is not picked up by them.
    QList<TkboComponent*> Selected;
  };
  // The line follows y = x - 350 on the page. Between x = 402 and 410 it runs from 52 to 60, far
  // above a rectangle that starts at 100; at x = 425 it is at 75, inside the one from 70 to 80.
  const Case cases[] = {
      {"touching the memo's corner", 110, 80, 150, 130, {w.Memo}},
      {"dragged up and left", 150, 130, 110, 80, {w.Memo}},
      {"the line's box, not the line", 402, 100, 410, 108, {page}},
      {"across the line", 425, 70, 435, 80, {diagonal}},
      {"a container's child, not the container", 305, 205, 315, 215, {child}},
      {"only the container", 380, 280, 390, 290, {page}},
  };
  // With Ctrl held, a press over a view starts the band; without it the first row would begin on
  // the memo's corner as an ordinary press.
  mouse.Shift = {ssCtrl};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    mouse.Drag(c.L, c.T, c.R, c.B);
    EXPECT_EQ(Selection(), c.Selected);
  }
}

TEST_F(WorkspaceMouse, SizingPastTheOppositeEdgeFlipsTheHandle) {
  // Snapping would turn the distances below into whole grid steps, and the expected bounds are
  // exact.
  m.SetGridAlign(false);
  auto* diagonal = Add<TkboLineView>(w.Band, "Line1", 400, 30, 60, 60);
  diagonal->SetDiagonal(true);
  struct Case {
    TkboComponent* Object;
    double X, Y, Dx, Dy;
    TkboCursorType Armed, Flipped;
    // In band coordinates. The opposite edge stays fixed: pulling the memo's left edge from 10 to
    // 130 past its right edge at 110 leaves it at 110 with a width of 20. The diagonal instead
    // keeps its end at 460, so its start at 500 gives a width of -40.
    TkboBounds After;
  };
  const Case cases[] = {
      {w.Memo, 10, 65, 120, 0, ct6, ct5, {110, 30, 20, 30}},      // width only
      {w.Memo, 60, 50, 0, 50, ct7, ct8, {10, 60, 100, 20}},       // height only
      {w.Memo, 10, 50, 120, 50, ct1, ct2, {110, 60, 20, 20}},     // both
      {w.Memo, 110, 80, -20, 0, ct2, ct2, {10, 30, 80, 30}},      // no flip
      {diagonal, 400, 50, 100, 0, ct9, ct9, {500, 30, -40, 60}},  // never flips
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Object->Name().toStdString() + " " + std::to_string(c.Armed));
    // The cases share the same objects, so the bounds are put back after each one for the next to
    // start from the positions listed.
    const TkboBounds before{c.Object->Left(), c.Object->Top(), c.Object->Width(), c.Object->Height()};
    w.Select({c.Object});
    mouse.Hover(c.X, c.Y);
    // The hover picks the mode and the handle, and the press then works with what the hover armed.
    EXPECT_EQ(m.MouseMode, M::dmSize);
    EXPECT_EQ(m.CursorType, c.Armed);
    mouse.Press(c.X, c.Y);
    mouse.Move(c.X + c.Dx, c.Y + c.Dy);
    // The handle changes during the move and not at the release, so the cursor shows the edge now
    // being dragged.
    EXPECT_EQ(m.CursorType, c.Flipped);
    EXPECT_EQ(m.Cursor(), kboHandleCursor(c.Flipped));
    mouse.Release(c.X + c.Dx, c.Y + c.Dy);
    EXPECT_EQ(m.CursorType, ct0);
    EXPECT_DOUBLE_EQ(c.Object->Left(), c.After.Left);
    EXPECT_DOUBLE_EQ(c.Object->Top(), c.After.Top);
    EXPECT_DOUBLE_EQ(c.Object->Width(), c.After.Width);
    EXPECT_DOUBLE_EQ(c.Object->Height(), c.After.Height);
    c.Object->SetBounds(before.Left, before.Top, before.Width, before.Height);
  }
}

TEST_F(WorkspaceMouse, StraightLinesOfferTheHandlesAlongThemselves) {
  auto* vertical = Add<TkboLineView>(w.Band, "Line1", 400, 30, 0, 60);    // (400, 50)-(400, 110)
  auto* horizontal = Add<TkboLineView>(w.Band, "Line2", 500, 30, 60, 0);  // (500, 50)-(560, 50)
  struct Case {
    TkboComponent* Line;
    double X, Y;
    TkboCursorType Expected;
  };
  const Case cases[] = {{vertical, 400, 50, ct7},   {vertical, 400, 110, ct8},  {vertical, 400, 80, ct0},
                        {horizontal, 500, 50, ct6}, {horizontal, 560, 50, ct5}, {horizontal, 530, 50, ct0}};
  // Asks the hit test directly, in page units. Each line offers a handle at its two ends and none
  // in its middle, where a press is free to move it.
  for (const Case& c : cases) {
    EXPECT_EQ(kboHandleAt(c.Line, c.X, c.Y), c.Expected) << c.X << " " << c.Y;
  }
}

TEST_F(WorkspaceMouse, BandTopEdgeKeepsItsObjectsOnThePageAndTheBandHoldsThem) {
  m.SetGridAlign(false);
  w.Select({w.Band});
  // 359 is half the band's width of 718, where the handle sits.
  mouse.Drag(359, 20, 359, 30);  // the top handle down by 10
  EXPECT_DOUBLE_EQ(w.Band->Top(), 30);
  EXPECT_DOUBLE_EQ(w.Band->Height(), 90);
  // The band's top went from 20 to 30, so the memo's top inside the band has to shrink by 10 for
  // its place on the page to stay at 50.
  EXPECT_DOUBLE_EQ(w.Memo->AbsTop(), 50);
  EXPECT_DOUBLE_EQ(w.Shape->AbsTop(), 50);
  EXPECT_EQ(modifications, 1);
  // The bottom handle far up: the band keeps the height of its objects.
  mouse.Drag(359, 120, 359, 40);
  // The band starts at 30 and the shape ends at 90 on the page, so 60 is the least height that
  // holds it, although the mouse asked for 10.
  EXPECT_DOUBLE_EQ(w.Band->Height(), 60);
  // The bottom edge of an unselected band, dragged the same way.
  w.Select({w.Memo});
  // Puts the bottom edge back at 30 + 90 = 120, where the next hover looks for it.
  w.Band->SetHeight(90);
  mouse.Hover(500, 120);
  // An unselected band has no handles, so its edge arms a mode of its own, which has to keep the
  // same least height.
  EXPECT_EQ(m.MouseMode, M::dmSizeBand);
  EXPECT_EQ(m.Cursor(), crVSplit);
  mouse.Press(500, 120);
  mouse.Move(500, 40);
  mouse.Release(500, 40);
  EXPECT_DOUBLE_EQ(w.Band->Height(), 60);
}

// A view sized past its band's bottom, by the mouse or by the keys, makes
// the band grow to it; one sized within the band leaves it as it is.
TEST_F(WorkspaceMouse, AViewSizedPastItsBandsBottomMakesTheBandGrow) {
  m.SetGridAlign(false);
  w.Select({w.Memo});
  mouse.Drag(60, 80, 60, 100);  // the bottom handle, within the band
  EXPECT_DOUBLE_EQ(w.Band->Height(), 100);
  mouse.Drag(60, 100, 60, 150);
  EXPECT_DOUBLE_EQ(w.Memo->Height(), 100);
  EXPECT_EQ(w.Memo->Parent(), w.Band);
  // The memo now ends at 150 on the page and the band starts at 20, which gives 130.
  EXPECT_DOUBLE_EQ(w.Band->Height(), 130);
  m.ResizeSelection(0, 2);
  // The arguments of ResizeSelection count grid steps, even with grid alignment off, and the band
  // grows by the same amount as the memo.
  EXPECT_DOUBLE_EQ(w.Band->Height(), 130 + 2 * m.GridY());
}

// Over a band's bottom edge the object hanging across it takes the press,
// whether the band is selected or not; elsewhere the edge sizes the band.
TEST_F(WorkspaceMouse, AnObjectHangingOverABandsBottomEdgeTakesThePress) {
  m.SetGridAlign(false);
  w.Shape->SetTop(90);  // (200, 110)-(280, 150): across the edge at 120
  const struct {
    double X, Y;
    bool BandSelected;
    TkboComponent* Selected;
  } cases[] = {
      {240, 120, true, w.Shape}, {240, 121, false, w.Shape}, {359, 120, true, w.Band},
      {500, 119, false, w.Memo}, {240, 118, true, w.Shape},
  };
  for (const auto& c : cases) {
    // In the rows without the band the memo is selected, so expecting the memo at (500, 119) shows
    // that pressing the edge leaves the selection alone.
    w.Select({c.BandSelected ? static_cast<TkboComponent*>(w.Band) : w.Memo});
    // Every row needs the edge at 120, whatever height the band had before. The press and release
    // without a move must then leave it at 100.
    w.Band->SetHeight(100);
    mouse.Hover(c.X, c.Y);
    mouse.Press(c.X, c.Y);
    mouse.Release(c.X, c.Y);
    EXPECT_EQ(Selection().value(0), c.Selected) << c.X << ", " << c.Y;
    EXPECT_DOUBLE_EQ(w.Band->Height(), 100) << c.X << ", " << c.Y;
  }
}

TEST_F(WorkspaceMouse, ABandDeletedAfterItsEdgeWasArmedIsLeftAlone) {
  w.Select({w.Memo});
  mouse.Hover(500, 120);
  ASSERT_EQ(m.MouseMode, M::dmSizeBand);
  w.Select({w.Band});
  // The edge armed by the hover belongs to the band deleted here, and no new hover follows. The
  // press has to notice that SizedBand is empty instead of sizing an object that is gone.
  m.DeleteObjects();
  mouse.Press(500, 120);
  mouse.Move(500, 40);
  mouse.Release(500, 40);
  EXPECT_EQ(m.MouseMode, M::dmNone);
  EXPECT_EQ(m.SizedBand.get(), nullptr);
}

TEST_F(WorkspaceMouse, ScalingByTheRightBottomHandleScalesAboutTheBox) {
  m.SetGridAlign(false);
  w.Select({w.Memo, w.Shape});
  mouse.Hover(280, 90);
  EXPECT_EQ(m.MouseMode, M::dmScale);
  EXPECT_EQ(m.Cursor(), crSizeNWSE);
  mouse.Press(280, 90);
  // The box of both views is (10, 50)-(280, 90), 270 by 40. Its corner moves to (550, 130), which
  // makes it 540 by 80, a factor of 2 each way.
  mouse.Move(550, 130);
  ASSERT_FALSE(positions.isEmpty());
  const TkboRect n = positions.last();
  EXPECT_DOUBLE_EQ(n.Left, 540);  // the box's new size, then the factors
  EXPECT_DOUBLE_EQ(n.Top, 80);
  EXPECT_DOUBLE_EQ(n.Right, 2);
  EXPECT_DOUBLE_EQ(n.Bottom, 2);
  mouse.Release(550, 130);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 10);
  EXPECT_DOUBLE_EQ(w.Memo->Top(), 30);
  EXPECT_DOUBLE_EQ(w.Memo->Width(), 200);
  EXPECT_DOUBLE_EQ(w.Memo->Height(), 60);
  // Distances from the box's left edge are scaled as well: 10 + (200 - 10) * 2 = 390. The tops
  // stay at 30 because both views start at the top of the box.
  EXPECT_DOUBLE_EQ(w.Shape->Left(), 390);
  EXPECT_DOUBLE_EQ(w.Shape->Top(), 30);
  EXPECT_DOUBLE_EQ(w.Shape->Width(), 160);
  EXPECT_DOUBLE_EQ(w.Shape->Height(), 80);
  EXPECT_EQ(modifications, 1);
}

TEST_F(WorkspaceMouse, ScalingASelectionOfNoWidthKeepsPositionsFinite) {
  m.SetGridAlign(false);
  auto* upper = Add<TkboLineView>(w.Band, "Line1", 500, 30, 0, 20);  // (500, 50)-(500, 70)
  auto* lower = Add<TkboLineView>(w.Band, "Line2", 500, 60, 0, 20);  // (500, 80)-(500, 100)
  w.Select({upper, lower});
  // The box is 0 wide and 50 high. The height grows to 70, a factor of 1.4, so 20 becomes 28 and
  // the lower line's top becomes 30 + 30 * 1.4 = 72. The width offers nothing to divide by, so the
  // left edges stay at 500.
  mouse.Drag(500, 100, 510, 120);
  for (TkboComponent* line : {upper, lower}) {
    EXPECT_DOUBLE_EQ(line->Left(), 500);
    EXPECT_EQ(line->Width(), 0);
    EXPECT_DOUBLE_EQ(line->Height(), 28);
  }
  EXPECT_DOUBLE_EQ(upper->Top(), 30);
  EXPECT_DOUBLE_EQ(lower->Top(), 72);
}

TEST_F(WorkspaceMouse, InheritedViewsStayInTheirBandAndFixedOnesStayPut) {
  m.SetGridAlign(false);
  w.Memo->SetInheritedFlag(true);
  mouse.Drag(60, 65, 60, 145);  // down past the band's height
  // The move is refused as a whole and not cut off at the band's edge, so the memo is still at its
  // old top.
  EXPECT_EQ(w.Memo->Top(), 30);
  w.Select({w.Memo});
  mouse.Drag(60, 50, 60, 10);  // the top handle up past the band's top
  EXPECT_EQ(w.Memo->Top(), 30);
  EXPECT_EQ(w.Memo->Height(), 30);
  // Both gestures are announced although the memo ended up unchanged, unlike a drag that stays
  // below one grid step.
  EXPECT_EQ(modifications, 2);

  w.Shape->SetIsDesigning(true);
  w.Shape->SetRestrictions({rfDontMove});
  mouse.Drag(240, 70, 280, 90);
  EXPECT_EQ(w.Shape->Left(), 200);
  EXPECT_EQ(w.Shape->Top(), 30);
  EXPECT_EQ(modifications, 3);
}

TEST_F(WorkspaceMouse, AlignedViewsMoveFreelyAndGetTheirAlignBack) {
  w.Memo->SetAlign(baWidth);
  w.Shape->SetAlign(baRight);
  w.Select({w.Memo, w.Shape});
  mouse.Hover(60, 65);
  mouse.Press(60, 65);
  // The press clears the alignment of the whole selection, not just of the view under the mouse.
  // The old values have to be kept until the release puts them back.
  EXPECT_EQ(w.Memo->Align(), baNone);
  EXPECT_EQ(w.Shape->Align(), baNone);
  mouse.Move(60 + 2 * Mm, 65);
  mouse.Release(60 + 2 * Mm, 65);
  EXPECT_EQ(w.Memo->Align(), baWidth);
  EXPECT_EQ(w.Shape->Align(), baRight);
}

TEST_F(WorkspaceMouse, InsertionFinishesTheRectangleByClass) {
  const TkboClassRef memo = &TkboMemoView::StaticClassInfo(), line = &TkboLineView::StaticClassInfo();
  struct Case {
    const char* What;
    TkboClassRef Class;
    uint16_t Flags;
    double Dx, Dy;
    // A drag of 3 units still counts as a click and takes the default 96 by 20, and so does 50 by
    // 3, where one side is too small. A height of exactly 0 is kept. Lines are turned to positive
    // sizes, except the diagonal, whose negative width holds its direction.
    TkboBounds Inserted;
  };
  const Case cases[] = {
      {"a click", memo, 0, 0, 0, {100, 200, 96, 20}},
      {"a 3-unit drag", memo, 0, 3, 3, {100, 200, 96, 20}},
      {"a flat drag keeps height 0", memo, 0, 50, 0, {100, 200, 50, 0}},
      {"50 x 3", memo, 0, 50, 3, {100, 200, 96, 20}},
      {"up and left", memo, 0, -50, -30, {50, 170, 50, 30}},
      {"a line right to left", line, 0, -50, 0, {50, 200, 50, 0}},
      {"a line upwards", line, 0, 0, -40, {100, 160, 0, 40}},
      {"a diagonal keeps its direction", line, 1, -50, 30, {100, 200, -50, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The insertion stays armed after the release, so each case gets a window of its own.
    WorkspaceWindow ww;
    TkboWorkspaceModel& wm = ww.Model();
    MouseDriver d(wm);
    int inserted = 0;
    wm.OnInsert = [&inserted] { ++inserted; };
    wm.SetGridAlign(false);
    wm.SetInsertion(c.Class, c.Flags, 96, 20);
    d.Drag(100, 200, 100 + c.Dx, 200 + c.Dy);
    EXPECT_EQ(inserted, 1);
    const TkboInsertion& n = wm.Insertion();
    EXPECT_DOUBLE_EQ(n.Left, c.Inserted.Left);
    EXPECT_DOUBLE_EQ(n.Top, c.Inserted.Top);
    EXPECT_DOUBLE_EQ(n.Width, c.Inserted.Width);
    EXPECT_DOUBLE_EQ(n.Height, c.Inserted.Height);
    // Still armed for the next object.
    EXPECT_EQ(wm.MouseMode, c.Class == line ? M::dmInsertLine : M::dmInsertObject);
  }
}

TEST_F(WorkspaceMouse, InsertionClickLandsOnTheGridPoint) {
  m.SetInsertion(&TkboMemoView::StaticClassInfo(), 0, 96, 20);
  mouse.Hover(50.5, 150);
  // The frame comes from its parking place at -1000 steps, which can leave a small rounding error.
  // Adding the 1000 steps to both sides compares at that magnitude, where the error is within
  // tolerance.
  EXPECT_DOUBLE_EQ(m.Insertion().Left + 1000 * Mm, 1013 * Mm);
  mouse.Press(50.5, 150);
  mouse.Release(50.5, 150);
  EXPECT_EQ(insertions, 1);
  // Now rounded, so it can be compared directly. With a step of 3.77953 the click at 50.5 is 13.36
  // steps and 150 is 39.69, and both are cut to the whole step before the point.
  EXPECT_DOUBLE_EQ(m.Insertion().Left, kboRound8(13 * Mm));
  EXPECT_DOUBLE_EQ(m.Insertion().Top, kboRound8(39 * Mm));
  EXPECT_DOUBLE_EQ(m.Insertion().Width, 96);
  // Leaving the workspace parks the frame again.
  m.MouseLeave();
  EXPECT_DOUBLE_EQ(m.Insertion().Left, -1000 * Mm);
}

TEST_F(WorkspaceMouse, AGestureWithoutItsReleaseEndsAndTheNextPressIsHandled) {
  mouse.Hover(60, 65);
  mouse.Press(60, 65);
  mouse.Move(60 + 2 * Mm, 65);
  m.EndGesture();  // the focus went elsewhere
  EXPECT_FALSE(m.MouseButtonDown);
  // Ending the gesture announces the move already made, so the late release below must not
  // announce it again.
  EXPECT_EQ(modifications, 1);
  // The late release, if it still comes, changes nothing.
  mouse.Release(60 + 2 * Mm, 65);
  EXPECT_EQ(modifications, 1);
  mouse.Press(240, 70);
  EXPECT_EQ(Selection(), QList<TkboComponent*>{w.Shape});
  mouse.Release(240, 70);
}

TEST_F(WorkspaceMouse, OtherButtonsDoNothingAndTheRightOneSelectsAndPopsUp) {
  QList<QPoint> popups;
  m.PopupMenu = [&popups](int x, int y) { popups << QPoint(x, y); };
  // Raw client pixels: at scale 2, (120, 130) is the point (60, 65) inside the memo, so it is the
  // button and not the place that makes this press do nothing.
  m.MouseDown(mbMiddle, {}, 120, 130);
  EXPECT_FALSE(m.MouseButtonDown);
  EXPECT_EQ(m.SelectedCount(), 0);
  mouse.Press(240, 70);
  mouse.Release(240, 70);
  EXPECT_EQ(Selection(), QList<TkboComponent*>{w.Shape});

  m.MouseDown(mbRight, {}, 120, 130);  // the memo
  EXPECT_EQ(Selection(), QList<TkboComponent*>{w.Memo});
  EXPECT_FALSE(m.MouseButtonDown);
  EXPECT_EQ(m.MouseMode, M::dmNone);
  // The menu gets the client pixels of the press as they came in, not report units.
  EXPECT_EQ(popups, QList<QPoint>{QPoint(120, 130)});
  EXPECT_EQ(w.Memo->Align(), baNone);
  // No release of the right button has been sent, and the left press must still select, which is
  // why the right one leaves MouseButtonDown false.
  mouse.Press(240, 70);
  EXPECT_EQ(Selection(), QList<TkboComponent*>{w.Shape});
}

TEST_F(WorkspaceMouse, AltOverATextArmsTheInplaceEditor) {
  int shown = 0;
  m.ShowInplaceEditor = [&shown] { ++shown; };
  mouse.Shift = {ssAlt};
  // The shape has no text to edit, so Alt arms nothing over it.
  mouse.Hover(240, 70);
  EXPECT_EQ(m.MouseMode, M::dmNone);
  mouse.Hover(60, 65);
  EXPECT_EQ(m.MouseMode, M::dmInplaceEdit);
  EXPECT_EQ(m.Cursor(), crIBeam);
  mouse.Press(60, 65);
  mouse.Release(60, 65);
  EXPECT_EQ(Selection(), QList<TkboComponent*>{w.Memo});
  EXPECT_EQ(m.InplaceObject.get(), w.Memo);
  // The editor is asked for once in the whole click, and the mode is cleared afterwards so that
  // the next press is an ordinary one.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(m.MouseMode, M::dmNone);
}

TEST_F(WorkspaceMouse, ANewGridTypeRecomputesTheHover) {
  w.Select({w.Memo});
  mouse.Hover(110, 80);
  EXPECT_EQ(m.MouseMode, M::dmSize);
  // The mouse has not moved since the handle was armed. A press right after the change must not
  // start sizing with a handle found under the old grid.
  m.SetGridType(gt1in);
  EXPECT_EQ(m.MouseMode, M::dmNone);
  EXPECT_EQ(m.CursorType, ct0);
}

TEST_F(WorkspaceMouse, LockDropsTheGesture) {
  w.Memo->SetAlign(baWidth);
  mouse.Hover(60, 65);
  mouse.Press(60, 65);
  // Comes between press and release, while the memo's alignment is still cleared, so Lock has to
  // put it back itself.
  m.Lock();
  EXPECT_FALSE(m.MouseButtonDown);
  EXPECT_EQ(w.Memo->Align(), baWidth);
  m.Unlock();
  // The first press never got its release, yet this one is handled as a new gesture.
  mouse.Press(240, 70);
  EXPECT_EQ(Selection(), QList<TkboComponent*>{w.Shape});
}

}  // namespace
