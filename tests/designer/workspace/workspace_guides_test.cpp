// Page guides on the report-page workspace: snapping moves to them,
// dragging and removing them, reading entries written under any locale,
// the virtual guides to aligned objects, and the column lines.
#include <gtest/gtest.h>

#include <QLocale>

#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboMath.h"
#include "tests/designer/workspace/workspace_mouse.h"

namespace {

// Drives the report-page workspace through its model and a simulated mouse, and checks what guides
// do to objects and what the mouse does to guides. Entries are text in the page's own lists, so a
// test writes a list directly, plays hover, press, move and release, and then reads back the list,
// the object or the model. The hover comes first because it sets the mouse mode and the guide
// index for the drag that follows. Mouse positions are page units; painted pixels are those units
// times the scale of 2.
constexpr QRgb GuideColor = 0x00CCFF, Silver = 0xC0C0C0;

// Writes to the list behind the model's back, so filling it does not count as a modification.
void SetEntries(TStrings* list, const QStringList& entries) {
  list->Clear();
  for (const QString& e : entries) list->Add(e);
}

QStringList Entries(const TStrings* list) {
  QStringList result;
  for (int i = 0; i < list->Count(); ++i) result << list->Strings(i);
  return result;
}

// Memo (10, 50)-(110, 80) and Shape (200, 50)-(280, 90), absolute units, at
// scale 2; guides shown, no grid unless a test says so.
struct WorkspaceGuides : ::testing::Test {
  WorkspaceGuides() : m(w.Model()), mouse(m) {
    m.SetShowGuides(true);
    m.SetGridAlign(false);
    m.OnModify = [this] { ++Modifications; };
  }
  TStrings* H() const { return w.Designer.ReportPage()->HGuides(); }
  TStrings* V() const { return w.Designer.ReportPage()->VGuides(); }
  // Moves the memo by Dx from the middle of it.
  void MoveMemo(double dx) {
    // Half the memo's width of 100, and 60 lies between its top 50 and bottom 80, so the press
    // grabs the body and not an edge.
    const double x = w.Memo->Left() + 50;
    mouse.Hover(x, 60);
    mouse.Press(x, 60);
    mouse.Move(x + dx, 60);
    mouse.Release(x + dx, 60);
  }
  // Takes pixels, not page units. The mask drops the alpha byte so that the result compares equal
  // to the plain RGB constants.
  QRgb Pixel(int x, int y) const { return w.Paint(QRect(x, y, 1, 1)).pixel(0, 0) & 0xFFFFFF; }

  // The window must stay declared before the model reference and the mouse driver: members are
  // initialised in this order, and both are built from it.
  WorkspaceWindow w;
  TDesignerWorkspaceModel& m;
  MouseDriver mouse;
  int Modifications = 0;
};

TEST_F(WorkspaceGuides, MovesSnapToTheFirstListedGuideWithinSixUnits) {
  struct Case {
    const char* Name;
    QStringList Guides;
    double Step, Left;
  };
  // From 96, a step of 1 gives 97, 3 units from the guide at 100, which snaps. A step of 10.5
  // gives 106.5, 6.5 units away and out of reach. A step of 6 gives 102, 2 units from both guides,
  // so the list order decides for 104.
  const Case cases[] = {
      {"one unit short of the guide", {"100"}, 1, 100},
      {"ending 6.5 units past it", {"100"}, 10.5, 106.5},
      {"the first listed, not the nearer", {"104", "100"}, 6, 104},
      {"a comma entry", {"100,5", "abc"}, 1, 100.5},
  };
  for (const Case& c : cases) {
    SetEntries(V(), c.Guides);
    w.Memo->SetLeft(96);
    MoveMemo(c.Step);
    EXPECT_DOUBLE_EQ(w.Memo->Left(), c.Left) << c.Name;
  }
  // Hidden guides stay stored but never snap.
  SetEntries(V(), {"100"});
  m.SetShowGuides(false);
  w.Memo->SetLeft(96);
  MoveMemo(1);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 97);
  EXPECT_EQ(Entries(V()), QStringList{"100"});
}

TEST_F(WorkspaceGuides, TopAndBottomEdgesSnapToHorizontalGuides) {
  SetEntries(H(), {"84"});
  mouse.Hover(50, 60);
  mouse.Press(50, 60);
  mouse.Move(50, 62);  // the bottom edge 80 + 2 lies 2 units from 84
  mouse.Release(50, 62);
  EXPECT_DOUBLE_EQ(w.Memo->AbsTop() + w.Memo->Height(), 84);
}

TEST_F(WorkspaceGuides, GuidesFollowTheMouseInWholeGridStepsWithAltOrNot) {
  struct Case {
    bool Grid;
    TShiftState Shift;
    QString After5, After6;
  };
  // Formatted before the German locale is set, so the expected text does not depend on what the
  // locale does to FloatToStr.
  const QString step = FloatToStr(kboRound8(100 + kboMillimetre));
  // With the grid on, moves of 5 and of 6 units both end one step past 100, and Alt makes no
  // difference. With it off the guide takes the mouse position itself.
  const Case cases[] = {{true, {}, step, step}, {true, {ssAlt}, step, step}, {false, {}, "105", "106"}};
  // Written with a point whatever the locale says.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German));
  for (const Case& c : cases) {
    SetEntries(V(), {"100"});
    m.SetGridAlign(c.Grid);
    mouse.Shift = c.Shift;
    mouse.Hover(100, 300);
    ASSERT_EQ(m.MouseMode, TkboDesignMode1::dmMoveGuide);
    EXPECT_EQ(m.Cursor(), crHSplit);
    mouse.Press(100, 300);
    mouse.Move(105, 300);
    EXPECT_EQ(V()->Strings(0), c.After5);
    mouse.Move(106, 300);
    EXPECT_EQ(V()->Strings(0), c.After6);
    mouse.Release(106, 300);
  }
  QLocale::setDefault(before);
  // One for each of the three drags, although every drag has two moves.
  EXPECT_EQ(Modifications, 3);
}

