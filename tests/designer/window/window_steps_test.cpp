// Window steps: a window is hidden to take a change only once the window
// system has shown it since it was last shown, and the steps keep their
// order across windows.
#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "designer/window/kboWindowSteps.h"
#include "tests/designer/window/early_hides.h"

namespace {

class WindowStepsTest : public ::testing::Test {
 protected:
  // A window shown just now: the window system has not exposed it yet.
  std::unique_ptr<QWidget> Shown(const QString& title) {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->resize(200, 100);
    window->show();
    EXPECT_FALSE(window->windowHandle()->isExposed());
    return window;
  }
  void Exposed(const QWidget& window) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowHandle()->isExposed(); }, 30000));
  }

  const EarlyHides Early;
  TkboWindowSteps Steps;
  QStringList Made;
};

TEST_F(WindowStepsTest, AWindowShownAgainIsHiddenAgainOnlyOnceItShowed) {
  const auto preview = Shown(QStringLiteral("Preview"));
  Steps.Reshow(*preview, [&] { Made << QStringLiteral("nonmodal"); });
  Steps.Reshow(*preview, [&] { Made << QStringLiteral("modal"); });
  Steps.Then([&] { Made << QStringLiteral("activate"); });
  Steps.Settle();
  EXPECT_EQ(Made,
            (QStringList{QStringLiteral("nonmodal"), QStringLiteral("modal"), QStringLiteral("activate")}));
  EXPECT_EQ(Early.Hides, 2);
  EXPECT_EQ(Early.Titles, QStringList()) << "hidden before they showed";
  EXPECT_TRUE(preview->isVisible());
}

TEST_F(WindowStepsTest, StepsWaitTheirTurnBehindAWindowYetToShow) {
  const auto designer = Shown(QStringLiteral("Designer"));
  Exposed(*designer);
  const auto preview = Shown(QStringLiteral("Preview"));
  Steps.Reshow(*preview, [&] { Made << QStringLiteral("preview"); });
  Steps.Reshow(*designer, [&] { Made << QStringLiteral("designer"); });
  Steps.MakeLater();
  QCoreApplication::processEvents();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Made.size() == 2; }, 30000));
  EXPECT_EQ(Made, (QStringList{QStringLiteral("preview"), QStringLiteral("designer")}));
  EXPECT_EQ(Early.Titles, QStringList());
}

// A minimized window is never exposed on X11 (offscreen exposes it anyway):
// waiting for it held up the steps until the user restored it.
TEST_F(WindowStepsTest, AMinimizedWindowHoldsUpNothing) {
  QWidget window;
  window.showMinimized();
  Steps.Reshow(window, [&] { Made << QStringLiteral("minimized"); });
  Steps.Then([&] { Made << QStringLiteral("then"); });
  Steps.Settle();
  EXPECT_EQ(Made, (QStringList{QStringLiteral("minimized"), QStringLiteral("then")}));
  EXPECT_TRUE(window.isMinimized());
}

// A window that goes, or is hidden, holds up no step; what was not made
// when the steps are cleared is never made.
TEST_F(WindowStepsTest, AWindowThatGoesHoldsUpNothingAndClearedStepsStayUnmade) {
  auto gone = Shown(QStringLiteral("Gone"));
  const auto hidden = Shown(QStringLiteral("Hidden"));
  Steps.Reshow(*gone, [&] { Made << QStringLiteral("gone"); });
  Steps.Reshow(*hidden, [&] { Made << QStringLiteral("hidden"); });
  Steps.Then([&] { Made << QStringLiteral("then"); });
  gone.reset();
  hidden->hide();
  const int hides = Early.Hides;
  Steps.Settle();
  EXPECT_EQ(Made, (QStringList{QStringLiteral("hidden"), QStringLiteral("then")}));
  EXPECT_EQ(Early.Hides, hides) << "a hidden window is not hidden again";
  EXPECT_FALSE(hidden->isVisible());
  const auto waiting = Shown(QStringLiteral("Waiting"));
  Steps.Reshow(*waiting, [&] { Made << QStringLiteral("cleared"); });
  Steps.MakeLater();
  Steps.Clear();
  Exposed(*waiting);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Made.contains(QStringLiteral("cleared")));
}

}  // namespace
