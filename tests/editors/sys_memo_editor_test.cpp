/*
 * Exercises the form that edits a system memo's text as a system variable, an aggregate or plain
 * text. A test may hand over a text with SetText, then calls FormShow, sets the controls as a user
 * would and calls FormHide(mrOk), after which Text() holds the result. Aggregate text is also
 * readable before that, in the sample label. Two functions wrap the form: one writes the result
 * into a memo object, the other returns a bracketed aggregate. Both run it as a modal dialog,
 * which TestDialogService answers through OnShowModal.
 */
#include <gtest/gtest.h>

#include "editors/systext/kboEditSysMemo.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "platform/ui/kboDialogs.h"
#include "tests/editors/answering_designer.h"

namespace {

// A page with the band MasterData1 over the user data set Orders (Amount,
// Date), and Customers (Amount, Name) in the report.
class SysMemoEditorTest : public ::testing::Test {
 protected:
  SysMemoEditorTest() {
    orders = AddDataSet<TkboUserDataSet>(QStringLiteral("Orders"));
    // One field name per line. Both data sets have an Amount, so a correct text has to name the
    // data set as well.
    orders->Fields()->SetText(QStringLiteral("Amount\nDate"));
    AddDataSet<TkboUserDataSet>(QStringLiteral("Customers"))
        ->Fields()
        ->SetText(QStringLiteral("Amount\nName"));
    auto* band = kbo::Create<TkboMasterData>(designer.Report());
    band->SetName(QStringLiteral("MasterData1"));
    band->SetParent(designer.ReportPage());
    band->SetDataSet(orders);
    // Comes after the band has its name, parent and data set. A test that adds another band later
    // calls it again.
    designer.UpdateObjects();
  }

  // Name and user name are the same, so the expected texts hold whichever of the two the form
  // shows. The report is passed as the owner, and the data set is added to its list.
  template <class DataSet>
  DataSet* AddDataSet(const QString& name) {
    auto* dataSet = kbo::Create<DataSet>(designer.Report());
    dataSet->SetName(name);
    dataSet->SetUserName(name);
    designer.Report()->DataSets()->Add(dataSet);
    return dataSet;
  }

