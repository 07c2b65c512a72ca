/*
 * Drives real widgets with synthetic clicks and keys, then checks their grabbed pixels, callbacks
 * and values. The popup selectors are made with new and go away by a deferred delete after a
 * choice, so the tests watch them through QPointer or the owning box and call FreeClosedPopups
 * before expecting them gone. The modal dialog is answered by a callback. The colour table, the
 * popup clock and the last closing tick are globals, which the tests using them put back at their
 * end.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>

#include "designer/controls/kboColorComboBox.h"
#include "designer/controls/kboColorTable.h"
#include "designer/controls/kboFrameSample.h"
#include "designer/controls/kboLineStyleControl.h"
#include "designer/controls/kboRuler.h"
#include "designer/controls/kboScrollBox.h"
#include "designer/controls/kboSelectors.h"
#include "designer/popup/kboPopupForm.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/synthetic_input.h"

namespace {

using synthetic_input::MouseClick;

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }

// Qt runs deferred deletes from an event loop, and these tests start none, so the events are sent
// by hand. The null receiver means every object with such an event waiting.
void FreeClosedPopups() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(DesignerControlsTest, RulerDrawsTicksWhereTheRulesPutThem) {
  TkboRuler ruler;
  ruler.resize(400, 20);
  ruler.SetUnits(ruCM);
  ruler.SetOffset(10);
  const QImage image = ruler.grab().toImage();
  // Half of 37.7953 is 18.9, rounded to 19, and the offset of 10 moves the ruler's origin, so the
  // tick stands at x 29.
  const int halfCm = 10 + 19;  // Round(18.9): a middle tick from y 7 to 10
  EXPECT_TRUE(Dark(image, halfCm, 8));
  EXPECT_FALSE(Dark(image, 10 + 4, 8));  // no millimetre ticks at scale 1
  ruler.SetScale(0);                     // used to loop for ever
  EXPECT_FALSE(ruler.grab().isNull());
}

TEST(DesignerControlsTest, FrameSampleDrawsTheFrameAndAsksForASide) {
  TkboFrame frame;
  frame.SetTyp(TkboFrameTypes{ftLeft});
  TkboFrameSampleControl sample;
  sample.resize(100, 80);
  // The frame is declared before the sample and so is destroyed after it, which keeps the pointer
  // valid for the sample's whole life.
  sample.SetFrame(&frame);
  const QImage image = sample.grab().toImage();
  EXPECT_TRUE(Dark(image, 10, 40));   // the left side
  EXPECT_FALSE(Dark(image, 89, 40));  // no right side
  std::vector<std::pair<TkboFrameType, bool>> asked;
  sample.OnFrameLineClicked = [&](TkboFrameType side, bool on) { asked.emplace_back(side, on); };
  MouseClick(&sample, Qt::LeftButton, QPointF(10, 40));
  MouseClick(&sample, Qt::LeftButton, QPointF(50, 10));
  MouseClick(&sample, Qt::LeftButton, QPointF(8, 8));  // a corner
  // The flag is the state asked for, the opposite of the present one: left is on and gives false,
  // top is off and gives true. The corner click adds no entry.
  EXPECT_EQ(asked, (std::vector<std::pair<TkboFrameType, bool>>{{ftLeft, false}, {ftTop, true}}));
}

TEST(DesignerControlsTest, ColorSelectorChoosesACellAndGoes) {
  QWidget host;
  QPointer<TkboColorSelector> selector = new TkboColorSelector(&host);
  int changed = 0;
  selector->OnChanged = [&](QWidget*) { ++changed; };
  MouseClick(selector, Qt::LeftButton, QPointF(10 + 18, 10));  // row 0, column 1
  EXPECT_EQ(selector->Color(), 0x00FFFFFF);
  EXPECT_EQ(changed, 1);
  FreeClosedPopups();
  EXPECT_TRUE(selector.isNull());
}

TEST(DesignerControlsTest, OtherColorThroughTheDialogAndItsCancel) {
  kboResetColorTable();
  TestDialogService dialogs;
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    dialogs.OnShowModal = [confirm](QDialog& dialog) {
      // The colour is set in both rounds, so the Cancel round shows that a colour picked in the
      // dialog is dropped and OnChanged stays silent.
      static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0x12, 0x34, 0x56));
      return confirm ? int(mrOk) : int(mrCancel);
    };
    QWidget host;
    QPointer<TkboColorSelector> selector = new TkboColorSelector(&host);
    int changed = 0;
    selector->OnChanged = [&](QWidget*) { ++changed; };
    // y 125 is below the colour cells, in the "Other..." area, where kboColorSelectorIndex gives
    // no cell.
    MouseClick(selector, Qt::LeftButton, QPointF(50, 125));
    EXPECT_EQ(changed, confirm ? 1 : 0);
    if (confirm) {
      EXPECT_EQ(selector->Color(), RGBToColor(0x12, 0x34, 0x56));
    }
    // This has to come before FreeClosedPopups, while the selector can still be asked for its
    // popup.
    EXPECT_FALSE(selector->Popup()->isVisible());  // no invisible popup left behind
    FreeClosedPopups();
    EXPECT_TRUE(selector.isNull());
  }
  EXPECT_EQ(kboColorTable()[40], RGBToColor(0x12, 0x34, 0x56));
  kboResetColorTable();
}

TEST(DesignerControlsTest, LineSelectorAndStyleList) {
  QWidget host;
  QPointer<TkboLineSelector> selector = new TkboLineSelector(&host);
  MouseClick(selector, Qt::LeftButton, QPointF(40, 100));
  EXPECT_EQ(selector->Style(), 5);
  FreeClosedPopups();

  TkboLineStyleControl list;
  // 106 px are six rows of 16 with 5 px above and below. The click at y 40 is 3 px into row 2.
  list.resize(98, 106);
  int changed = 0;
  list.OnStyleChanged = [&](QWidget*) { ++changed; };
  MouseClick(&list, Qt::LeftButton, QPointF(40, 5 + 16 * 2 + 3));
  EXPECT_EQ(list.Style(), 2);
  EXPECT_EQ(changed, 1);
}

// The click that closed the box's own selector does not open it again.
TEST(DesignerControlsTest, ColorBoxOpensOnlyWhenNoPopupJustClosed) {
  const auto savedClock = kboPopupClock;
  int64_t now = 1'000'000;
  kboPopupClock = [&now] { return now; };
  TkboColorComboBox box;
  box.resize(120, 20);
  int changed = 0;
  box.OnColorChanged = [&](QWidget*) { ++changed; };

  // A popup closed 20 ticks ago blocks the opening and one closed 80 ago does not, so the limit
  // lies between them. The fake clock stands still, which keeps both distances exact.
  PopupCloseTick = {true, now - 20};
  MouseClick(&box, Qt::LeftButton);
  EXPECT_EQ(box.Selector(), nullptr);

  PopupCloseTick = {true, now - 80};
  MouseClick(&box, Qt::LeftButton);
  ASSERT_NE(box.Selector(), nullptr);
  // Column 3 of row 1, which is index 8 + 3 = 11 in the table.
  MouseClick(box.Selector(), Qt::LeftButton, QPointF(10 + 3 * 18, 10 + 18));  // 000000FF
  EXPECT_EQ(box.Color(), 0x000000FF);
  EXPECT_EQ(changed, 1);
  FreeClosedPopups();
  EXPECT_EQ(box.Selector(), nullptr);
  // The fake clock refers to the local now, so it must not stay in the global once this test has
  // returned.
  kboPopupClock = savedClock;
  PopupCloseTick = {};
}

TEST(DesignerControlsTest, ScrollBoxPassesKeysToTheWorkspace) {
  struct Workspace : QWidget {
    QList<int> Keys;
    void keyPressEvent(QKeyEvent* e) override { Keys << e->key(); }
  };
  TkboScrollBox box;
  auto* workspace = new Workspace;
  box.setWidget(workspace);
  // The keys go to the box, not to the workspace. Qt by itself would scroll on an arrow and move
  // the focus on Tab, so these two show that the box hands them on.
  synthetic_input::KeyClick(&box, Qt::Key_Left);
  synthetic_input::KeyClick(&box, Qt::Key_Tab);
  EXPECT_EQ(workspace->Keys, QList<int>({Qt::Key_Left, Qt::Key_Tab}));
}

}  // namespace
