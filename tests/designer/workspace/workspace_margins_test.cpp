// The margins panel: the sheet it paints behind the workspace.
#include <gtest/gtest.h>

#include "tests/designer/workspace/workspace_window.h"

namespace {

TEST(MarginsPanel, PaintsTheSheetOutlineAndTheDottedPrintableArea) {
  WorkspaceWindow w;
  w.Model().SetScale(1);
  w.Model().SetColor(clWhite);
  TMarginsPanel* panel = w.Workspace->MarginsPanel();
  const QImage image = panel->grab().toImage();
  const int wd = image.width(), ht = image.height();
  ASSERT_EQ(QSize(wd, ht), QSize(794, 1123));
  const auto at = [&image](int x, int y) { return image.pixelColor(x, y).rgb() & 0xFFFFFF; };
  // Outline, its shadowed corners, the sheet's colour inside.
  EXPECT_EQ(at(0, 0), 0x505050u);
  EXPECT_EQ(at(wd - 2, ht - 2), 0x505050u);
  EXPECT_EQ(at(wd - 1, ht / 2), 0x505050u);
  EXPECT_EQ(at(wd / 2, ht - 1), 0x505050u);
  EXPECT_EQ(at(0, ht - 1), 0x808080u);
  EXPECT_EQ(at(wd - 1, 0), 0x808080u);
  EXPECT_EQ(at(20, 20), 0xFFFFFFu);
  // The printable area's corners, one pixel outside the 38-pixel margins:
  // dotted, so of two neighbours along an edge one is drawn.
  const int l = 38, t = 38, r = wd - 38 + 1, b = ht - 38 + 1;
  const auto dotted = [&at](int x, int y, int dx, int dy) {
    return (at(x, y) == 0xC0C0C0u) != (at(x + dx, y + dy) == 0xC0C0C0u);
  };
  EXPECT_TRUE(dotted(l - 1, t + 100, 0, 1)) << "left edge";
  EXPECT_TRUE(dotted(l + 100, t - 1, 1, 0)) << "top edge";
  EXPECT_TRUE(dotted(r, b - 100, 0, 1)) << "right edge";
  EXPECT_TRUE(dotted(r - 100, b, 1, 0)) << "bottom edge";
  EXPECT_EQ(at(l, t + 1), 0xFFFFFFu);
  EXPECT_EQ(at(l - 2, t + 100), 0xFFFFFFu);
}

}  // namespace
