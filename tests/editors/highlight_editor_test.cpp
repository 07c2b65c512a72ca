/*
 * Checks the highlight editor, which works on its own collection of highlights, separate from the
 * memo's. Load fills that collection and the list, the buttons and switches change it, and Apply
 * writes it to the memo if the result is mrOk. AnsweringDesigner plays the expression editor: it
 * hands out the texts in Answers and records in Offered what it was asked to edit. The tests work
 * on the bare panel, except the last, which repeats the Cancel and OK cases through the real
 * dialog and its opener.
 */
#include <gtest/gtest.h>

#include <QImage>
#include "editors/highlight/kboEditHighlight.h"
#include "model/objects/kboMemoView.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboFontColorDialog.h"
#include "tests/editors/answering_designer.h"

namespace {

QStringList Conditions(const TkboHighlightCollection& highlights) {
  QStringList result;
  for (int i = 0; i < highlights.Count(); ++i) result << highlights.Items(i)->Condition();
  return result;
}

QStringList Lines(const TkboHighlightEditorPanel& panel) {
  QStringList result;
  for (int i = 0; i < panel.HighlightsLB->count(); ++i) result << panel.HighlightsLB->item(i)->text();
  return result;
}

TEST(HighlightEditorTest, ANewMemoShowsNoHighlightAndOkLeavesOneDefault) {
  AnsweringDesigner designer;
  for (const bool hasDefault : {false, true}) {
    auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
    // This gives the memo a highlight with an empty condition. The panel must not list it, and OK
    // must still end with one highlight, not two.
    if (hasDefault) memo->GetHighlight();
    TkboHighlightEditorPanel panel(&designer);
    panel.Load(memo.get());
    EXPECT_EQ(panel.HighlightsLB->count(), 0);
    EXPECT_FALSE(panel.DeleteB->isEnabled());
    EXPECT_FALSE(panel.FrameB->isEnabled());
    panel.Apply(mrOk);
    ASSERT_EQ(memo->Highlights()->Count(), 1);
    EXPECT_EQ(memo->Highlights()->Items(0)->Condition(), QString());
  }
}

TEST(HighlightEditorTest, AddEditDeleteAndMoveKeepLinesAndHighlightsInStep) {
  AnsweringDesigner designer;
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  TkboHighlightEditorPanel panel(&designer);
  panel.Load(memo.get());
  // Four clicks take these answers in turn. The empty one stands for a cancelled expression and
  // adds nothing, so three highlights remain, though all four clicks offered the default
  // condition.
  designer.Answers = {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  for (int i = 0; i < 4; ++i) panel.AddBClick();
  EXPECT_EQ(designer.Offered, QStringList(4, QStringLiteral("Value = 0")));
  EXPECT_EQ(Conditions(*panel.Highlights()),
            QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(panel.HighlightsLB->currentRow(), 2);
  EXPECT_FALSE(panel.DownB->isEnabled());
  EXPECT_TRUE(panel.UpB->isEnabled());

  // Each click swaps the current line with the one above and keeps it current: A B C becomes A C
  // B, then C A B.
  panel.UpBClick();
  panel.UpBClick();
  EXPECT_EQ(Conditions(*panel.Highlights()),
            QStringList({QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_EQ(Lines(panel), Conditions(*panel.Highlights()));
  EXPECT_EQ(panel.HighlightsLB->currentRow(), 0);
  EXPECT_FALSE(panel.UpB->isEnabled());
  panel.UpBClick();  // nothing above the first
  EXPECT_EQ(panel.HighlightsLB->currentRow(), 0);

  designer.Answers = {QStringLiteral("C2")};
  panel.EditBClick();
  EXPECT_EQ(designer.Offered.last(), QStringLiteral("C"));
  designer.Answers = {QString()};
  panel.EditBClick();  // an empty answer keeps the condition
  EXPECT_EQ(Lines(panel).first(), QStringLiteral("C2"));

  // The list is C2, A, B here. Deleting the last row leaves no row 2, so the selection falls back
  // to row 1.
  panel.HighlightsLB->setCurrentRow(2);
  panel.DeleteBClick();
  EXPECT_EQ(Lines(panel), QStringList({QStringLiteral("C2"), QStringLiteral("A")}));
  EXPECT_EQ(panel.HighlightsLB->currentRow(), 1);

  // Only OK writes the memo.
  panel.Apply(mrCancel);
  // Cancel leaves the panel's own collection alone too, which is why the same panel can still
  // apply it on the next line.
  EXPECT_EQ(memo->Highlights()->Count(), 0);
  panel.Apply(mrOk);
  EXPECT_EQ(Conditions(*memo->Highlights()), QStringList({QStringLiteral("C2"), QStringLiteral("A")}));
}

// The switches set the highlight and enable their buttons; the sample shows
// the fill only while it applies.
TEST(HighlightEditorTest, SwitchesEnableTheirButtonsAndTheSampleFollows) {
  AnsweringDesigner designer;
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  TkboHighlight* highlight = memo->GetHighlight();
  highlight->SetCondition(QStringLiteral("Value > 5"));
  highlight->SetColor(clRed);
  TkboHighlightEditorPanel panel(&designer);
  panel.resize(400, 300);
  panel.Load(memo.get());
  ASSERT_NE(panel.Current(), nullptr);
  EXPECT_TRUE(panel.FillCB->isChecked());
  EXPECT_TRUE(panel.FillB->isEnabled());
  // Paints the sample anew on each call, so it shows the state of that moment. The pixel at 4, 4
  // lies near the corner, where the fill shows.
  const auto corner = [&panel] {
    const QImage image = panel.PaintBox1->grab().toImage();
    return image.pixelColor(4, 4);
  };
  EXPECT_EQ(corner(), QColor(Qt::red));
  panel.FillCB->setChecked(false);
  EXPECT_FALSE(panel.Current()->ApplyFill());
  EXPECT_FALSE(panel.FillB->isEnabled());
  EXPECT_NE(corner(), QColor(Qt::red));
  panel.FrameCB->setChecked(true);
  EXPECT_TRUE(panel.Current()->ApplyFrame());
  EXPECT_TRUE(panel.FrameB->isEnabled());
  // The memo keeps its own highlight until OK.
  EXPECT_TRUE(highlight->ApplyFill());
}

// The Font button's dialog chooses the highlight's colour with its font:
// the sample then writes in it. Cancel keeps both.
TEST(HighlightEditorTest, TheFontButtonChoosesTheColourWithTheFont) {
  AnsweringDesigner designer;
  TestDialogService dialogs;
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  memo->GetHighlight()->SetCondition(QStringLiteral("Value > 0"));
  TkboHighlightEditorPanel panel(&designer);
  panel.resize(400, 300);
  panel.Load(memo.get());
  TkboHighlight* highlight = panel.Current();
  ASSERT_NE(highlight, nullptr);
  // With the fill off, the blue pixels counted below come from the sample's text rather than from
  // a fill.
  highlight->SetApplyFill(false);
  ASSERT_TRUE(panel.FontB->isEnabled());
  const auto blueInk = [&panel] {
    const QImage image = panel.PaintBox1->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        count += c.blue() > 150 && c.red() < 100 && c.green() < 100;
      }
    return count;
  };
  ASSERT_EQ(blueInk(), 0);
  // Cancel has to come first: it must leave the colour red, so that the OK pass is also offered
  // clRed. preset starts as clNone, which would show a dialog that never ran.
  for (const int answer : {int(mrCancel), int(mrOk)}) {
    TColor preset = clNone;
    dialogs.OnShowModal = [&](QDialog& dialog) {
      auto& fonts = dynamic_cast<TkboFontColorDialog&>(dialog);
      preset = fonts.CurrentColor();
      fonts.SetCurrentColor(clBlue);
      return answer;
    };
    panel.FontB->click();
    EXPECT_EQ(preset, clRed);
    EXPECT_EQ(highlight->Font()->Color(), answer == mrOk ? clBlue : clRed);
  }
  EXPECT_GT(blueInk(), 0);
}

// The dialog: Cancel leaves the memo as it was, OK applies; the designer's
// opener takes text objects only.
TEST(HighlightEditorTest, TheDialogAppliesOnOkOnly) {
  AnsweringDesigner designer;
  TestDialogService dialogs;
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  // Both passes share one memo, with Cancel first: the OK pass then gives exactly one condition
  // only if the cancelled addition was dropped.
  for (const int answer : {int(mrCancel), int(mrOk)}) {
    designer.Answers = {QStringLiteral("Value < 0")};
    dialogs.OnShowModal = [answer](QDialog& dialog) {
      auto& form = dynamic_cast<TkboHighlightEditorForm&>(dialog);
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Highlight Editor"));
      form.Panel()->AddBClick();
      return answer;
    };
    EXPECT_EQ(kboOpenHighlightEditor(designer, memo.get()), answer == mrOk);
    EXPECT_EQ(Conditions(*memo->Highlights()),
              answer == mrOk ? QStringList({QStringLiteral("Value < 0")}) : QStringList());
  }
  TkboFrame notAMemo;
  EXPECT_FALSE(kboOpenHighlightEditor(designer, &notAMemo));
}

}  // namespace
