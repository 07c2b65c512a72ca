// The progress window keeps the active window from input while it exists.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include "model/util/kboProgress.h"

namespace {

struct ActiveWindow {
  QWidget window;
  ActiveWindow() {
    window.show();
    QApplication::setActiveWindow(&window);
  }
  ~ActiveWindow() { QApplication::setActiveWindow(nullptr); }
};

TEST(Progress, DisablesTheActiveWindowWhileItExists) {
  ActiveWindow owner;
  {
    TkboProgress progress;
    EXPECT_EQ(progress.ParentForm(), &owner.window);
    EXPECT_FALSE(owner.window.isEnabled());
    EXPECT_EQ(progress.CancelB()->text(), "Cancel");
  }
  EXPECT_TRUE(owner.window.isEnabled());
}

TEST(Progress, CancelClosesAndEnablesTheOwner) {
  ActiveWindow owner;
  TkboProgress progress;
  progress.Execute(0, "Preparing", true, false);
  EXPECT_TRUE(progress.isVisible());
  EXPECT_FALSE(owner.window.isEnabled());
  progress.CancelB()->click();
  EXPECT_TRUE(progress.Terminated());
  EXPECT_FALSE(progress.isVisible());
  EXPECT_TRUE(owner.window.isEnabled());
}

// While the progress runs its owner can't be closed (a close from the title
// bar would end the program in the middle of the operation), and the
// progress window is modal to it and stays above it.
TEST(Progress, OwnerCanNotBeClosedAndStaysBelow) {
  ActiveWindow owner;
  {
    TkboProgress progress;
    progress.Execute(0, "Printing", true, false);
    EXPECT_EQ(progress.windowModality(), Qt::WindowModal);
    ASSERT_NE(progress.windowHandle(), nullptr);
    EXPECT_EQ(progress.windowHandle()->transientParent(), owner.window.windowHandle());
    EXPECT_FALSE(owner.window.close());
    EXPECT_TRUE(owner.window.isVisible());
    progress.CancelB()->click();
    // Cancelled, the operation still runs until it sees it.
    EXPECT_FALSE(owner.window.close());
  }
  EXPECT_TRUE(owner.window.close());
}

TEST(Progress, WithoutActiveWindowNothingIsDisabled) {
  QApplication::setActiveWindow(nullptr);
  QWidget other;
  TkboProgress progress;
  EXPECT_EQ(progress.ParentForm(), nullptr);
  EXPECT_TRUE(other.isEnabled());
}

TEST(Progress, TickMessageAndBarPlacement) {
  TkboProgress progress;
  progress.Execute(2, "Step", false, true);
  EXPECT_FALSE(progress.CancelB()->isVisibleTo(&progress));
  EXPECT_EQ(progress.LMessage()->text(), "Step");
  EXPECT_EQ(progress.LMessage()->y(), 15);
  progress.Tick();
  progress.Tick();
  progress.Tick();  // at the maximum: unchanged
  EXPECT_EQ(progress.Position(), 2);
  EXPECT_EQ(progress.Bar()->value(), 2);
  progress.SetShowProgress(false);
  EXPECT_EQ(progress.LMessage()->y(), 35);
  EXPECT_FALSE(progress.Bar()->isVisibleTo(&progress));
  progress.SetMessage("Printing page 3");
  EXPECT_EQ(progress.Message(), "Printing page 3");
  progress.Reset();
  EXPECT_EQ(progress.Position(), 0);
}

}  // namespace
