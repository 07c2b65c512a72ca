#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "designer/popup/kboPopupForm.h"

namespace {

// Runs the popup rule on a clock the test sets.
class PopupFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSavedClock = kboPopupClock;
    FSavedTick = PopupCloseTick;
    kboPopupClock = [this] { return Now; };
    PopupCloseTick = {};
  }
  void TearDown() override {
    kboPopupClock = FSavedClock;
    PopupCloseTick = FSavedTick;
  }
  // Shows a popup without a modal loop and closes it at the given moment.
  QPointer<TkboPopupForm> ShowAndClose(int64_t at) {
    QPointer<TkboPopupForm> popup = new TkboPopupForm();
    popup->show();
    Now = at;
    popup->close();
    return popup;
  }

  int64_t Now = 1'000'000;

 private:
  std::function<int64_t()> FSavedClock;
  TkboPopupCloseTick FSavedTick;
};

TEST_F(PopupFormTest, ClickThatClosedThePopupDoesNotReopenIt) {
  struct Case {
    int64_t ElapsedMs;
    int64_t ThresholdMs;
    bool Ignored;
  } cases[] = {
      {10, 50, true},    // the click on the colour button that opened it
      {50, 50, true},    //
      {60, 50, false},   // a later click opens it again
      {99, 99, true},    // the inspector's list button: under 100 ms
      {100, 99, false},  //
      {-5, 50, true},    // a stamp ahead of the clock
  };
  for (const Case& c : cases) {
    ShowAndClose(1'000'000);
    Now = 1'000'000 + c.ElapsedMs;
    EXPECT_EQ(PopupJustClosed(c.ThresholdMs), c.Ignored) << c.ElapsedMs << " ms, threshold " << c.ThresholdMs;
  }
}

TEST_F(PopupFormTest, NoPopupClosedYetIgnoresNothing) {
  Now = 0;  // even at the clock's very start
  EXPECT_FALSE(PopupJustClosed(50));
}

TEST_F(PopupFormTest, LastPopupClosedLeavesTheStamp) {
  ShowAndClose(2000);
  ShowAndClose(3000);
  EXPECT_TRUE(PopupCloseTick.Set);
  EXPECT_EQ(PopupCloseTick.Ms, 3000);
}

TEST_F(PopupFormTest, NonModalPopupFreesItselfOnCloseAndOnHide) {
  QPointer<TkboPopupForm> closed = ShowAndClose(10);
  QPointer<TkboPopupForm> hidden = new TkboPopupForm();
  hidden->show();
  hidden->hide();  // the host hides it after a choice
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
  EXPECT_TRUE(hidden.isNull());
}

TEST_F(PopupFormTest, ModalPopupStaysForItsCaller) {
  TkboPopupForm popup;
  popup.setWindowModality(Qt::ApplicationModal);
  popup.show();
  Now = 500;
  popup.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(PopupCloseTick.Ms, 500);  // still stamped; `popup` is freed by its scope
}

TEST_F(PopupFormTest, DeactivationClosesIt) {
  QPointer<TkboPopupForm> popup = new TkboPopupForm();
  popup->show();
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(popup, &deactivate);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_TRUE(PopupCloseTick.Set);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(popup.isNull());
}

}  // namespace
