// The workspace model: geometry at a zoom factor, band captions, insertion,
// and the selection's count, bounds and groups.
#include <gtest/gtest.h>

#include "model/kboModelInit.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "tests/designer/workspace/workspace_window.h"

namespace {

// The expected w and h are compared with Right and Bottom, because the rectangles checked here
// carry a width and a height in those two fields. The memo that spans 10 to 110 is therefore
// expected as Left 10 and Right 100.
void ExpectRect(const TkboRect& r, double l, double t, double w, double h) {
  EXPECT_DOUBLE_EQ(r.Left, l);
  EXPECT_DOUBLE_EQ(r.Top, t);
  EXPECT_DOUBLE_EQ(r.Right, w);
  EXPECT_DOUBLE_EQ(r.Bottom, h);
}

TEST(WorkspaceModel, ScaleSizesPanelAndWorkspaceRoundingHalvesToEven) {
  struct Case {
    int PaperW, PaperH, Margin;
    double Scale;
    QSize Panel;
    // Its size is the panel's less the rounded span of both margins minus one unit. At 0.5 that
    // span is 75 * 0.5 = 37.5, which becomes 38, so 397 - 38 = 359 and 562 - 38 = 524. At 1 it is
    // 75, which gives 719 and 1048.
    QRect Workspace;
  };
  const Case cases[] = {
      // A4 with 10 mm margins; 561.5 and 37.5 go to the even neighbour.
      {794, 1123, 38, 0.5, {397, 562}, {19, 19, 359, 524}},
      {794, 1123, 38, 1, {794, 1123}, {38, 38, 719, 1048}},
      {794, 1123, 38, 2, {1588, 2246}, {76, 76, 1438, 2096}},
      // 2.5 goes down, 3.5 up.
      {5, 7, 1, 0.5, {2, 4}, {0, 0, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Scale);
    WorkspaceWindow w;
    TkboWorkspaceModel& m = w.Model();
    m.SetPageDimensions(c.PaperW, c.PaperH, {c.Margin, c.Margin, c.Margin, c.Margin});
    m.SetScale(c.Scale);
    EXPECT_EQ(m.PanelRect(), QRect(QPoint(0, 0), c.Panel));
    EXPECT_EQ(m.WorkspaceRect(), c.Workspace);
    // The widgets follow the model.
    EXPECT_EQ(w.Workspace->geometry(), c.Workspace);
    EXPECT_EQ(w.Workspace->MarginsPanel()->geometry(), QRect(QPoint(0, 0), c.Panel));
  }
}

TEST(WorkspaceModel, OriginMovesPanelAndWorkspaceTogether) {
  WorkspaceWindow w;
  w.Host.show();  // hidden widgets hear of moves only when shown
  int moves = 0;
  w.Model().OnMoved = [&moves] { ++moves; };
  w.Model().SetOrigin({10, 20});
  // Panel and workspace both move, yet one change of origin is announced once.
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(w.Model().GetOrigin(), QPoint(10, 20));
  EXPECT_EQ(w.Workspace->MarginsPanel()->pos(), QPoint(10, 20));
  // The origin is in pixels and is not scaled, while the margin is: 10 + 38 * 2 = 86 and 20 + 38 *
  // 2 = 96, at the scale of 2 the window starts with.
  EXPECT_EQ(w.Workspace->pos(), QPoint(86, 96));
}

TEST(WorkspaceModel, ReparentingMovesThePanelUnderTheWorkspace) {
  WorkspaceWindow w;
  QWidget other;
  w.Workspace->SetParent(&other);
  EXPECT_EQ(w.Workspace->MarginsPanel()->parentWidget(), &other);
  const QObjectList children = other.children();
  // Qt stacks siblings in the order of the children list, so the panel needs the lower index to
  // stay behind the workspace under its new parent.
  EXPECT_LT(children.indexOf(w.Workspace->MarginsPanel()), children.indexOf(w.Workspace));
  // The local widget is destroyed before w, and a QWidget deletes its children, so the workspace
  // has to go back to its host first.
  w.Workspace->SetParent(&w.Host);
}

TEST(WorkspaceModel, BandCaptionHeightFollowsGridTypeAndIsZeroWithoutCaptions) {
  struct Case {
    TkboGridType Type;
    double Height;
  };
  const Case cases[] = {{gt1pt, 16}, {gt1cm, 5 * 3.77953}, {gt1in, 19.2}, {gtDialog, 16}, {gtChar, 17}};
  for (const Case& c : cases) {
    // gtNone takes over the height set before it, so a fresh window keeps one case's height out of
    // the next.
    WorkspaceWindow w;
    w.Model().SetShowBandCaptions(true);
    w.Model().SetGridType(c.Type);
    EXPECT_DOUBLE_EQ(w.Model().BandCaptionHeight(), c.Height) << c.Type;
    // gtNone keeps the height it had.
    w.Model().SetGridType(gtNone);
    EXPECT_DOUBLE_EQ(w.Model().BandCaptionHeight(), c.Height) << c.Type;
    w.Model().SetGridType(c.Type);
    w.Model().SetShowBandCaptions(false);
    EXPECT_EQ(w.Model().BandCaptionHeight(), 0) << c.Type;
  }
}

TEST(WorkspaceModel, InsertionParksTheFrameOutOfSight) {
  struct Case {
    TkboClassRef Class;
    TkboGridType Grid;
    double GridX, GridY;
    // A line waits one step before the origin with gt1cm and half a step with gtChar: 9.6 / 2 =
    // 4.8 and 17 / 2 = 8.5. A memo waits 1000 steps away with either grid, as in 1000 * 9.6 =
    // 9600.
    double Left, Top;
    TkboDesignMode1 MouseMode;
    TCursor Cursor;
  };
  const TkboClassRef line = &TkboLineView::StaticClassInfo(), memo = &TkboMemoView::StaticClassInfo();
  const Case cases[] = {
      {line, gt1cm, 3.77953, 3.77953, -3.77953, -3.77953, TkboDesignMode1::dmInsertLine, crPencil},
      {line, gtChar, 9.6, 17, -4.8, -8.5, TkboDesignMode1::dmInsertLine, crPencil},
      {memo, gt1cm, 3.77953, 3.77953, -3779.53, -3779.53, TkboDesignMode1::dmInsertObject, crCross},
      {memo, gtChar, 9.6, 17, -9600, -17000, TkboDesignMode1::dmInsertObject, crCross},
  };
  for (const Case& c : cases) {
    WorkspaceWindow w;
    TkboWorkspaceModel& m = w.Model();
    TCursor cursor = crDefault;
    m.SetCursor = [&cursor](TCursor value) { cursor = value; };
    m.SetGridType(c.Grid);
    m.SetGrid(c.GridX, c.GridY);
    m.SetInsertion(c.Class, 7, 20, 30);
    EXPECT_EQ(m.Mode, dmInsert);
    EXPECT_EQ(m.MouseMode, c.MouseMode);
    EXPECT_EQ(cursor, c.Cursor);
    EXPECT_DOUBLE_EQ(m.Insertion().Left, c.Left);
    EXPECT_DOUBLE_EQ(m.Insertion().Top, c.Top);
    EXPECT_EQ(m.Insertion().DefaultWidth, 20);
    EXPECT_EQ(m.Insertion().Height, 30);
    EXPECT_EQ(m.Insertion().Flags, 7);
    // A null class ends the insertion and puts both modes back.
    m.SetInsertion(nullptr, 0, 0, 0);
    EXPECT_EQ(m.Mode, dmSelect);
    EXPECT_EQ(m.MouseMode, TkboDesignMode1::dmNone);
  }
}

// Inserting a line asks for crPencil, and the insertion test compares it as a value, so this
// checks that the table has an entry behind it.
TEST(WorkspaceModel, PencilCursorIsInTheCursorTable) { EXPECT_TRUE(kboHasScreenCursor(crPencil)); }

TEST(WorkspaceModel, OnlyThePageOrReportSelectedCountsAsNothing) {
  WorkspaceWindow w;
  TkboWorkspaceModel& m = w.Model();
  int edits = 0;
  QList<TkboRect> positions;
  m.OnEdit = [&edits] { ++edits; };
  m.OnNotifyPosition = [&positions](const TkboRect& r) { positions << r; };
  for (TkboComponent* only : {static_cast<TkboComponent*>(w.Designer.ReportPage()),
                              static_cast<TkboComponent*>(w.Designer.Report())}) {
    w.Select({only});
    EXPECT_EQ(m.SelectedCount(), 0);
    // A lone page or report can still be edited, although it counts as nothing selected.
    m.EditObject();
    m.UpdateSelection();
  }
  EXPECT_EQ(edits, 2);
  ASSERT_EQ(positions.size(), 2);
  ExpectRect(positions.at(0), 0, 0, 0, 0);

  w.Select({w.Memo, w.Shape});
  EXPECT_EQ(m.SelectedCount(), 2);
  m.EditObject();
  // Editing two objects at once is not announced, so the count stays at the two calls from the
  // loop.
  EXPECT_EQ(edits, 2);
}

// In page coordinates, one object as several: the memo lies at (10, 30) in
// its band, which starts 20 down the page.
TEST(WorkspaceModel, SelectionBoundsAreTheBoundingBoxOnThePageOfOneObjectAsOfSeveral) {
  WorkspaceWindow w;
  TkboWorkspaceModel& m = w.Model();
  w.Select({w.Memo});
  ExpectRect(m.GetSelectionBounds(), 10, 50, 100, 30);
  // Memo (10, 50)-(110, 80), Shape (200, 50)-(280, 90), band (0, 20)-(718, 120).
  w.Select({w.Memo, w.Shape});
  // The box runs from the memo's left to the shape's right, 280 - 10 = 270, and from 50 down to
  // 90.
  ExpectRect(m.GetSelectionBounds(), 10, 50, 270, 40);
  w.Select({w.Shape, w.Memo, w.Band});
  // The band encloses both views, so the box is the band's own even though the band comes last in
  // the selection.
  ExpectRect(m.GetSelectionBounds(), 0, 20, 718, 100);
  QList<TkboRect> positions;
  m.OnNotifyPosition = [&positions](const TkboRect& r) { positions << r; };
  m.UpdateSelection();
  ASSERT_EQ(positions.size(), 1);
  ExpectRect(positions.at(0), 0, 20, 718, 100);
}

TEST(WorkspaceModel, RightBottomObjectPrefersRightThenBottomThenTheFirst) {
  WorkspaceWindow w;
  TkboShapeView* other = kbo::Create<TkboShapeView>(w.Band);
  w.Designer.UpdateObjects();
  struct Case {
    // Relative to the band, which starts 20 down the page: {200, 30, 80, 50} ends at 280 and 100
    // there, lower than Shape's 90.
    TkboBounds Other;
    TkboComponent* Expected;
  };
  // Shape: right 280, bottom 90.
  const Case cases[] = {
      {{0, 0, 100, 10}, w.Shape},    // left of it
      {{0, 0, 300, 10}, other},      // further right
      {{200, 30, 80, 50}, other},    // same right, lower
      {{200, 30, 80, 40}, w.Shape},  // the same: the first wins
      {{200, 30, 80, 20}, w.Shape},  // same right, higher
  };
  for (const Case& c : cases) {
    other->SetBounds(c.Other.Left, c.Other.Top, c.Other.Width, c.Other.Height);
    w.Select({w.Shape, other});
    EXPECT_EQ(w.Model().RightBottomObject(), c.Expected) << c.Other.Left << " " << c.Other.Height;
  }
  // Wholly at negative coordinates: never chosen.
  w.Shape->SetBounds(-100, -100, 10, 10);
  w.Select({w.Shape});
  // The result can be null although something is selected, so a caller has to check it.
  EXPECT_EQ(w.Model().RightBottomObject(), nullptr);
}

TEST(WorkspaceModel, GroupingTakesTheSmallestFreeIndexAndSelectGroupsCompletesIt) {
  WorkspaceWindow w;
  TkboWorkspaceModel& m = w.Model();
  TkboShapeView* a = kbo::Create<TkboShapeView>(w.Band);
  TkboShapeView* b = kbo::Create<TkboShapeView>(w.Band);
  a->SetGroupIndex(1);
  // With 1 and 3 taken, the new group must fall into the gap at 2 and not follow the highest
  // index.
  b->SetGroupIndex(3);
  w.Designer.UpdateObjects();
  int changes = 0, modifications = 0;
  m.OnSelectionChanged = [&changes] { ++changes; };
  m.OnModify = [&modifications] { ++modifications; };

  w.Select({w.Memo, w.Shape});
  m.GroupSelection();
  EXPECT_EQ(w.Memo->GroupIndex(), 2);
  EXPECT_EQ(w.Shape->GroupIndex(), 2);
  EXPECT_EQ(a->GroupIndex(), 1);

  w.Select({w.Shape});
  m.SelectGroups();
  // The object already selected stays first, and the rest of its group is added behind it.
  EXPECT_EQ(w.Designer.SelectedObjects(), (QList<TkboComponent*>{w.Shape, w.Memo}));
  // The handler was set before both Select calls, so the one change counted comes from
  // SelectGroups.
  EXPECT_EQ(changes, 1);

  m.UngroupSelection();
  EXPECT_EQ(w.Memo->GroupIndex(), 0);
  EXPECT_EQ(w.Shape->GroupIndex(), 0);
  // Grouping announces nothing: the designer's commands do.
  EXPECT_EQ(modifications, 0);
  EXPECT_FALSE(m.Modified);
}

TEST(WorkspaceModel, NotifyModifiedAnnouncesOnceAndLockResetsModes) {
  WorkspaceWindow w;
  TkboWorkspaceModel& m = w.Model();
  int modifications = 0;
  m.OnModify = [&modifications] { ++modifications; };
  m.NotifyModified();
  m.Modified = true;
  m.NotifyModified();
  m.NotifyModified();
  // The first call finds Modified false and stays silent, the second announces and clears the
  // flag, and the third finds it cleared.
  EXPECT_EQ(modifications, 1);

  // Arms an insertion first, so that Lock has two modes to reset.
  m.SetInsertion(&TkboMemoView::StaticClassInfo(), 0, 10, 10);
  m.Lock();
  EXPECT_TRUE(m.Locked());
  EXPECT_EQ(m.Mode, dmSelect);
  EXPECT_EQ(m.MouseMode, TkboDesignMode1::dmNone);
  m.Unlock();
  EXPECT_FALSE(m.Locked());
}

}  // namespace
