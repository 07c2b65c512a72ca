// The editors with dialogs, with openers that answer for the user: OK writes
// the choice (a frame, fill or display format to every selected text object
// that may be modified), Cancel changes nothing and the inspector then
// reports no change; pictures say whether they hold one; string lists go
// through the lines editor.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "designtools/properties/kboPropertyWindow.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboFormat.h"
#include "model/objects/kboFrame.h"
#include "model/report/kboReportOptions.h"
#include "platform/graphics/kboPicture.h"
#include "tests/designtools/propeditors/property_editors_fixture.h"

namespace {

// Stands in for the user: a test installs an opener with Answer, sets Confirm to choose between OK
// and Cancel, runs the editor, and then looks at the objects and at Shown.
class DialogEditorsTest : public InspectorEditorsTest {
 protected:
  // Installs an opener that records what it was shown and, confirmed as
  // Confirm says, makes its change to it.
  void Answer(TkboDesignerDialog dialog, std::function<void(TObject*)> change) {
    // The opener reads Confirm at each call, so a test can cancel and then confirm with the same
    // opener. The object is recorded before the answer is looked at, so a cancelled dialog leaves
    // its entry as well.
    kboSetDialogOpener(dialog, [this, change](TkboCustomDesigner&, TObject* object) {
      Shown.push_back(object);
      if (Confirm) change(object);
      return Confirm;
    });
  }
  // Changes the given frame in place. Width 3 differs from the width 1 that the tests find on an
  // untouched frame.
  static TkboFrame* NewFrame(TObject* object) {
    auto* frame = kbo::As<TkboFrame>(object);
    frame->SetWidth(3);
    frame->SetStyle(fsDash);
    return frame;
  }

  bool Confirm = true;
  // Holds one entry for each opened dialog, in call order. The tests only compare these addresses.
  std::vector<TObject*> Shown;
};

TEST_F(DialogEditorsTest, AFrameGoesToEverySelectedObjectThatMayBeModified) {
  auto* locked = Make<TkboMemoView>(QStringLiteral("Memo3"));
  locked->SetRestrictions({rfDontModify});
  Answer(TkboDesignerDialog::ddFrame, [](TObject* object) { NewFrame(object); });
  const auto editor = EditorOf({Memo, Memo2, locked}, QStringLiteral("Frame"));
  Confirm = false;
  EXPECT_FALSE(editor->Edit());
  // The dialog worked on a copy.
  ASSERT_EQ(Shown.size(), 1u);
  // The unchanged width alone would not prove the copy, because a cancelled opener makes no change
  // at all. That is why the address is compared too.
  EXPECT_NE(Shown[0], Memo->Frame());
  EXPECT_EQ(Memo->Frame()->Width(), 1);
  Confirm = true;
  EXPECT_TRUE(editor->Edit());
  for (TkboMemoView* memo : {Memo, Memo2}) {
    EXPECT_EQ(memo->Frame()->Width(), 3);
    EXPECT_EQ(memo->Frame()->Style(), fsDash);
  }
  EXPECT_EQ(locked->Frame()->Width(), 1);
}

TEST_F(DialogEditorsTest, AFillGoesToEverySelectedObject) {
  Answer(TkboDesignerDialog::ddFill, [](TObject* object) {
    const auto fill = kbo::MakeOwned<TkboBrushFill>();
    fill->SetBackColor(clRed);
    // The local fill is freed when the lambda ends, so the object has to take over its contents
    // and not the pointer.
    kbo::As<TkboView>(object)->SetFill(fill.get());
  });
  const auto editor = EditorOf({Memo, Memo2}, QStringLiteral("Fill"));
  EXPECT_TRUE(editor->Edit());
  ASSERT_EQ(Shown.size(), 1u);
  // Unlike the frame editor, this one hands the dialog the first selected object itself.
  EXPECT_EQ(Shown[0], Memo);
  for (TkboMemoView* memo : {Memo, Memo2}) {
    const auto* fill = kbo::As<TkboBrushFill>(memo->Fill());
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->BackColor(), clRed);
  }
  // The colours match but the fills must be separate objects, or a later change to one text would
  // show in the other.
  EXPECT_NE(Memo->Fill(), Memo2->Fill());
}

