// Pasted objects following the mouse, the drop button of text objects in
// data bands with its field list, and what a reload or a deletion leaves of
// them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboSubreport.h"
#include "platform/ui/kboVirtualKeys.h"
#include "tests/designer/workspace/workspace_mouse.h"

namespace {

// Memo (10, 50)-(110, 80) and Shape (200, 50)-(280, 90), absolute units, at scale 2.
struct PasteDrop : ::testing::Test {
  PasteDrop() : m(w.Model()), mouse(m) {
    m.SetGridAlign(false);
    m.OnModify = [this] { ++Modifications; };
    m.ShowFieldList = [this](const TkboFieldListRequest& r) { Requests << r; };
    m.CloseFieldList = [this] { ++Closes; };
    DataSet = kbo::Create<TkboUserDataSet>(w.Designer.Report());
    DataSet->SetName(QStringLiteral("Customers"));
    DataSet->Fields()->Add(QStringLiteral("Id"));
    DataSet->Fields()->Add(QStringLiteral("Name"));
    w.Band->SetDataSet(DataSet);
  }
  // The button's 16 x 16 pixels: the memo's right edge 110 and top 50.
  QImage Button() const { return w.Paint(QRect(204, 102, 16, 16)); }
  static bool ShowsButton(const QImage& image) { return (image.pixel(7, 7) & 0xFFFFFF) == 0; }

  WorkspaceWindow w;
  TDesignerWorkspaceModel& m;
  MouseDriver mouse;
  TkboUserDataSet* DataSet;
  QList<TkboFieldListRequest> Requests;
  int Modifications = 0, Closes = 0;
};

TEST_F(PasteDrop, PastedObjectsFollowTheMouseUntilAClickPlacesThem) {
  w.Select({w.Memo});
  m.StartPasteDrag();
  ASSERT_TRUE(m.PasteDragging());
  // Grabbed 20 pixels right of and below its corner on the page, (10, 50)
  // units: (40, 120) pixels at scale 2.
  m.MouseMove({}, 60, 140);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 20);
  EXPECT_DOUBLE_EQ(w.Memo->Top(), 40);
  m.MouseMove({}, 70, 140);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 25);
  // The click: its press finds the gesture under way, its release ends it.
  m.MouseDown(mbLeft, {}, 70, 140);
  m.MouseUp(mbLeft, {}, 70, 140);
  EXPECT_FALSE(m.PasteDragging());
  EXPECT_EQ(Modifications, 1);
  m.MouseMove({}, 200, 200);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 25);
}

// Placed with its top in the band's caption strip, a pasted object goes into
// the band at its top; placed outside every band it stays on the page.
TEST_F(PasteDrop, APasteOnACaptionStripGoesIntoItsBand) {
  m.SetShowBandCaptions(true);
  ASSERT_GT(m.BandCaptionHeight(), 15);
  TkboReportPage* page = w.Designer.ReportPage();
  const struct {
    double Top;
    TkboComponent* Parent;
    double AbsTop;
  } cases[] = {{10, w.Band, 20}, {130, page, 130}};
  for (const auto& c : cases) {
    auto* pasted = AddObject<TkboMemoView>(page, "Pasted", 10, 200, 50, 10);
    w.Designer.Objects().append(pasted);
    w.Select({pasted});
    // The pointer off the workspace, as a paste from the menu bar leaves it.
    m.MouseLeave();
    m.StartPasteDrag();
    // Grabbed at (20, 210) units, put down with its top at c.Top.
    m.MouseMove({}, 40, m.ToPixel(c.Top + 10));
    m.MouseDown(mbLeft, {}, 40, m.ToPixel(c.Top + 10));
    m.MouseUp(mbLeft, {}, 40, m.ToPixel(c.Top + 10));
    EXPECT_EQ(pasted->Parent(), c.Parent) << c.Top;
    EXPECT_DOUBLE_EQ(pasted->AbsTop(), c.AbsTop) << c.Top;
    w.Designer.Objects().removeAll(pasted);
    w.Select({});
    TObject::Free(pasted);
  }
}

