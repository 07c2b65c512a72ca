// The workspace under the mouse and the scroll: dragging, hover with the
// store's cursor, releases driving clicks and double clicks by the
// workspace's own clock, the thumbnail strip's selection, the page that
// follows a scroll, and positions inside a page.
#include <cmath>
#include <limits>

#include "tests/preview/preview_testutil.h"

namespace {

using kbotest::SendMouse;
using kbotest::WorkspaceTest;

// Drives the workspace with synthetic mouse events and scroll calls and reads the outcome from
// three logs: Events, filled by the handlers set here; Hits, the hit tests that reach the store;
// and Calls, what the preview was told. Each log keeps its own order, so nothing is checked about
// the order between them. Time is the fixture's Tick, which the tests move on by hand between
// clicks. Points come from the page layout and the scroll of that moment, so a test scrolls first
// and asks for its point afterwards.
class WorkspaceMouse : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    // The sender differs by event: a click comes in the preview's name, a double click in the
    // workspace's. Any other sender is logged as "?" and breaks the comparison.
    W->OnClick = [this](QObject* sender) {
      Events << (sender == Preview.get() ? "click(preview)" : "click(?)");
    };
    W->OnDblClick = [this](QObject* sender) {
      Events << (sender == W.get() ? "dblclick(workspace)" : "dblclick(?)");
    };
    W->OnMouseDown = [this](QObject*, TMouseButton button, TShiftState, int x, int y) {
      Events << QStringLiteral("down(%1,%2,%3)").arg(int(button)).arg(x).arg(y);
    };
    Layout(3, 794, 1123);
  }
  // A point on page Index, in client coordinates.
  QPoint On(int index) const {
    // Page bounds count from the start of the scrolled content; taking off the scroll gives what
    // the mouse sees. A point kept over a later scroll no longer lies on the same spot.
    const TRect r = Page(index);
    return QPoint(r.Left + 100 - W->HorzPosition(), r.Top + 100 - W->VertPosition());
  }
  std::vector<TkboMouseIntEvents> HitEvents() const {
    std::vector<TkboMouseIntEvents> events;
    for (const auto& hit : Pages->Hits) events.push_back(hit.Event);
    return events;
  }
  void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(W.get(), QEvent::MouseButtonPress, p, button, button);
    SendMouse(W.get(), QEvent::MouseButtonRelease, p, button);
  }

  QStringList Events;
};

