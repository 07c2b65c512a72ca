// The evaluate window: Enter evaluates outside watch mode; in watch mode it
// only asks for an expression, which Enter confirms.
#include <gtest/gtest.h>

#include "tests/designer/synthetic_input.h"

#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboEvaluateRequest.h"
#include "editors/evaluate/kboEvaluateForm.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/designer/debug/ran_script.h"
#include "tests/designer/test_designer.h"

namespace {

using synthetic_input::KeyClick;

// Gives a test a script that has already run, so that S holds 'abc', and a request pointing to it.
// The request gets a plain pointer while Script keeps ownership; being declared later, Request is
// destroyed first.
class EvaluateFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Script = RanScript(QStringLiteral("var S: String;\nbegin\n  S := 'abc';\nend."));
    Request = kbo::MakeOwned<TkboEvaluateRequest>();
    Request->Script = Script.get();
  }

  TestDialogService Dialogs;
  TestDesigner Designer;
  kbo::Owned<TzqScript> Script;
  kbo::Owned<TkboEvaluateRequest> Request;
};

TEST_F(EvaluateFormTest, EnterEvaluatesAndKeepsTheExpressionSelected) {
  QStringList results;
  // Takes the place of the modal loop, so the form has to be shown here before it can take focus
  // and keys.
  Dialogs.OnShowModal = [&](QDialog& dialog) {
    auto& form = static_cast<TkboEvaluateForm&>(dialog);
    form.show();
    EXPECT_EQ(form.ExpressionE->text(), "S");
    // isVisibleTo tells whether the button would show along with its form, so it tests the mode
    // and not the state of the window.
    EXPECT_FALSE(form.OkB->isVisibleTo(&form));
    EXPECT_TRUE(form.ResultM->isVisibleTo(&form));
    form.ExpressionE->setFocus();
    // A variable, a calculation and an incomplete expression, so that the failing one is seen to
    // keep the window open too.
    for (const char* expression : {"S", "1+2", "1 +"}) {
      form.ExpressionE->setText(QLatin1String(expression));
      KeyClick(form.ExpressionE, Qt::Key_Return);
      results << form.ResultM->toPlainText();
      EXPECT_EQ(form.ExpressionE->selectedText(), QLatin1String(expression));
      EXPECT_TRUE(form.isVisible()) << "Enter does not close it";
    }
    // Escape is what closes the window, so kboOpenDialog returns false although expressions were
    // evaluated.
    KeyClick(form.ExpressionE, Qt::Key_Escape);
    EXPECT_EQ(form.result(), mrCancel);
    return form.result();
  };
  Request->Expression = QStringLiteral("S");
  EXPECT_FALSE(kboOpenDialog(TkboDesignerDialog::ddEvaluate, Designer, Request.get()));
  ASSERT_EQ(results.size(), 3);
  EXPECT_EQ(results[0], "'abc'");
  EXPECT_EQ(results[1], "3");
  // The text for "1 +" begins with a quote like a string value. More than two characters means
  // that it is not just an empty pair of quotes.
  EXPECT_TRUE(results[2].startsWith(u'\'') && results[2].size() > 2) << results[2].toStdString();
}

TEST_F(EvaluateFormTest, InWatchModeEnterConfirmsWithoutEvaluating) {
  // The one difference from the other test's request; it swaps the result box for the OK button.
  Request->IsWatch = true;
  Dialogs.OnShowModal = [&](QDialog& dialog) {
    auto& form = static_cast<TkboEvaluateForm&>(dialog);
    form.show();
    EXPECT_TRUE(form.OkB->isVisibleTo(&form));
    EXPECT_FALSE(form.ResultM->isVisibleTo(&form));
    EXPECT_FALSE(form.Label2->isVisibleTo(&form));
    form.ExpressionE->setFocus();
    // An expression that would fail, had it been run.
    form.ExpressionE->setText(QStringLiteral("Report.Clear"));
    KeyClick(form.ExpressionE, Qt::Key_Return);
    EXPECT_TRUE(form.ResultM->toPlainText().isEmpty());
    // Returns the result that Enter left on the form, so the true from kboOpenDialog below comes
    // from the key.
    return form.result();
  };
  EXPECT_TRUE(kboOpenDialog(TkboDesignerDialog::ddEvaluate, Designer, Request.get()));
  EXPECT_EQ(Request->Expression, "Report.Clear");
  // Cancelled, the request keeps its expression.
  Dialogs.OnShowModal = [](QDialog& dialog) {
    static_cast<TkboEvaluateForm&>(dialog).ExpressionE->setText(QStringLiteral("other"));
    // Cancels after the field was changed, so the text must not reach the request.
    return int(mrCancel);
  };
  EXPECT_FALSE(kboOpenDialog(TkboDesignerDialog::ddEvaluate, Designer, Request.get()));
  EXPECT_EQ(Request->Expression, "Report.Clear");
}

}  // namespace