// With the pointer over the workspace a paste puts the copy's top-left
// corner at the pointer, held on the page, and the click there puts it into
// the band under the pointer, its caption strip included.
TEST_F(PasteDrop, APasteUnderThePointerGoesToThePointerAndIntoTheBandUnderIt) {
  m.SetShowBandCaptions(true);
  TkboReportPage* page = w.Designer.ReportPage();
  const double strip = 20 - m.BandCaptionHeight() / 2;
  const struct {
    double X, Y;
    TkboComponent* Parent;
    double Left, AbsTop;
  } cases[] = {
      {40, strip, w.Band, 40, 20},  // on the caption strip: at the band's top
      {40, 60, w.Band, 40, 60},
      {700, 130, page, 718 - 50, 130},  // held on the page
      {40, 1200, page, 40, 1047 - 10},
  };
  for (const auto& c : cases) {
    auto* pasted = AddObject<TkboMemoView>(page, "Pasted", 300, 600, 50, 10);
    w.Designer.Objects().append(pasted);
    w.Select({pasted});
    const int x = m.ToPixel(c.X), y = m.ToPixel(c.Y);
    m.MouseMove({}, x, y);
    m.StartPasteDrag();
    EXPECT_DOUBLE_EQ(pasted->AbsLeft(), c.Left) << c.Y;
    // A click without a move records the paste, once the band holds it; the
    // release of the paste's keys announces nothing yet.
    const int modifications = Modifications;
    m.KeyUp(0, {});
    EXPECT_EQ(Modifications, modifications) << c.Y;
    m.MouseDown(mbLeft, {}, x, y);
    m.MouseUp(mbLeft, {}, x, y);
    EXPECT_EQ(Modifications, modifications + 1) << c.Y;
    EXPECT_EQ(pasted->Parent(), c.Parent) << c.Y;
    EXPECT_DOUBLE_EQ(pasted->AbsLeft(), c.Left) << c.Y;
    EXPECT_DOUBLE_EQ(pasted->AbsTop(), c.AbsTop) << c.Y;
    w.Designer.Objects().removeAll(pasted);
    w.Select({});
    TObject::Free(pasted);
  }
  // The pointer gone from the workspace: taken 20 pixels from its corner.
  m.MouseLeave();
  w.Select({w.Memo});
  m.StartPasteDrag();
  m.MouseMove({}, 60, 120);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 20);
}

TEST_F(PasteDrop, EscapeDeletesExactlyThePastedObjects) {
  auto* other = AddObject<TkboMemoView>(w.Band, "Other", 400, 30, 50, 20);
  w.Designer.UpdateObjects();
  w.Select({w.Memo, w.Shape});
  m.StartPasteDrag();
  m.MouseMove({}, 100, 100);
  m.KeyDown(VK_ESCAPE, {});
  EXPECT_FALSE(m.PasteDragging());
  const QList<TkboComponent*> left = w.Band->Objects();
  EXPECT_TRUE(left == QList<TkboComponent*>{other});
  EXPECT_TRUE(w.Designer.Objects().contains(w.Band));
}

TEST_F(PasteDrop, TheWidgetKeepsThePasteDragThroughMovesWithoutAButton) {
  w.Select({w.Memo});
  m.StartPasteDrag();
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w.Workspace->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w.Workspace, &e);
  };
  send(QEvent::MouseMove, QPointF(60, 120), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(m.PasteDragging());
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 20);
  send(QEvent::MouseButtonPress, QPointF(60, 120), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Modifications, 0);
  send(QEvent::MouseButtonRelease, QPointF(60, 120), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(m.PasteDragging());
  EXPECT_EQ(Modifications, 1);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), 20);
}

TEST_F(PasteDrop, TheDropButtonShowsOnTextsInBandsWithFields) {
  mouse.Hover(50, 60);
  EXPECT_EQ(m.DropButtonMemo(), w.Memo);
  EXPECT_TRUE(ShowsButton(Button()));
  // Not without the setting, and not for a data set without fields.
  m.SetDropFields(false);
  EXPECT_FALSE(ShowsButton(Button()));
  m.SetDropFields(true);
  mouse.Hover(300, 300);
  EXPECT_EQ(m.DropButtonMemo(), nullptr);
  EXPECT_FALSE(ShowsButton(Button()));
  DataSet->Fields()->Clear();
  mouse.Hover(50, 60);
  EXPECT_EQ(m.DropButtonMemo(), nullptr);
}

TEST_F(PasteDrop, TheButtonOpensTheFieldListAndAChoiceSetsTheField) {
  w.Memo->SetDataField(QStringLiteral("Name"));
  w.Select({w.Memo});
  mouse.Hover(105, 52);
  ASSERT_EQ(m.DropButtonMemo(), w.Memo);
  const TkboRect before{w.Memo->Left(), w.Memo->Top(), w.Memo->Width(), w.Memo->Height()};
  mouse.Press(105, 52);
  ASSERT_EQ(Requests.size(), 1);
  EXPECT_EQ(Requests[0].Fields, QStringList({"Id", "Name"}));
  EXPECT_EQ(Requests[0].Selected, 1);
  EXPECT_EQ(Requests[0].Bounds, QRect(80, 118, 140, 162));
  // Neither a move nor a rubber band: the release finds nothing under way.
  EXPECT_FALSE(m.MouseButtonDown);
  mouse.Move(150, 90);
  mouse.Release(150, 90);
  EXPECT_DOUBLE_EQ(w.Memo->Left(), before.Left);
  EXPECT_DOUBLE_EQ(w.Memo->Top(), before.Top);
  EXPECT_EQ(m.SelectionRect.Left, m.SelectionRect.Right);
  w.Memo->SetDataField(QString());
  m.ChooseField(QStringLiteral("Name"));
  EXPECT_EQ(w.Memo->DataSet(), DataSet);
  EXPECT_EQ(w.Memo->DataField(), "Name");
  EXPECT_EQ(Modifications, 1);
  EXPECT_EQ(Closes, 1);
  EXPECT_FALSE(m.FieldListShown());
}