TEST_F(WorkspaceMouse, ADragMovesByItsDelta) {
  W->SetHorzPosition(100);
  W->SetVertPosition(100);
  SendMouse(W.get(), QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
  // The view moves against the mouse: 20 to the left and 40 up take (100, 100) to (120, 140). The
  // next move, 10 right and 40 down, gives (110, 100).
  SendMouse(W.get(), QEvent::MouseMove, QPoint(280, 260), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(W->HorzPosition(), 120);
  EXPECT_EQ(W->VertPosition(), 140);
  SendMouse(W.get(), QEvent::MouseMove, QPoint(290, 300), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(W->HorzPosition(), 110);
  EXPECT_EQ(W->VertPosition(), 100);
  EXPECT_TRUE(Pages->Hits.empty()) << "no hit test while dragging";
  SendMouse(W.get(), QEvent::MouseButtonRelease, QPoint(290, 300));
  // With the drag still on, this move would push the view down by another 100.
  SendMouse(W.get(), QEvent::MouseMove, QPoint(200, 200));
  EXPECT_EQ(W->VertPosition(), 100);
}

TEST_F(WorkspaceMouse, ADoubleClickGivesUpClickUpDoubleClick) {
  const QPoint p = On(0);
  Click(p);
  // 200 lies within the double-click interval; the test of slow clicks uses 401, which lies past
  // it.
  Tick += 200;
  SendMouse(W.get(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  SendMouse(W.get(), QEvent::MouseButtonRelease, p);
  EXPECT_EQ(HitEvents(), (std::vector<TkboMouseIntEvents>{meMouseUp, meClick, meMouseUp, meDbClick}));
  const QString down = QStringLiteral("down(0,%1,%2)").arg(p.x()).arg(p.y());
  // The second release gives both the double click and one more click to the handlers, while the
  // store gets meDbClick in place of a second meClick.
  EXPECT_EQ(Events, (QStringList{down, "click(preview)", down, "dblclick(workspace)", "click(preview)"}));
  EXPECT_EQ(Preview->Calls, (QStringList{"SetPageNo(1)", "SetPageNo(1)"}));
  for (const auto& hit : Pages->Hits) {
    EXPECT_EQ(hit.Index, 0);
    EXPECT_EQ(QPoint(hit.X, hit.Y), p);
    EXPECT_EQ(hit.OffsetX, Page(0).Left);
    EXPECT_EQ(hit.OffsetY, Page(0).Top);
  }
  // The next click after a double click is a single one again.
  Tick += 100;
  // Only 100 after the double click, so its second click must not count as the first of another
  // pair.
  Click(p);
  EXPECT_EQ(HitEvents().back(), meClick);
}

TEST_F(WorkspaceMouse, ClicksSlowerThanTheIntervalAreSingle) {
  Click(On(1));
  Tick += 401;
  Click(On(1));
  EXPECT_EQ(HitEvents(), (std::vector<TkboMouseIntEvents>{meMouseUp, meClick, meMouseUp, meClick}));
  EXPECT_EQ(Preview->Calls, (QStringList{"SetPageNo(2)", "SetPageNo(2)"}));
}

TEST_F(WorkspaceMouse, TheRightButtonGivesNoClick) {
  Click(On(0), Qt::RightButton);
  // The store hears nothing of the right button, but the page is still selected and OnClick still
  // runs.
  EXPECT_TRUE(Pages->Hits.empty());
  EXPECT_EQ(Preview->Calls, QStringList{"SetPageNo(1)"});
  EXPECT_EQ(Events.last(), "click(preview)");
}

TEST_F(WorkspaceMouse, LockedTheMouseOnlyReachesThePreviewsEvents) {
  W->Locked = true;
  W->SetVertPosition(50);
  // Drops what the scroll itself may have reported, so that the empty list below speaks of the
  // mouse alone.
  Preview->Calls.clear();
  SendMouse(W.get(), QEvent::MouseButtonPress, On(0), Qt::LeftButton, Qt::LeftButton);
  SendMouse(W.get(), QEvent::MouseMove, On(0) - QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
  SendMouse(W.get(), QEvent::MouseButtonRelease, On(0) - QPoint(0, 30));
  EXPECT_EQ(W->VertPosition(), 50);
  EXPECT_TRUE(Pages->Hits.empty());
  EXPECT_TRUE(Preview->Calls.empty());
  EXPECT_EQ(Events.size(), 2);
}

TEST_F(WorkspaceMouse, HoverShowsTheCursorOfTheHitTest) {
  SendMouse(W.get(), QEvent::MouseMove, On(0));
  EXPECT_EQ(W->cursor().shape(), Qt::IBeamCursor);
  ASSERT_EQ(Pages->Hits.size(), 1u);
  EXPECT_EQ(Pages->Hits[0].Event, meMouseMove);
  EXPECT_EQ(Pages->Hits[0].Button, Qt::LeftButton);
  // Left of the page nothing asks for a cursor: the hand.
  SendMouse(W.get(), QEvent::MouseMove, QPoint(Page(0).Left - 5, 200));
  EXPECT_EQ(W->cursor().shape(), kboScreenCursor(crHand).shape());
}

TEST_F(WorkspaceMouse, TheThumbnailStripSelectsWithoutScrollingOrHitTests) {
  W->IsThumbnail = true;
  W->SetVertPosition(40);
  const QPoint p = On(1);
  SendMouse(W.get(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  SendMouse(W.get(), QEvent::MouseMove, p - QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
  SendMouse(W.get(), QEvent::MouseButtonRelease, p);
  SendMouse(W.get(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(W->VertPosition(), 40);
  EXPECT_TRUE(Pages->Hits.empty());
  // Press, release and double click together select the page once.
  EXPECT_EQ(Preview->Calls, QStringList{"SetPageNo(2)"});
  for (const QString& e : Events) EXPECT_TRUE(e.startsWith("down")) << e.toStdString();
}

// Scrolls the workspace back to the page it is told, as the preview does.
class ScrollingPreview : public TTestPreview {
 public:
  // Not owned; it must be set before the first SetPageNo, which uses it unchecked.
  TkboPreviewWorkspace* Workspace = nullptr;
  void SetPageNo(int pageNo) override {
    TTestPreview::SetPageNo(pageNo);
    Workspace->PageNo = pageNo;
    Workspace->ScrollToPage(pageNo);
  }
};

TEST_F(WorkspaceMouse, ThePageFollowsAVerticalScroll) {
  auto preview = std::make_unique<ScrollingPreview>();
  preview->Workspace = W.get();
  W->Preview = preview.get();
  // A page counts as in view from a fifth of its height below the view's top.
  W->SetVertPosition(Page(2).Top - 300);
  W->SetVertPosition(Page(2).Top - 200);
  EXPECT_EQ(preview->Calls, (QStringList{"SetPageNo(2)", "SetPageNo(3)"}));
  // SetPageNo(3) calls ScrollToPage from inside the scroll's own report; if that took effect, the
  // view would jump to the page's top under the user's hand.
  EXPECT_EQ(W->VertPosition(), Page(2).Top - 200) << "the page reported does not scroll back";
  // A forced page number wins over the one worked out from the position.
  W->ForcedPageNo = [] { return 1; };
  W->SetVertPosition(Page(2).Top);
  EXPECT_EQ(preview->Calls.last(), "SetPageNo(1)");
  W->SetHorzPosition(30);
  EXPECT_EQ(preview->Calls.size(), 3);
  // Outside its own report, the preview's page scrolls the workspace.
  preview->SetPageNo(2);
  EXPECT_EQ(W->VertPosition(), Page(1).Top - 10);
  // The local preview ends with this test while the workspace lives on in the fixture, so the
  // pointer goes back first.
  W->Preview = Preview.get();
}

TEST_F(WorkspaceMouse, SetPositionMeasuresBelowTheTopMargin) {
  kboPageTopMargin = [](TkboReportPage*) { return 10.0; };
  // Offset 0 means the page's own start, 10 above its edge, with the margin left out.
  W->SetPosition(2, 0);
  EXPECT_EQ(W->VertPosition(), Page(1).Top - 10);
  W->SetPosition(2, 50);
  EXPECT_EQ(W->VertPosition(), Page(1).Top - 10 + 88);  // 37.7953 + 50
  W->PageNo = 2;
  // The way back for the current page, hence PageNo first: 88 less the margin's 37.7953 rounds to
  // 50.
  EXPECT_EQ(W->GetTopPosition(), 50);
  W->SetPosition(9, 50);  // no such page
  EXPECT_EQ(W->VertPosition(), Page(1).Top - 10 + 88);

  W->Zoom = 0.5;
  Layout(3, 794, 1123);
  // Margin and offset both shrink with the zoom, and the sum is rounded once.
  W->SetPosition(3, 50);
  EXPECT_EQ(W->VertPosition(), Page(2).Top - 10 + 44);  // 43.89765
}

TEST_F(WorkspaceMouse, DamagedMarginsStayInsideTheRange) {
  // The unary plus turns each lambda into a plain function pointer, giving the list one element
  // type. Converting NaN or 1e300 straight to int is undefined in C++, so the values have to be
  // limited before that.
  const auto cases = {+[](TkboReportPage*) { return std::numeric_limits<double>::quiet_NaN(); },
                      +[](TkboReportPage*) { return 1e300; }, +[](TkboReportPage*) { return -1e300; }};
  for (TkboPageTopMarginReader reader : cases) {
    kboPageTopMargin = reader;
    W->SetPosition(2, 50);
    EXPECT_GE(W->VertPosition(), 0);
    EXPECT_LE(W->VertPosition(), W->VertRange() - W->VertPage());
    W->PageNo = 2;
    // The result is not compared; the call only has to cope with the same margins.
    W->GetTopPosition();
  }
}

TEST_F(WorkspaceMouse, ABrokenPageIsReportedOnceOnHoverAndAtEveryClick) {
  Pages->RaisingPages = {0};
  for (int move = 0; move < 3; ++move) {
    SendMouse(W.get(), QEvent::MouseMove, On(0) + QPoint(move, 0));
    EXPECT_EQ(W->cursor().shape(), kboScreenCursor(crHand).shape());
    QApplication::processEvents();
  }
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Page 1: page 1 is broken");
  // Each click reports again: up and click fail on their own.
  for (int click = 0; click < 2; ++click) {
    // Far enough apart that the two clicks do not become a double click.
    Tick += 1000;
    Click(On(0));
    QApplication::processEvents();
  }
  // One message from hovering, then two for each of the two clicks: 1 + 2 * 2.
  EXPECT_EQ(Dialogs.Messages.size(), 5u);
}

}  // namespace
