/*
 * Drives the frame dialog through its controls and checks the frame it is editing. A test hands a
 * TkboFrame over with SetFrame, clicks buttons or types widths, then reads the outcome from
 * form.Frame(), a working copy that stands apart from the caller's object. The style, width and
 * colour controls together form the current line, which reaches a side when that side or the All
 * button is clicked. The last test runs the whole dialog through kboOpenFrameEditor, with
 * TestDialogService answering in place of a user.
 */
#include <gtest/gtest.h>

#include "tests/designer/synthetic_input.h"

#include "designer/seams/kboDialogOpeners.h"
#include "editors/common/kboNumberField.h"
#include "editors/frame/kboEditFrame.h"
#include "model/objects/kboFill.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/test_designer.h"

namespace {

const TkboFrameTypes AllSides{ftLeft, ftRight, ftTop, ftBottom};

// The current line of the dialog: style, width text and colour.
void SetLine(TkboFrameEditorForm& form, TkboFrameStyle style, const QString& width, TColor color) {
  form.LineStyleC->SetStyle(int(style));
  form.LineWidthCB->setEditText(width);
  form.LineColorCB->SetColor(color);
}

TEST(FrameEditorTest, OpensWithTheFramesOwnLineAndAllMakesFourEqualSides) {
  TkboFrame frame;
  frame.SetStyle(fsDash);
  frame.SetWidth(2);
  frame.SetColor(clRed);
  // The left side gets a line unlike the frame's own, so the checks below show that the form reads
  // its controls from the frame and that All overwrites a side that differed.
  frame.LeftLine()->SetStyle(fsDot);
  frame.LeftLine()->SetWidth(3);
  frame.LeftLine()->SetColor(clBlue);
  TkboFrameEditorForm form;
  form.SetFrame(&frame);
  EXPECT_EQ(form.LineStyleC->Style(), int(fsDash));
  EXPECT_EQ(form.LineWidthCB->currentText(), QStringLiteral("2"));
  EXPECT_EQ(form.LineColorCB->Color(), clRed);
  EXPECT_EQ(form.LineWidthCB->count(), 8);
  EXPECT_EQ(form.ShadowWidthCB->itemText(0), QStringLiteral("0,1"));

  form.FrameAllB->click();
  EXPECT_EQ(form.Frame()->Typ(), AllSides);
  for (TkboFrameLine* line : {form.Frame()->LeftLine(), form.Frame()->TopLine(), form.Frame()->RightLine(),
                              form.Frame()->BottomLine()}) {
    EXPECT_EQ(line->Style(), fsDash);
    EXPECT_EQ(line->Width(), 2);
    EXPECT_EQ(line->Color(), clRed);
  }
  EXPECT_TRUE(form.FrameLeftB->isChecked());
  form.FrameNoB->click();
  EXPECT_EQ(form.Frame()->Typ(), TkboFrameTypes());
  EXPECT_FALSE(form.FrameLeftB->isChecked());
}

// A click on a side drawn with the current line removes it; with any part
// of the line changed it restyles the side and keeps it.
TEST(FrameEditorTest, ClickingASideSwitchesOrRestylesIt) {
  TkboFrame frame;
  frame.SetTyp(TkboFrameTypes{ftTop});
  TkboFrameEditorForm form;
  form.SetFrame(&frame);
  form.show();
  EXPECT_TRUE(form.FrameTopB->isChecked());
  form.FrameTopB->click();
  EXPECT_FALSE(form.Frame()->Typ().Contains(ftTop));
  form.FrameTopB->click();
  EXPECT_TRUE(form.Frame()->Typ().Contains(ftTop));

  SetLine(form, fsSolid, QStringLiteral("1"), clRed);
  // The side still has its default line, so red alone makes the two lines differ and the click
  // restyles the side. Had SetLine already recoloured it, the click would have found them equal
  // and removed the side.
  form.FrameLineClick(ftTop, false);
  EXPECT_TRUE(form.Frame()->Typ().Contains(ftTop));
  EXPECT_EQ(form.Frame()->TopLine()->Color(), clRed);
  SetLine(form, fsSolid, QStringLiteral("1,5"), clRed);
  form.FrameLineClick(ftTop, false);
  EXPECT_EQ(form.Frame()->TopLine()->Width(), 1.5);
  // Nothing changed since the last click, so side and current line now match at solid, 1.5 and
  // red, and this click removes the side.
  form.FrameLineClick(ftTop, false);
  EXPECT_FALSE(form.Frame()->Typ().Contains(ftTop));

  // The sample: a click on its left side asks for that side.
  synthetic_input::MouseClick(form.FrameSample, Qt::LeftButton,
                              QPointF(10, form.FrameSample->height() / 2.0));
  EXPECT_TRUE(form.Frame()->Typ().Contains(ftLeft));
  EXPECT_TRUE(form.FrameLeftB->isChecked());
}

TEST(FrameEditorTest, ShadowControlsFollowTheShadowSwitch) {
  TkboFrameEditorForm form;
  TkboFrame frame;
  form.SetFrame(&frame);
  EXPECT_FALSE(form.ShadowWidthCB->isEnabled());
  EXPECT_FALSE(form.ShadowColorCB->isEnabled());
  form.ShadowCB->click();
  EXPECT_TRUE(form.Frame()->DropShadow());
  EXPECT_TRUE(form.ShadowWidthCB->isEnabled());
  EXPECT_TRUE(form.ShadowColorL->isEnabled());
  // Unlike the line width, a shadow width applies as it is typed; no click is needed.
  form.ShadowWidthCB->setEditText(QStringLiteral("2,5"));
  EXPECT_EQ(form.Frame()->ShadowWidth(), 2.5);
}

// Width texts take either separator; what is no width marks its field and
// changes nothing, for the line and the shadow alike.
TEST(FrameEditorTest, WidthTextsAreCheckedBeforeTheyApply) {
  const struct {
    const char* Text;
    double Width;  // 0: refused
  } cases[] = {{"1,5", 1.5}, {"1.5", 1.5}, {" 3 ", 3}, {"abc", 0},
               {"-5", 0},    {"1e300", 0}, {"", 0},    {"nan", 0}};
  for (const auto& c : cases) {
    const QString text = QLatin1String(c.Text);
    TkboFrameEditorForm form;
    TkboFrame frame;
    frame.SetDropShadow(true);
    form.SetFrame(&frame);
    form.LineWidthCB->setEditText(text);
    // The typed width reaches the sides with this click, so a refused text shows as a click that
    // adds no side. 1e300 and nan are refused although both can be parsed as floating-point
    // numbers.
    form.FrameAllBClick();
    form.ShadowWidthCB->setEditText(text);
    if (c.Width > 0) {
      EXPECT_EQ(form.Frame()->Typ(), AllSides) << c.Text;
      EXPECT_EQ(form.Frame()->BottomLine()->Width(), c.Width) << c.Text;
      EXPECT_EQ(form.Frame()->ShadowWidth(), c.Width) << c.Text;
    } else {
      EXPECT_EQ(form.Frame()->Typ(), TkboFrameTypes()) << c.Text;
      // 1 and 4 are the widths a new TkboFrame starts with, so a refused text has left both
      // untouched.
      EXPECT_EQ(form.Frame()->BottomLine()->Width(), 1) << c.Text;
      EXPECT_EQ(form.Frame()->ShadowWidth(), 4) << c.Text;
    }
    EXPECT_EQ(kboNumberFieldMarked(*form.LineWidthCB), c.Width == 0) << c.Text;
    EXPECT_EQ(kboNumberFieldMarked(*form.ShadowWidthCB), c.Width == 0) << c.Text;
  }
}

// The caller's frame changes only after OK, through the designer's opener.
TEST(FrameEditorTest, TheCallersFrameTakesTheResultOnlyAfterOk) {
  TestDesigner designer;
  TestDialogService dialogs;
  for (const int answer : {int(mrCancel), int(mrOk)}) {
    TkboFrame frame;
    TkboFrame before;
    before.Assign(&frame);
    dialogs.OnShowModal = [answer](QDialog& dialog) {
      auto& form = dynamic_cast<TkboFrameEditorForm&>(dialog);
      form.FrameAllBClick();
      form.ShadowCB->click();
      return answer;
    };
    EXPECT_EQ(kboOpenFrameEditor(designer, &frame), answer == mrOk);
    if (answer == mrOk) {
      EXPECT_EQ(frame.Typ(), AllSides);
      EXPECT_TRUE(frame.DropShadow());
    } else {
      EXPECT_EQ(frame.Diff(&before), QByteArray());
    }
  }
  // OnShowModal still answers mrOk from the last pass, so false here cannot come from a cancelled
  // dialog: the opener turned the object down by its type.
  TkboBrushFill notAFrame;
  EXPECT_FALSE(kboOpenFrameEditor(designer, &notAFrame));
}

}  // namespace