TEST_F(PasteDrop, ABandWithoutDataSetOpensNothing) {
  mouse.Hover(105, 52);
  ASSERT_EQ(m.DropButtonMemo(), w.Memo);
  w.Band->SetDataSet(nullptr);
  mouse.Press(105, 52);
  EXPECT_TRUE(Requests.isEmpty());
  EXPECT_FALSE(m.FieldListShown());
  EXPECT_FALSE(m.MouseButtonDown);
}

// An undo reloads the report: the memos of the button and of the open list
// are freed, and neither the next paint nor a late choice may touch them.
TEST_F(PasteDrop, AReloadForgetsTheButtonAndClosesTheList) {
  mouse.Hover(105, 52);
  mouse.Press(105, 52);
  ASSERT_TRUE(m.FieldListShown());
  m.Lock();
  EXPECT_EQ(Closes, 1);
  EXPECT_EQ(m.DropButtonMemo(), nullptr);
  TObject::Free(w.Memo);
  w.Designer.UpdateObjects();
  m.SetPage(w.Designer.ReportPage());
  m.Unlock();
  EXPECT_FALSE(ShowsButton(Button()));
  m.ChooseField(QStringLiteral("Name"));
  EXPECT_EQ(Modifications, 0);
  // A page change does the same.
  auto* memo = AddObject<TkboMemoView>(w.Band, "Memo2", 10, 30, 100, 30);
  w.Designer.UpdateObjects();
  mouse.Hover(50, 60);
  ASSERT_EQ(m.DropButtonMemo(), memo);
  m.SetPage(w.Designer.ReportPage());
  EXPECT_EQ(m.DropButtonMemo(), nullptr);
}

TEST_F(PasteDrop, DeletingASubreportReloadsThePageTabs) {
  QList<int> reloads;
  m.ReloadPages = [&](int index) { reloads << index; };
  mouse.Hover(50, 60);
  w.Select({w.Memo});
  m.DeleteObjects();
  EXPECT_TRUE(reloads.isEmpty());
  EXPECT_EQ(m.DropButtonMemo(), nullptr);
  auto* sub = AddObject<TkboSubreport>(w.Band, "Subreport1", 300, 10, 100, 40);
  w.Designer.UpdateObjects();
  w.Select({sub});
  m.DeleteObjects();
  EXPECT_EQ(reloads, QList<int>{0});
}

// The list as the designer's widget opens it: offscreen, a click on a name.
TEST(PasteDropWidget, TheFieldListPopupChoosesTheClickedName) {
  WorkspaceWindow ww;
  TDesignerWorkspaceModel& wm = ww.Model();
  auto* dataSet = kbo::Create<TkboUserDataSet>(ww.Designer.Report());
  dataSet->Fields()->Add(QStringLiteral("Id"));
  dataSet->Fields()->Add(QStringLiteral("Name"));
  ww.Band->SetDataSet(dataSet);
  int modifications = 0;
  wm.OnModify = [&] { ++modifications; };
  MouseDriver driver(wm);
  driver.Hover(105, 52);
  driver.Press(105, 52);
  ASSERT_TRUE(ww.Workspace->FieldListPopup());
  auto* list = ww.Workspace->FieldListPopup()->findChild<QListWidget*>(QStringLiteral("FieldListBox"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), 2);
  const QRect item = list->visualItemRect(list->item(1));
  EXPECT_EQ(item.height(), 16);
  QMouseEvent press(QEvent::MouseButtonPress, item.center(), list->viewport()->mapToGlobal(item.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, item.center(), list->viewport()->mapToGlobal(item.center()),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &release);
  EXPECT_EQ(ww.Memo->DataField(), "Name");
  EXPECT_EQ(ww.Memo->DataSet(), dataSet);
  EXPECT_EQ(modifications, 1);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ww.Workspace->FieldListPopup());
  EXPECT_FALSE(wm.FieldListShown());
}

}  // namespace