TEST_F(WorkspaceGuides, AGuideReleasedWithinThreeUnitsOfAnEdgeGoes) {
  // The rectangle is in pixels, so dividing by the scale gives the page units the mouse driver
  // takes.
  const double bottom = m.WorkspaceRect().height() / m.Scale();
  struct Case {
    double Y;
    bool Kept;
  };
  // The limit itself is kept: 3 units from the top or bottom edge leaves the guide, 2 units
  // removes it.
  const Case cases[] = {{2, false}, {3, true}, {bottom - 3, true}, {bottom - 2, false}};
  for (const Case& c : cases) {
    SetEntries(H(), {"300", "400"});
    mouse.Hover(300, 400);
    ASSERT_EQ(m.GuideIndex(), 1);
    EXPECT_EQ(m.Cursor(), crVSplit);
    mouse.Press(300, 400);
    mouse.Move(300, c.Y);
    mouse.Release(300, c.Y);
    EXPECT_EQ(H()->Count(), c.Kept ? 2 : 1) << c.Y;
    EXPECT_EQ(H()->Strings(0), "300") << c.Y;
  }
}

TEST_F(WorkspaceGuides, AGuideListShortenedAfterTheHoverIsLeftAlone) {
  SetEntries(H(), {"300", "400"});
  mouse.Hover(300, 400);
  ASSERT_EQ(m.GuideIndex(), 1);
  SetEntries(H(), {"300"});  // as an undo would
  // The model still holds index 1 from the hover, but the list now ends at index 0. The drag to
  // the edge may neither write to the missing entry nor delete the remaining one.
  mouse.Press(300, 400);
  mouse.Move(300, 2);
  mouse.Release(300, 2);
  EXPECT_EQ(Entries(H()), QStringList{"300"});
}

TEST_F(WorkspaceGuides, EntriesThatAreNoNumberArePassedOverWhenDrawingAndHovering) {
  SetEntries(V(), {"abc", "100,5", ""});
  SetEntries(H(), {"x1"});
  m.SetShowGrid(false);
  // The entry 100,5 reads as 100.5 units, which is pixel 201 at scale 2.
  EXPECT_EQ(Pixel(201, 600), GuideColor);
  EXPECT_NE(Pixel(199, 600), GuideColor);
  mouse.Hover(101, 300);
  // The index is the place in the list, with the unreadable entry 0 counted, so it can be used on
  // the list directly.
  EXPECT_EQ(m.GuideIndex(), 1);
  // Hidden, nothing is drawn or hovered.
  m.SetShowGuides(false);
  EXPECT_NE(Pixel(201, 600), GuideColor);
  mouse.Hover(101, 300);
  EXPECT_NE(m.MouseMode, TkboDesignMode1::dmMoveGuide);
}

TEST_F(WorkspaceGuides, EqualTopsShowOneVirtualLineUntilTheNextPaint) {
  m.SetShowGrid(false);
  mouse.Hover(50, 60);
  mouse.Press(50, 60);
  mouse.Move(55, 60);
  ASSERT_EQ(m.VirtualGuides().Count(), 1);
  // Kept as a copy, because painting empties the list.
  const TkboGuideItem line = m.VirtualGuides().Items(0);
  EXPECT_DOUBLE_EQ(line.Y1, 50);
  EXPECT_DOUBLE_EQ(line.Y2, 50);
  EXPECT_DOUBLE_EQ(line.X2, 200);
  // Between the two objects, drawn while the button is down.
  EXPECT_EQ(Pixel(300, 100), GuideColor);
  // The Pixel call above was itself a paint and used up the line, so the next one finds nothing to
  // draw even though the button is still down.
  EXPECT_EQ(m.VirtualGuides().Count(), 0);
  EXPECT_NE(Pixel(300, 100), GuideColor);
  mouse.Release(55, 60);
  EXPECT_EQ(m.VirtualGuides().Count(), 0);
}

TEST_F(WorkspaceGuides, ColumnLinesOfMultiColumnPages) {
  TkboReportPage* page = w.Designer.ReportPage();
  m.SetShowGrid(false);
  // Column positions are millimetres: 95 of them turned into page units, then into pixels by the
  // scale of 2.
  const int x = int(Round(95 * kboMillimetre * 2));
  page->SetColumns(1);
  SetEntries(page->ColumnPositions(), {"0", "95"});
  EXPECT_NE(Pixel(x, 600), Silver);
  page->SetColumns(2);
  // Written again after SetColumns, so the check does not rest on what that call leaves in the
  // list. The column at 0 gets no line.
  SetEntries(page->ColumnPositions(), {"0", "95"});
  EXPECT_EQ(Pixel(x, 600), Silver);
  EXPECT_NE(Pixel(0, 600), Silver);
}

}  // namespace
