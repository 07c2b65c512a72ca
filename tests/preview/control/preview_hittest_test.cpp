// The store's hit test through the control: the calls a hyperlink makes
// land on the control, which moves the page, scrolls to an anchor, shows a
// hint, and shows its popup menu over the page area.
#include <QMenu>
#include <QToolTip>

#include "tests/preview/control/preview_fixture.h"

namespace {

using kbotest::PreviewTest;
using kbotest::SendMouse;

// Sends mouse events to the page area and lets the pages double's OnObjectOver hook play the
// hyperlink, so what gets checked is the way back from the pages to the control. A test sets its
// hook or handler first, sends the events, then reads the page number, scroll position, tooltip,
// menu or event log. Ten pages are attached beforehand, which leaves room for a jump to show.
class PreviewHitTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    Attach(10);
    // Each reading moves the shared Tick on by a second, so clicks sent back to back look far
    // apart in time.
    W()->TickCount = [this] { return Tick += 1000; };
  }
  void Click(QPoint p) {
    SendMouse(W(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    SendMouse(W(), QEvent::MouseButtonRelease, p);
  }
  // Page numbers start at 1 and layout indexes at 0: page 7 is read at index 6.
  int PageTop(int pageNo) const {
    return W()->PageList().GetPageBounds(pageNo - 1, W()->ClientWidth(), W()->Zoom).Top;
  }
  // A point on the first page in view.
  const QPoint OnPage{300, 100};
};

TEST_F(PreviewHitTest, APageNumberLinkMovesToThatPage) {
  Pages->OnObjectOver = [this](QPoint, TkboMouseIntEvents event) {
    if (event == meClick) Report->Preview()->SetPageNo(7);
  };
  Click(OnPage);
  EXPECT_EQ(P->PageNo(), 7);
  EXPECT_EQ(W()->VertPosition(), PageTop(7) - 10);
  EXPECT_EQ(PageChanges.last(), 7);
}

TEST_F(PreviewHitTest, AnAnchorScrollsToItsPlace) {
  // Page 40 of ten has to land on page 10.
  const struct {
    int Page, Top, Expected;
  } cases[] = {{5, 100, PageTop(5) - 10 + 100}, {5, 0, PageTop(5) - 10}, {40, 0, PageTop(10) - 10}};
  for (const auto& c : cases) {
    W()->SetVertPosition(0);
    Pages->OnObjectOver = [&](QPoint, TkboMouseIntEvents event) {
      if (event == meClick) Report->Preview()->SetPosition(c.Page, c.Top);
    };
    Click(OnPage);
    // The bar stops one view short of its range, so an anchor near the end may not reach the top
    // of the view.
    EXPECT_EQ(W()->VertPosition(), std::min(c.Expected, W()->VertRange() - W()->VertPage())) << c.Page;
  }
}

TEST_F(PreviewHitTest, AHintShowsAtThePlaceGiven) {
  Pages->OnObjectOver = [this](QPoint p, TkboMouseIntEvents event) {
    if (event == meMouseMove) Report->Preview()->ShowHint(W()->mapToGlobal(p), "Total: 42");
  };
  SendMouse(W(), QEvent::MouseMove, OnPage);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Total: 42");
  P->ShowHint(W()->mapToGlobal(OnPage), "Page 2");
  EXPECT_EQ(QToolTip::text(), "Page 2");
  P->ShowHint(QPoint(), QString());
}

TEST_F(PreviewHitTest, ThePopupMenuShowsOverThePageArea) {
  QMenu menu;
  menu.addAction("Print");
  P->SetPopupMenu(&menu);
  // The menu has to open without blocking, or the check below would not run while it is open.
  emit W()->customContextMenuRequested(OnPage);
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
}

TEST_F(PreviewHitTest, TheControlsEventsComeFromThePageArea) {
  QStringList events;
  P->OnClick = [&](QObject* sender) { events << (sender == P.get() ? "click(preview)" : "click(?)"); };
  P->OnMouseDown = [&](QObject* sender, TMouseButton, TShiftState, int, int) {
    events << (sender == W() ? "down(workspace)" : "down(?)");
  };
  P->OnDblClick = [&](QObject* sender) { events << (sender == W() ? "dblclick(workspace)" : "dblclick(?)"); };
  Click(OnPage);
  SendMouse(W(), QEvent::MouseButtonDblClick, OnPage, Qt::LeftButton, Qt::LeftButton);
  // The double-click event brings its own down before the dblclick, and no second click.
  EXPECT_EQ(events,
            (QStringList{"down(workspace)", "click(preview)", "down(workspace)", "dblclick(workspace)"}));
}

}  // namespace