TEST_F(DialogEditorsTest, ADisplayFormatGoesToEverySelectedTextThatMayBeModified) {
  // The locked object leads the selection here, while in the frame test it comes last, so the
  // editor cannot pass by simply skipping everything after the first object.
  Memo->SetRestrictions({rfDontModify});
  auto* third = Make<TkboMemoView>(QStringLiteral("Memo3"));
  Answer(TkboDesignerDialog::ddDisplayFormat, [](TObject* object) {
    TkboFormat* format = kbo::As<TkboCustomMemoView>(object)->GetDisplayFormat();
    format->SetKind(fkNumeric);
    format->SetFormatStr(QStringLiteral("%2.2f"));
  });
  const auto editor = EditorOf({Memo, Memo2, third}, QStringLiteral("DisplayFormat"));
  Confirm = false;
  EXPECT_FALSE(editor->Edit());
  EXPECT_EQ(Memo->GetDisplayFormat()->Kind(), fkText);
  Confirm = true;
  EXPECT_TRUE(editor->Edit());
  // The first object showed the dialog but may not be modified.
  EXPECT_EQ(Memo->GetDisplayFormat()->Kind(), fkText);
  for (TkboMemoView* memo : {Memo2, third}) {
    EXPECT_EQ(memo->GetDisplayFormat()->Kind(), fkNumeric);
    EXPECT_EQ(memo->GetDisplayFormat()->FormatStr(), "%2.2f");
  }
}

TEST_F(DialogEditorsTest, APictureSaysWhetherItHoldsOne) {
  Answer(TkboDesignerDialog::ddPicture,
         [](TObject* object) { kbo::As<TPicture>(object)->Bitmap()->SetSize(8, 8); });
  const auto editor = EditorOf(Picture, QStringLiteral("Picture"));
  // The text follows the picture's present content: once the opener has given the bitmap a size of
  // 8 by 8, the same editor answers "(Picture)".
  EXPECT_EQ(editor->GetValue(), "(Not assigned)");
  EXPECT_TRUE(editor->Edit());
  EXPECT_EQ(editor->GetValue(), "(Picture)");
}

TEST_F(DialogEditorsTest, TheTextOfATextObjectInTheMemoEditor) {
  Answer(TkboDesignerDialog::ddMemo,
         [](TObject* object) { kbo::As<TkboCustomMemoView>(object)->SetText(QStringLiteral("typed")); });
  EXPECT_TRUE(EditorOf(Memo, QStringLiteral("Memo"))->Edit());
  ASSERT_EQ(Shown.size(), 1u);
  // The dialog works on the text object itself, so the typed text is in place as soon as the
  // opener returns.
  EXPECT_EQ(Shown[0], Memo);
  EXPECT_EQ(Memo->GetText().trimmed(), "typed");
}

TEST_F(DialogEditorsTest, StringListsGoThroughTheLinesEditor) {
  TStrings* description = Report->ReportOptions()->Description();
  description->SetText(QStringLiteral("old"));
  const auto editor = EditorOf(Report->ReportOptions(), QStringLiteral("Description"));
  QString typed = QStringLiteral("first\nsecond");
  int answer = mrCancel;
  // The handler holds typed and answer by reference, so setting answer to mrOk later turns the
  // same handler from Cancel into OK. The text is typed in both cases, which shows that a
  // cancelled dialog drops what was entered and leaves "old".
  Dialogs.OnShowModal = [&](QDialog& dialog) {
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->setPlainText(typed);
    return answer;
  };
  EXPECT_FALSE(editor->Edit());
  EXPECT_EQ(description->Text().trimmed(), "old");
  answer = mrOk;
  EXPECT_TRUE(editor->Edit());
  EXPECT_EQ(description->ToQStringList(), QStringList({"first", "second"}));
}

// The inspector's dialog button: only a confirmed dialog marks the report
// changed.
TEST_F(DialogEditorsTest, TheInspectorReportsOnlyAConfirmedDialog) {
  Answer(TkboDesignerDialog::ddFrame, [](TObject* object) { NewFrame(object); });
  Inspect({Memo});
  // The dialog button acts on the selected row, so Frame is selected before the first click.
  Inspector().SetItemIndex(RowOf(QStringLiteral("Frame")));
  // Clears any mark left by the steps before, so that Modified tells only what the button did.
  Form->SetModified(false);
  Confirm = false;
  Inspector().EditBtnClick();
  EXPECT_FALSE(Form->Modified());
  Confirm = true;
  Inspector().EditBtnClick();
  EXPECT_TRUE(Form->Modified());
  EXPECT_EQ(Memo->Frame()->Width(), 3);
}

}  // namespace
