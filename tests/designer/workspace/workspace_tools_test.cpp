// The report-page workspace's tools on the model: zoom clicks and boxes,
// the hand in its scroll box, the text tool and the format painter.
#include <gtest/gtest.h>

#include <cmath>

#include "model/kboModelInit.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/values/kboMath.h"
#include "tests/designer/workspace/workspace_mouse.h"

namespace {

// Memo (10, 50)-(110, 80) and Shape (200, 50)-(280, 90), absolute units, at scale 2.
struct WorkspaceTools : ::testing::Test {
  // OnZoom records the requested scale and also applies it, so after a zoom the test goes on at
  // the new scale unless it sets one itself.
  WorkspaceTools() : m(w.Model()), mouse(m) {
    m.OnZoom = [this](double s) {
      Zooms << s;
      m.SetScale(s);
    };
    m.ScrollBoxSize = [this] { return View; };
    m.ScrollPosition = [this] { return Position; };
    m.SetScrollPosition = [this](int x, int y) {
      // Clamped the way a scroll box stops at its ends: with MaxPosition (100, 1000) a request for
      // (110, 5) lands on (100, 5). Scrolls keeps the request as it came.
      Position = {std::clamp(x, 0, MaxPosition.x()), std::clamp(y, 0, MaxPosition.y())};
      Scrolls << QPoint(x, y);
    };
    m.OnModify = [this] { ++Modifications; };
  }

  void Click(TMouseButton button, int x, int y) {
    m.MouseDown(button, {}, x, y);
    m.MouseUp(button, {}, x, y);
  }
  // A drag with the left button, in client pixels.
  void DragPixels(int x0, int y0, int x1, int y1) {
    m.MouseDown(mbLeft, {}, x0, y0);
    m.MouseMove({ssLeft}, x1, y1);
    m.MouseUp(mbLeft, {}, x1, y1);
  }

