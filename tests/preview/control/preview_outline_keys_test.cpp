// The preview control's outline tree, its side panels and its keys.
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include "tests/preview/control/preview_fixture.h"

namespace {

using kbotest::PreviewTest;
using kbotest::TreeOutline;
using Node = TreeOutline::Node;

// Checks the control's side panels and keyboard through the real widgets: the outline tree, the
// thumbnail strip, the splitter beside them, and key events sent to the control. The outline is
// set on the pages double before the report is attached, because attaching is what fills the tree;
// options that shape the tree or the panels go in before that too. Outline and thumbnails take
// turns in one strip of a shared width, and the workspace gets what is left. The key tests start
// from a zoomed page in the middle of the report, so that each movement has room both ways.
class PreviewOutline : public PreviewTest {
 protected:
  // "One" (page 0) with "Two" (page 2, top 50) under it, then "Three".
  void SetUp() override {
    PreviewTest::SetUp();
    // Pages count from 0 here and from 1 in the tree, so "Two" on page 2 shows up as page 3.
    // Nothing is attached yet, which lets a test change the outline or the options first.
    Pages->Tree()->Roots = {{"One", 0, 0, {{"Two", 2, 50, {}}}}, {"Three", 1, 0, {}}};
  }
  // Without a child index this gives the top-level item itself. The tree owns the items, so a
  // pointer should not be kept across a refill.
  QTreeWidgetItem* Item(int top, int child = -1) const {
    QTreeWidgetItem* item = P->Outline()->topLevelItem(top);
    return child < 0 ? item : item->child(child);
  }
};

TEST_F(PreviewOutline, TheTreeHoldsTextsPagesAndTops) {
  Attach(3);
  ASSERT_EQ(P->Outline()->topLevelItemCount(), 2);
  const struct {
    QTreeWidgetItem* Item;
    const char* Text;
    int Page, Top;
  } cases[] = {{Item(0), "One", 1, 0}, {Item(0, 0), "Two", 3, 50}, {Item(1), "Three", 2, 0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.Item);
    EXPECT_EQ(c.Item->text(0), QLatin1String(c.Text));
    // The item carries its target in two data roles: the page number, then the offset from the
    // page's top.
    EXPECT_EQ(c.Item->data(0, Qt::UserRole).toInt(), c.Page) << c.Text;
    EXPECT_EQ(c.Item->data(0, Qt::UserRole + 1).toInt(), c.Top) << c.Text;
  }
  EXPECT_TRUE(Item(0)->isExpanded()) << "OutlineExpand is on by default";
}

TEST_F(PreviewOutline, ExpansionFollowsTheOptionAndThePopup) {
  Report->PreviewOptions()->OutlineExpand = false;
  Attach(3);
  EXPECT_FALSE(Item(0)->isExpanded());
  const QList<QAction*> actions = P->OutlinePopup()->actions();
  ASSERT_EQ(actions.size(), 2);
  actions[1]->trigger();  // expand all
  EXPECT_TRUE(Item(0)->isExpanded());
  actions[0]->trigger();  // collapse all
  EXPECT_FALSE(Item(0)->isExpanded());
}

TEST_F(PreviewOutline, AClickScrollsToTheNodesPlace) {
  Attach(3);
  Pages->PageCount = 3;
  // OutlineClick takes no argument, so the item has to be made the tree's current one first.
  P->Outline()->setCurrentItem(Item(0, 0));
  P->OutlineClick();
  // Page 3 at its top edge plus the margin-less offset 50 at zoom 1.
  const TRect r = W()->PageList().GetPageBounds(2, W()->ClientWidth(), W()->Zoom);
  EXPECT_EQ(W()->VertPosition(), std::min(r.Top - 10 + 50, W()->VertRange() - W()->VertPage()));
  EXPECT_EQ(P->PageNo(), 3);
}

TEST_F(PreviewOutline, ADeepOutlineFillsWithoutRunningOutOfStack) {
  // 3,000 levels, one item each.
  Node deep{"level 0", 0, 0, {}};
  // The pointer into Children stays valid because each vector gets a single item, and gets it
  // before the pointer moves on.
  Node* at = &deep;
  for (int i = 1; i < 3000; ++i) {
    at->Children.push_back({QStringLiteral("level %1").arg(i), 0, 0, {}});
    at = &at->Children.back();
  }
  Pages->Tree()->Roots = {std::move(deep)};
  Attach(1);
  int count = 0, depth = 0;
  for (QTreeWidgetItemIterator it(P->Outline()); *it; ++it) {
    ++count;
    int d = 0;
    // Depth is the number of ancestors, 0 for a top-level item. The walk up the parents is a loop,
    // so the check does not recurse either.
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++d;
    depth = std::max(depth, d);
  }
  EXPECT_EQ(count, 3000);
  // Levels past the limit are flattened, not dropped: the count above stays at 3000 while the
  // depth is capped.
  EXPECT_LE(depth, 256);
  // Items past the deepest level keep their order.
  QTreeWidgetItem* last = nullptr;
  for (QTreeWidgetItemIterator it(P->Outline()); *it; ++it) last = *it;
  EXPECT_EQ(last->text(0), "level 2999");
}

TEST_F(PreviewOutline, OutlineAndThumbnailsExcludeEachOther) {
  Attach(3);
  P->SetOutlineVisible(true);
  EXPECT_TRUE(P->OutlineVisible());
  EXPECT_TRUE(P->Splitter()->isVisible());
  const int withOutline = W()->width();
  // The strip takes its default 120 and the splitter 4, which leaves 876 of 1000.
  EXPECT_EQ(withOutline, P->width() - 120 - 4);
  P->SetThumbnailVisible(true);
  EXPECT_TRUE(P->ThumbnailVisible());
  EXPECT_FALSE(P->OutlineVisible());
  P->SetOutlineVisible(true);
  EXPECT_FALSE(P->ThumbnailVisible());
  P->SetOutlineVisible(false);
  // With neither panel showing, the splitter goes too and the workspace takes the full width.
  EXPECT_FALSE(P->Splitter()->isVisible());
  EXPECT_EQ(W()->width(), P->width());
}

TEST_F(PreviewOutline, ThumbnailsShownOnTheLastPageOfAShortReportStartAtTheTop) {
  // Three thumbnails fit the strip: the page taken while it was hidden
  // scrolls nothing once it shows.
  Attach(3);
  // The order matters: the page changes while the strip is still hidden, then the strip is shown.
  P->Last();
  P->SetThumbnailVisible(true);
  EXPECT_EQ(P->Thumbnail()->VertPosition(), 0);
  EXPECT_TRUE(P->Thumbnail()->VertScrollBar()->isHidden());
}

TEST_F(PreviewOutline, TheOutlineWidthStaysInsideTheControl) {
  // A negative width becomes 0. One that is too large leaves just the splitter's 4 pixels, 996 of
  // 1000, and a workspace of width 0.
  const struct { int Stored, Shown; } cases[] = {{200, 200}, {-50, 0}, {5000, 1000 - 4}};
  for (const auto& c : cases) {
    Report->PreviewOptions()->OutlineWidth = c.Stored;
    Report->PreviewOptions()->OutlineVisible = true;
    // The stored width and visibility are to be taken up by a control that has not been attached
    // before, hence a new one for each case.
    P = std::make_unique<TkboPreview>();
    P->resize(1000, 700);
    P->show();
    Report->SetPreviewPages(Pages);
    Report->SetPreview(P.get());
    EXPECT_EQ(P->Outline()->width(), c.Shown) << c.Stored;
    EXPECT_GE(P->Workspace()->width(), 0) << c.Stored;
    EXPECT_LE(P->Outline()->geometry().right(), P->width()) << c.Stored;
  }
}

TEST_F(PreviewOutline, TheSplitterSizesWhicheverSideShows) {
  Attach(3);
  P->SetThumbnailVisible(true);
  const int pageX = P->Thumbnail()->PageList().Items(0).X;
  // The global point is worked out at the moment of sending, so the same local point means a new
  // place on screen once the bar has moved.
  const auto send = [this](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, p, P->Splitter()->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(P->Splitter(), &event);
  };
  // Each event in the bar's coordinates, which move with it.
  send(QEvent::MouseButtonPress, QPoint(2, 100), Qt::LeftButton, Qt::LeftButton);
  // Pressed at 2 and moved to 27, the bar goes 25 to the right, from 120 to 145. It has then moved
  // under the mouse, so the second 27 adds another 25 and ends at 170. The release at 2 is back at
  // the grip point and adds nothing.
  send(QEvent::MouseMove, QPoint(27, 100), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, QPoint(27, 100), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(2, 100), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(P->Thumbnail()->width(), 170);
  EXPECT_EQ(P->OutlineWidth(), 170);
  EXPECT_EQ(W()->x(), 174);
  EXPECT_EQ(W()->width(), P->width() - 174);
  // The strip grew by 50 and its pages are centred, so they move by half of that.
  EXPECT_EQ(P->Thumbnail()->PageList().Items(0).X, pageX + 25) << "the pages are laid out again";
  // The width belongs to the strip, not to one panel: the outline opens at what was dragged for
  // the thumbnails.
  P->SetOutlineVisible(true);
  EXPECT_EQ(P->Outline()->width(), 170);
}

class PreviewKeys : public PreviewTest {
 protected:
  // Zoom 2 makes the page larger than the view, and page 3 of 5 with a horizontal position of 200
  // leaves space for the arrow and page keys in both directions.
  void SetUp() override {
    PreviewTest::SetUp();
    Attach(5);
    P->SetZoom(2);
    P->SetPageNo(3);
    W()->SetHorzPosition(200);
    P->setFocus();
  }
  // The event goes straight to the control and is handled before sendEvent returns, so results can
  // be read at once.
  void Press(int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(P.get(), &event);
  }
};

TEST_F(PreviewKeys, TheKeyTable) {
  const TkboPreviewButtons all = TkboPreviewOptions::DefaultButtons;
  const TkboPreviewButtons noPrint = all - TkboPreviewButtons{pbPrint};
  const TkboPreviewButtons noFind = all - TkboPreviewButtons{pbFind};
  // Dialogs: the find dialog or the search's "not found" shown.
  const struct {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    TkboPreviewButtons Buttons;
    int Dx, Dy, Page;
    bool Printed;
    int Dialogs;
  } cases[] = {
      {Qt::Key_Up, Qt::NoModifier, all, 0, -8, -1, false, 0},
      {Qt::Key_Down, Qt::NoModifier, all, 0, 8, -1, false, 0},
      {Qt::Key_Left, Qt::NoModifier, all, -8, 0, -1, false, 0},
      {Qt::Key_Right, Qt::NoModifier, all, 8, 0, -1, false, 0},
      {Qt::Key_PageUp, Qt::NoModifier, all, 0, -300, -1, false, 0},
      {Qt::Key_PageDown, Qt::NoModifier, all, 0, 300, -1, false, 0},
      {Qt::Key_PageUp, Qt::ControlModifier, all, 0, 0, 2, false, 0},
      {Qt::Key_PageDown, Qt::ControlModifier, all, 0, 0, 4, false, 0},
      {Qt::Key_Home, Qt::NoModifier, all, 0, 0, 1, false, 0},
      {Qt::Key_End, Qt::NoModifier, all, 0, 0, 5, false, 0},
      {Qt::Key_P, Qt::ControlModifier, all, 0, 0, 3, true, 0},
      {Qt::Key_P, Qt::ControlModifier, noPrint, 0, 0, 3, false, 0},
      {Qt::Key_P, Qt::NoModifier, all, 0, 0, 3, false, 0},
      {Qt::Key_F3, Qt::NoModifier, all, 0, 0, 3, false, 1},
      {Qt::Key_F3, Qt::NoModifier, noFind, 0, 0, 3, false, 0},
      {Qt::Key_F, Qt::ControlModifier, all, 0, 0, 3, false, 1},
      {Qt::Key_F, Qt::ControlModifier, noFind, 0, 0, 3, false, 0},
      {Qt::Key_F, Qt::NoModifier, all, 0, 0, 3, false, 0},
  };
  int dialogs = 0;
  // Answers a modal dialog with Cancel at once and counts it, so Ctrl+F does not wait for a user.
  Dialogs.OnShowModal = [&](QDialog&) {
    ++dialogs;
    return int(mrCancel);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    Report->PreviewOptions()->Buttons = c.Buttons;
    P->SetPageNo(3);
    // A search that found nothing: F3 may repeat it.
    P->FindText("absent", true, false);
    // The search just made leaves a "not found" message of its own, which must not be counted for
    // the key.
    Dialogs.Messages.clear();
    dialogs = 0;
    // Read after the page change and the search, since both may scroll the view.
    const int horz = W()->HorzPosition(), vert = W()->VertPosition();
    Pages->Calls.clear();
    Press(c.Key, c.Modifiers);
    if (c.Page < 0) {
      EXPECT_EQ(W()->HorzPosition() - horz, c.Dx);
      EXPECT_EQ(W()->VertPosition() - vert, c.Dy);
    } else {
      EXPECT_EQ(P->PageNo(), c.Page);
    }
    EXPECT_EQ(Pages->Calls.contains("Print"), c.Printed);
    EXPECT_EQ(dialogs + int(Dialogs.Messages.size()), c.Dialogs);
  }
}

TEST_F(PreviewKeys, ALayoutOrAnAttachStopsF3) {
  P->FindText("absent", true, false);
  EXPECT_TRUE(P->FindNextAllowed());
  // A new zoom lays the pages out again, and that ends the search which F3 would repeat.
  P->SetZoom(1.5);
  EXPECT_FALSE(P->FindNextAllowed());
  P->FindText("absent", true, false);
  // Attaching the same report again is enough to forget the search.
  Report->SetPreview(P.get());
  EXPECT_FALSE(P->FindNextAllowed());
  EXPECT_FALSE(P->Found());
}

TEST_F(PreviewKeys, PrintIsRefusedWhileAReportRuns) {
  P->ProgressStart(Report, ptRunning, 0);
  // Starting a run makes calls on the pages itself, so the log is emptied before the key. Ctrl+P
  // with the default buttons does print in the key table, which leaves the run as the reason for
  // the refusal.
  Pages->Calls.clear();
  Press(Qt::Key_P, Qt::ControlModifier);
  EXPECT_FALSE(Pages->Calls.contains("Print"));
}

// Keys are handled by the control, so a click on a page area must not take the focus away from it.
TEST_F(PreviewKeys, ThePageAreasTakeNoFocus) {
  EXPECT_EQ(W()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(P->Thumbnail()->focusPolicy(), Qt::NoFocus);
  EXPECT_NE(P->focusPolicy(), Qt::NoFocus);
}

}  // namespace
