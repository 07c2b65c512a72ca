// The viewer keeps its window layout between runs, in-process: size,
// position, maximized state and the tool bar come back after a restart,
// and a settings file that names impossible bounds opens the window on the
// screen.
#include <QFile>

#include "platform/io/kboIniFile.h"
#include "preview/layout/kboDock.h"
#include "tests/preview/window/viewer_testutil.h"

namespace kbotest {
namespace {

class ViewerLayout : public ViewerTest {
 protected:
  // Closes the window as the user does, then starts the viewer again.
  void Restart() {
    Form->close();
    Viewer.reset();
    Start("pages=3");
  }
  QString SettingsFile() const { return Viewer->ViewerReport->GetIniFile()->FileName(); }
};

TEST_F(ViewerLayout, ARestartedViewerKeepsItsWindow) {
  Start("pages=3");
  EXPECT_TRUE(Form->isMaximized()) << "a first run opens maximized";
  Form->showNormal();
  Form->setGeometry(40, 30, 700, 500);
  Restart();
  EXPECT_FALSE(Form->isMaximized());
  EXPECT_EQ(Form->geometry(), QRect(40, 30, 700, 500));
  EXPECT_TRUE(Form->isVisible());
  TIniFile ini(SettingsFile());
  EXPECT_EQ(ini.ReadInteger("Form5.TkboPreviewForm", "Width", 0), 700);
  EXPECT_TRUE(ini.ReadBool("ToolBar5.ToolBar", "Visible", false));
  // Maximized again, it opens maximized.
  Form->showMaximized();
  Restart();
  EXPECT_TRUE(Form->isMaximized());
}

TEST_F(ViewerLayout, FullScreenIsNotKeptAsTheLayout) {
  Start("pages=3");
  Form->showNormal();
  Form->setGeometry(40, 30, 700, 500);
  Restart();
  Form->SwitchToFullScreen();
  Restart();
  EXPECT_EQ(Form->geometry(), QRect(40, 30, 700, 500));
  EXPECT_TRUE(Form->findChild<QWidget*>(QStringLiteral("ToolBar"))->isVisible());
}

TEST_F(ViewerLayout, ImpossibleBoundsOpenTheWindowOnTheScreen) {
  Start("pages=3");
  const QString file = SettingsFile();
  Viewer.reset();
  const char* texts[] = {
      "Left=-99999\nTop=99999\nWidth=0\nHeight=-5\nMaximized=0\nVisible=0",
      "Left=1\nTop=1\nWidth=2147483647\nHeight=2147483647\nMaximized=0",
      "Left=x\nTop=\nWidth=$\nHeight=1e9\nMaximized=0",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    {
      TIniFile ini(file);
      ini.SetText(QStringLiteral("[Form5.TkboPreviewForm]\n") + QString::fromLatin1(text) +
                  QStringLiteral("\n[ToolBar5.ToolBar]\nVisible=1"));
      ini.UpdateFile();
    }
    Start("pages=3");
    EXPECT_TRUE(Form->isVisible());
    // Within reach: its top-left corner on a screen and no larger than it
    // (the window manager's frame comes on top).
    bool reachable = false;
    for (const QRect& screen : kboAvailableScreens())
      reachable = reachable || (screen.contains(Form->geometry().topLeft()) &&
                                Form->width() <= screen.width() && Form->height() <= screen.height());
    EXPECT_TRUE(reachable) << Form->x() << "," << Form->y() << " " << Form->width() << "x" << Form->height();
    EXPECT_GT(Form->width(), 0);
    Viewer.reset();
  }
}

}  // namespace
}  // namespace kbotest