  WorkspaceWindow w;
  TDesignerWorkspaceModel& m;
  MouseDriver mouse;
  QSize View{816, 616};
  // The limits are too large to cut a request; the hand test lowers them to reach an end.
  QPoint Position, MaxPosition{100000, 100000};
  QList<double> Zooms;
  QList<QPoint> Scrolls;
  int Modifications = 0;
};

TEST_F(WorkspaceTools, ZoomClicksStepByTheScale) {
  struct Case {
    TMouseButton Button;
    double Before;
    double Requested;  // 0: none
  };
  // From 1 or 2 a left click adds 1, from 0.5 it adds 0.25. A right click takes 1 off at 2 but
  // 0.25 at 1, where a full step would end at 0. From 0.45 it still reaches 0.2, while 0.4 would
  // give 0.15 and nothing is asked.
  const Case cases[] = {{mbLeft, 1, 2},     {mbLeft, 2, 3},       {mbLeft, 0.5, 0.75}, {mbRight, 2, 1},
                        {mbRight, 1, 0.75}, {mbRight, 0.45, 0.2}, {mbRight, 0.4, 0}};
  m.SetTool(dtZoom);
  for (const Case& c : cases) {
    m.SetScale(c.Before);
    Zooms.clear();
    Click(c.Button, 100, 100);
    const char* name = c.Button == mbRight ? " right" : " left";
    // Qt's comparison of two empty lists of numbers trips the sanitizer.
    if (c.Requested) {
      EXPECT_EQ(Zooms, QList<double>{c.Requested}) << c.Before << name;
    } else {
      EXPECT_TRUE(Zooms.isEmpty()) << c.Before << name;
    }
    EXPECT_EQ(m.MouseMode, TkboDesignMode1::dmNone);
  }
  // A box of 5 x 50 pixels is still a click.
  m.SetScale(1);
  Zooms.clear();
  // The width of 5 decides although the height is 50: the result is the step from 1 to 2, not a
  // scale fitted to the box.
  DragPixels(100, 100, 105, 150);
  EXPECT_EQ(Zooms, QList<double>{2});
}

TEST_F(WorkspaceTools, ZoomBoxFillsTheViewWithTheBoxCornerAtItsCorner) {
  m.SetTool(dtZoom);
  m.SetScale(1);
  DragPixels(300, 200, 100, 100);  // drawn from its bottom-right corner
  // (816 - 16) / 200 against (616 - 16) / 100: the width limits.
  ASSERT_EQ(Zooms, QList<double>{4});
  const TkboReportPage* page = w.Designer.ReportPage();
  // The corner meant is the top left one, (100, 100), whichever way the box was drawn. At scale 1
  // its pixels equal page units; the margin is turned from millimetres into units and added before
  // the sum is multiplied by the new scale.
  const QPoint expected(int(Round((100 + kboMillimetre * page->LeftMargin) * 4)),
                        int(Round((100 + kboMillimetre * page->TopMargin) * 4)));
  EXPECT_EQ(Scrolls.last(), expected);
  // Nothing of the box stays drawn.
  EXPECT_EQ(m.SelectionRect.Left, m.SelectionRect.Right);
}

TEST_F(WorkspaceTools, ZoomBoxInANarrowViewNeverAsksForScaleZeroOrBelow) {
  m.SetTool(dtZoom);
  m.SetScale(1);
  // Less the 16 pixels taken off the view, these widths leave -6, 0 and -16, so a plain division
  // by the box would give zero or a negative scale.
  for (const QSize view : {QSize(10, 10), QSize(16, 16), QSize(0, 0)}) {
    View = view;
    Zooms.clear();
    DragPixels(100, 100, 300, 200);
    ASSERT_EQ(Zooms.size(), 1) << view.width();
    EXPECT_GT(Zooms.first(), 0) << view.width();
    EXPECT_GT(m.Scale(), 0);
  }
}

TEST_F(WorkspaceTools, HandMovesThePageAndHoldsThePointOnlyWhereTheViewStoppedMoving) {
  m.SetTool(dtHand);
  // The view starts at its right end. Ten pixels to the left would ask for 110 and change nothing,
  // while five up move it from 0 to 5.
  Position = {100, 0};
  MaxPosition = {100, 1000};
  m.MouseDown(mbLeft, {}, 50, 50);
  m.MouseMove({ssLeft}, 40, 45);
  EXPECT_EQ(Position, QPoint(100, 5));
  // Horizontally at its end: the grab point follows the mouse there only.
  EXPECT_EQ(m.LastMousePoint.X, 40);
  // The page moved 5 pixels along with the mouse, so the grabbed spot is at 50 again in the
  // workspace's own pixels; storing 45 would count that shift twice on the next move.
  EXPECT_EQ(m.LastMousePoint.Y, 50);
  EXPECT_EQ(m.Cursor(), crHand);
  m.MouseUp(mbLeft, {}, 40, 45);
  EXPECT_TRUE(w.Designer.SelectedObjects() == QList<TkboComponent*>{w.Designer.ReportPage()});
}

TEST_F(WorkspaceTools, TextToolEditsTheTextUnderASmallDrag) {
  int inserts = 0;
  m.OnInsert = [&] { ++inserts; };
  m.SetTool(dtText);
  // 4 x 40 pixels inside the memo (20..220, 100..160 at scale 2).
  DragPixels(40, 110, 44, 150);
  // A side of 4 pixels makes the drag count as a click, so no new object is asked for.
  EXPECT_EQ(inserts, 0);
  EXPECT_EQ(m.InplaceObject.get(), w.Memo);
  EXPECT_TRUE(w.Designer.SelectedObjects() == QList<TkboComponent*>{w.Memo});
  EXPECT_FALSE(m.MouseButtonDown);
}

TEST_F(WorkspaceTools, TextToolDrawsANewTextOnTheGrid) {
  struct Case {
    bool DotMatrix;
    const kbo::ClassInfo* Class;
  };
  const Case cases[] = {{false, &TkboMemoView::StaticClassInfo()},
                        {true, &TkboDMPMemoView::StaticClassInfo()}};
  for (const Case& c : cases) {
    WorkspaceWindow ww;
    TDesignerWorkspaceModel& wm = ww.Model();
    if (c.DotMatrix) wm.SetPage(kbo::Create<TkboDMPPage>(ww.Designer.Report()));
    TkboInsertion seen;
    TkboMemoView* created = nullptr;
    // As the designer does: the object is made and selected.
    wm.OnInsert = [&] {
      // Copied inside the callback, as the model has cleared its insertion by the time MouseUp
      // returns.
      seen = wm.Insertion();
      // The insertion is in page units, but the object's top counts from the band, whose top is
      // 20.
      created = AddObject<TkboMemoView>(ww.Band, "New", seen.Left, seen.Top - 20, seen.Width, seen.Height);
      ww.Designer.Objects() << created;
      // OnInsert returns nothing, so the model has to find the new object through these lists.
      ww.Designer.SelectedObjects() = {created};
    };
    wm.SetTool(dtText);
    // At scale 2 this is (250, 150) on the page, clear of the memo and the shape.
    wm.MouseDown(mbLeft, {}, 500, 300);
    wm.MouseMove({ssLeft}, 540, 320);
    wm.MouseUp(mbLeft, {}, 540, 320);
    ASSERT_TRUE(created) << c.DotMatrix;
    EXPECT_EQ(seen.ComponentClass, c.Class);
    const double g = kboMillimetre;
    // Pixels are cut down to whole millimetre steps first and divided by the scale of 2
    // afterwards. The size is the difference of two snapped edges, not the snapped length of the
    // drag.
    const auto grid = [g](int pixel) { return std::trunc(pixel / g) * g; };
    EXPECT_DOUBLE_EQ(seen.Left, grid(500) / 2);
    EXPECT_DOUBLE_EQ(seen.Top, grid(300) / 2);
    EXPECT_DOUBLE_EQ(seen.Width, (grid(540) - grid(500)) / 2);
    EXPECT_DOUBLE_EQ(seen.Height, (grid(320) - grid(300)) / 2);
    EXPECT_EQ(wm.InplaceObject.get(), created);
    EXPECT_EQ(wm.Insertion().ComponentClass, nullptr);
  }
}

TEST_F(WorkspaceTools, FormatPainterFormatsTheNextTextBelowTheClickAndSkipsLockedOnes) {
  // Tops are relative to the band at 20, so both new memos cover the same rectangle as Memo1 and
  // the click hits all three.
  auto* under = AddObject<TkboMemoView>(w.Band, "Under", 10, 30, 100, 30);
  auto* locked = AddObject<TkboMemoView>(w.Band, "Locked", 10, 30, 100, 30);
  locked->SetRestrictions({rfDontModify});
  w.Designer.UpdateObjects();
  w.Memo->SetColor(clRed);
  w.Memo->Font()->SetStyle({fsBold});
  w.Memo->Frame()->SetTyp({ftLeft, ftTop});
  w.Memo->SetHAlign(haCenter);
  w.Memo->SetVAlign(vaBottom);
  w.Select({w.Memo});
  m.SetTool(dtFormat);
  // On the selected memo itself; Locked lies on top, Under below it.
  mouse.Press(50, 60);
  mouse.Release(50, 60);
  EXPECT_EQ(under->GetColor(), clRed);
  EXPECT_TRUE(under->Font()->Style().Contains(fsBold));
  EXPECT_TRUE(under->Frame()->Typ().Contains(ftTop));
  EXPECT_EQ(under->HAlign(), haCenter);
  EXPECT_EQ(under->VAlign(), vaBottom);
  EXPECT_NE(locked->HAlign(), haCenter);
  // Five properties are copied, but the change is announced once.
  EXPECT_EQ(Modifications, 1);
  // Nothing else to format: no change is announced.
  under->SetRestrictions({rfDontModify});
  mouse.Press(50, 60);
  mouse.Release(50, 60);
  EXPECT_EQ(Modifications, 1);
}

TEST_F(WorkspaceTools, DoubleClickEditsOnlyWithTheSelectTool) {
  int edits = 0;
  m.OnEdit = [&] { ++edits; };
  // The selection is the same for both tools, so the tool alone decides whether OnEdit is called.
  w.Select({w.Memo});
  m.SetTool(dtText);
  m.DblClick();
  EXPECT_EQ(edits, 0);
  m.SetTool(dtSelect);
  m.DblClick();
  EXPECT_EQ(edits, 1);
}

}  // namespace