  // Answers holds the replies its expression editor will give; Offered records the text each
  // opening was given. An opening without a reply left counts as cancelled.
  AnsweringDesigner designer;
  TkboUserDataSet* orders;
};

// findText gives -1 for a missing text, which clears the box, so the assert catches an item that
// was not listed. ASSERT_EQ needs a void function and leaves this one only; the calling test goes
// on.
void Choose(QComboBox& box, const QString& text) {
  box.setCurrentIndex(box.findText(text));
  ASSERT_EQ(box.currentText(), text);
}

TEST_F(SysMemoEditorTest, TheAggregateTextFollowsTheControls) {
  // The last argument adds 1 for counting invisible rows and 2 for a running total: both give 3,
  // the running total alone 2, and neither leaves it out. It needs a band, so the MIN row has both
  // boxes ticked and still shows no number.
  const struct {
    QString Band, Function, Expression;
    bool CountInvisible, RunningTotal;
    QString Text;
  } cases[] = {
      {QStringLiteral("MasterData1"),
       QStringLiteral("SUM"),
       {},
       false,
       false,
       QStringLiteral("[SUM(<Orders.\"Amount\">,MasterData1)]")},
      {QStringLiteral("MasterData1"),
       QStringLiteral("SUM"),
       {},
       true,
       true,
       QStringLiteral("[SUM(<Orders.\"Amount\">,MasterData1,3)]")},
      {QStringLiteral("MasterData1"), QStringLiteral("MAX"), QStringLiteral("Orders.\"Amount\" * 2"), false,
       true, QStringLiteral("[MAX(Orders.\"Amount\" * 2,MasterData1,2)]")},
      {{}, QStringLiteral("AVG"), {}, false, false, QStringLiteral("[AVG(<Orders.\"Amount\">)]")},
      {{}, QStringLiteral("MIN"), {}, true, true, QStringLiteral("[MIN(<Orders.\"Amount\">)]")},
      {QStringLiteral("MasterData1"),
       QStringLiteral("COUNT"),
       {},
       true,
       false,
       QStringLiteral("[COUNT(MasterData1,1)]")},
  };
  // A new form for each row, so no choice is carried over from the row before.
  for (const auto& c : cases) {
    TkboSysMemoEditorForm form(&designer);
    form.FormShow();
    EXPECT_EQ(form.DataBandCB->count(), 1);
    EXPECT_EQ(form.DataSetCB->count(), 2);
    form.AggregateRB->setChecked(true);
    if (!c.Band.isEmpty()) Choose(*form.DataBandCB, c.Band);
    // A band over a user data set leaves the data-set box alone.
    EXPECT_EQ(form.DataSetCB->currentText(), QString());
    // Data set and field are chosen in each row, also for COUNT and for the expression, where the
    // result has to leave them out.
    Choose(*form.DataSetCB, QStringLiteral("Orders"));
    Choose(*form.DataFieldCB, QStringLiteral("Amount"));
    Choose(*form.FunctionCB, c.Function);
    // Entered after the data set and the field, because choosing either of those would empty the
    // expression again.
    if (!c.Expression.isEmpty()) {
      designer.Answers = {c.Expression};
      form.ExpressionEButtonClick();
    }
    form.CountInvisibleCB->setChecked(c.CountInvisible);
    form.RunningTotalCB->setChecked(c.RunningTotal);
    // The sample shows the aggregate without brackets; FormHide adds them to the text.
    EXPECT_EQ(QLatin1Char('[') + form.SampleL->text() + QLatin1Char(']'), c.Text);
    form.FormHide(mrOk);
    EXPECT_EQ(form.Text(), c.Text);
  }
}

// An expression wins over the data set and field; choosing either empties it.
TEST_F(SysMemoEditorTest, ChoosingADataSetOrFieldEmptiesTheExpression) {
  TkboSysMemoEditorForm form(&designer);
  form.FormShow();
  form.AggregateRB->setChecked(true);
  Choose(*form.DataSetCB, QStringLiteral("Customers"));
  EXPECT_EQ(form.DataFieldCB->count(), 2);
  Choose(*form.DataFieldCB, QStringLiteral("Name"));
  designer.Answers = {QStringLiteral("1 + 1")};
  form.ExpressionEButtonClick();
  // The field chosen before is not offered as an expression: the editor opens empty.
  EXPECT_EQ(designer.Offered.last(), QString());
  EXPECT_EQ(form.AggregateText(), QStringLiteral("SUM(1 + 1)"));
  // The only queued answer went to the first click, so this one finds none.
  form.ExpressionEButtonClick();  // a cancelled expression editor keeps the text
  EXPECT_EQ(designer.Offered.last(), QStringLiteral("1 + 1"));
  EXPECT_EQ(form.ExpressionE->text(), QStringLiteral("1 + 1"));
  Choose(*form.DataFieldCB, QStringLiteral("Amount"));
  EXPECT_EQ(form.ExpressionE->text(), QString());
  EXPECT_EQ(form.AggregateText(), QStringLiteral("SUM(<Customers.\"Amount\">)"));
  // Written straight into the edit. Changing the data set then clears both this and the field,
  // which belonged to the old data set.
  form.ExpressionE->setText(QStringLiteral("2"));
  Choose(*form.DataSetCB, QStringLiteral("Orders"));
  EXPECT_EQ(form.ExpressionE->text(), QString());
  EXPECT_EQ(form.DataFieldCB->currentText(), QString());
  // The sample shows only while Aggregate is chosen.
  form.TextRB->setChecked(true);
  EXPECT_EQ(form.SampleL->text(), QString());
}

// A band over a data set that is not a user data set chooses that data set.
TEST_F(SysMemoEditorTest, ABandOverADatabaseDataSetChoosesIt) {
  auto* items = AddDataSet<TkboCustomDBDataSet>(QStringLiteral("Items"));
  auto* band = kbo::Create<TkboMasterData>(designer.Report());
  band->SetName(QStringLiteral("MasterData2"));
  band->SetParent(designer.ReportPage());
  band->SetDataSet(items);
  designer.UpdateObjects();
  // Built after MasterData2 exists, so that its band list includes it.
  TkboSysMemoEditorForm form(&designer);
  form.FormShow();
  Choose(*form.DataBandCB, QStringLiteral("MasterData2"));
  EXPECT_EQ(form.DataSetCB->currentText(), QStringLiteral("Items"));
  // MasterData1 stands over Orders, a user data set, so the box keeps Items from the band chosen
  // before and is neither cleared nor set to Orders.
  Choose(*form.DataBandCB, QStringLiteral("MasterData1"));
  EXPECT_EQ(form.DataSetCB->currentText(), QStringLiteral("Items"));
}

// The mode the text opens in; a text without a final line break keeps its
// last character.
TEST_F(SysMemoEditorTest, TheTextChoosesTheMode) {
  // An empty text, or one that starts with "[" and ends with "]" once its line break is off, opens
  // as a system variable, even with two variables and words between them. "[PAGE#" lacks the
  // closing bracket and opens as text.
  const struct {
    QString Text;
    bool SysVariable;
    QString Shown;
  } cases[] = {
      {QStringLiteral("[PAGE#]\n"), true, QStringLiteral("[PAGE#]")},
      {QStringLiteral("[PAGE#]"), true, QStringLiteral("[PAGE#]")},
      {QStringLiteral("[PAGE#] of [TOTALPAGES#]\r\n"), true, QStringLiteral("[PAGE#] of [TOTALPAGES#]")},
      {QString(), true, QString()},
      {QStringLiteral("abc"), false, QStringLiteral("abc")},
      {QStringLiteral("abc\n"), false, QStringLiteral("abc")},
      {QStringLiteral("[PAGE#"), false, QStringLiteral("[PAGE#")},
  };
  for (const auto& c : cases) {
    TkboSysMemoEditorForm form(&designer);
    form.SetText(c.Text);
    form.FormShow();
    EXPECT_EQ(form.SysVariableRB->isChecked(), c.SysVariable) << c.Text.toStdString();
    EXPECT_EQ(form.TextRB->isChecked(), !c.SysVariable) << c.Text.toStdString();
    EXPECT_EQ(c.SysVariable ? form.SysVariableCB->currentText() : form.TextE->text(), c.Shown);
    form.FormHide(mrOk);
    // An untouched form returns the text without its line break, so the comparison is with Shown
    // and not with Text.
    EXPECT_EQ(form.Text(), c.Shown);
  }
  // FormShow is not called here: the variable list and the title are ready once the form is built.
  TkboSysMemoEditorForm form(&designer);
  EXPECT_EQ(form.SysVariableCB->count(), 6);
  EXPECT_EQ(form.SysVariableCB->itemText(5), QStringLiteral("[LINE#]"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("System Memo"));
}

// The designer's opener writes the object's text on OK only.
TEST_F(SysMemoEditorTest, TheOpenerWritesTheTextOnOk) {
  TestDialogService dialogs;
  auto* memo = kbo::Create<TkboSysMemoView>(designer.Report());
  for (const QString& start : {QStringLiteral("[PAGE#]"), QStringLiteral("abc")}) {
    memo->SetText(start);
    for (const int answer : {int(mrCancel), int(mrOk)}) {
      dialogs.OnShowModal = [answer](QDialog&) { return answer; };
      EXPECT_EQ(kboOpenSysMemoEditor(designer, memo), answer == mrOk);
      // The line break is there after Cancel too, so it comes from the memo itself. OK must not
      // add a second one.
      EXPECT_EQ(memo->GetText(), start + QLatin1Char('\n'));
    }
  }
  // The memo still holds "abc" from the last round, so the form opens as text and the handler has
  // to switch the mode.
  dialogs.OnShowModal = [](QDialog& dialog) {
    auto& form = dynamic_cast<TkboSysMemoEditorForm&>(dialog);
    EXPECT_TRUE(form.TextRB->isChecked());  // "abc"
    form.SysVariableRB->setChecked(true);
    Choose(*form.SysVariableCB, QStringLiteral("[DATE]"));
    return int(mrOk);
  };
  EXPECT_TRUE(kboOpenSysMemoEditor(designer, memo));
  EXPECT_EQ(memo->GetText(), QStringLiteral("[DATE]\n"));
  // The handler would still answer OK, so a false result shows that the object was turned down for
  // its type.
  TkboFrame notAMemo;
  EXPECT_FALSE(kboOpenSysMemoEditor(designer, &notAMemo));
}

// Aggregate only: the other modes are hidden and the result is bracketed.
TEST_F(SysMemoEditorTest, AggregateOnly) {
  TestDialogService dialogs;
  // The checks stand in the handler because the form exists only during the modal call.
  dialogs.OnShowModal = [](QDialog& dialog) {
    auto& form = dynamic_cast<TkboSysMemoEditorForm&>(dialog);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Insert Aggregate"));
    EXPECT_TRUE(form.AggregateRB->isChecked());
    // isHidden() and not isVisible(): in a form that is never shown isVisible() is false for each
    // control, while isHidden() tells which ones were hidden on purpose.
    EXPECT_TRUE(form.SysVariableRB->isHidden());
    EXPECT_TRUE(form.GroupBox2->isHidden());
    EXPECT_FALSE(form.AggregatePanel->isHidden());
    Choose(*form.DataBandCB, QStringLiteral("MasterData1"));
    Choose(*form.FunctionCB, QStringLiteral("COUNT"));
    return int(mrOk);
  };
  // COUNT needs no field, and with both boxes left unticked there is no number after the band.
  EXPECT_EQ(kboInsertAggregate(&designer), QStringLiteral("[COUNT(MasterData1)]"));
  dialogs.OnShowModal = [](QDialog&) { return int(mrCancel); };
  EXPECT_EQ(kboInsertAggregate(&designer), QString());
}

}  // namespace
