/*
 * Tests the memo editor, a dialog with pages for the text, the formats and the highlights of one
 * memo. Some tests build the form themselves and call SetMemo, then FormShow; others go through
 * kboOpenMemoEditor, where the OnShowModal callback acts as the user while the dialog runs. Edits
 * stay in the form until it closes with mrOk. The word wrap and the window size go to the report's
 * settings file, even after Cancel.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "editors/format/kboEditFormat.h"
#include "editors/highlight/kboEditHighlight.h"
#include "editors/memo/kboEditMemo.h"
#include "editors/systext/kboEditSysMemo.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "platform/io/kboIniFile.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/synthetic_input.h"
#include "tests/editors/answering_designer.h"
#include "tests/settings_file.h"

namespace {

// A memo in the band MasterData1 over Customers (Amount), with the report's
// settings in a file of its own.
class MemoEditorTest : public ::testing::Test {
 protected:
  MemoEditorTest() {
    // Settings go to a file of this test's own, so a word wrap saved by one test cannot change
    // where another starts.
    designer.Report()->SetIniFile(kbotest::OwnSettingsName(dir));
    auto* customers = kbo::Create<TkboUserDataSet>(designer.Report());
    customers->SetName(QStringLiteral("Customers"));
    customers->SetUserName(QStringLiteral("Customers"));
    customers->Fields()->SetText(QStringLiteral("Amount"));
    designer.Report()->DataSets()->Add(customers);
    auto* band = kbo::Create<TkboMasterData>(designer.Report());
    band->SetName(QStringLiteral("MasterData1"));
    band->SetParent(designer.ReportPage());
    band->SetDataSet(customers);
    memo = kbo::Create<TkboMemoView>(designer.Report());
    memo->SetParent(band);
    memo->SetText(QStringLiteral("Sum: [A]"));
    designer.UpdateObjects();
  }

  // Declared first and so destroyed last: the temporary folder outlives the designer and its
  // report.
  QTemporaryDir dir;
  AnsweringDesigner designer;
  TkboMemoView* memo;
  TestDialogService dialogs;
};

TEST_F(MemoEditorTest, InsertExpressionWrapsTheAnswerInTheDelimiters) {
  // Angle brackets around the whole answer are dropped only if they enclose a single name. "<a> +
  // <b>" also begins with < and ends with >, but stripping would leave "a> + <b", so it stays
  // whole; "<a" has no closing bracket. The delimiters are one text split at the comma, so "<%,%>"
  // gives "<%" and "%>". An empty answer inserts nothing and keeps the selection.
  const struct {
    QString Delimiters, Answer, Inserted;
  } cases[] = {
      {QStringLiteral("[,]"), QStringLiteral("<Page#>"), QStringLiteral("[Page#]")},
      {QStringLiteral("[,]"), QStringLiteral("<a> + <b>"), QStringLiteral("[<a> + <b>]")},
      {QStringLiteral("[,]"), QStringLiteral("<a"), QStringLiteral("[<a]")},
      {QStringLiteral("<%,%>"), QStringLiteral("<Orders.\"Amount\">"),
       QStringLiteral("<%Orders.\"Amount\"%>")},
      {QStringLiteral("[,]"), QString(), QString()},
  };
  for (const auto& c : cases) {
    memo->SetExpressionDelimiters(c.Delimiters);
    TkboMemoEditorForm form(&designer);
    form.SetMemo(memo);
    form.FormShow();
    form.MemoE->setPlainText(QStringLiteral("x = y"));
    QTextCursor cursor = form.MemoE->textCursor();
    // Position 4 is just before "y"; moving to 5 while keeping the anchor selects it. textCursor
    // returns a copy, so the editor has the selection only after setTextCursor.
    cursor.setPosition(4);
    cursor.setPosition(5, QTextCursor::KeepAnchor);  // "y"
    form.MemoE->setTextCursor(cursor);
    designer.Answers = {c.Answer};
    form.ExprBClick();
    EXPECT_EQ(form.MemoE->toPlainText(),
              QStringLiteral("x = ") + (c.Answer.isEmpty() ? QStringLiteral("y") : c.Inserted));
  }
}

// "Total: " then an aggregate SUM over Customers."Amount" in place of the
// selection; OK writes the text into the memo.
TEST_F(MemoEditorTest, AnAggregateReplacesTheSelection) {
  // This callback runs twice, one run inside the other: AggregateBClick opens the aggregate dialog
  // through the same service while the memo editor is still running. The cast tells which dialog
  // is asking.
  dialogs.OnShowModal = [](QDialog& dialog) {
    if (auto* aggregate = dynamic_cast<TkboSysMemoEditorForm*>(&dialog)) {
      EXPECT_TRUE(aggregate->AggregateOnly());
      aggregate->DataBandCB->setCurrentIndex(aggregate->DataBandCB->findText(QStringLiteral("MasterData1")));
      aggregate->DataSetCB->setCurrentIndex(aggregate->DataSetCB->findText(QStringLiteral("Customers")));
      aggregate->DataFieldCB->setCurrentIndex(0);
      return int(mrOk);
    }
    auto& form = dynamic_cast<TkboMemoEditorForm&>(dialog);
    form.MemoE->selectAll();
    synthetic_input::KeyClicks(form.MemoE, QStringLiteral("Total: "));
    form.AggregateBClick();
    return int(mrOk);
  };
  EXPECT_TRUE(kboOpenMemoEditor(designer, memo));
  // GetText ends the last line with a line break, which the typed text does not have.
  EXPECT_EQ(memo->GetText(), QStringLiteral("Total: [SUM(<Customers.\"Amount\">,MasterData1)]\n"));
}

// The editor shows only as its modal run starts: shown before, it would
// not be modal, and a dialog it opens (the expression editor) would stand
// over the designer and give it the focus as it closes. Its place is kept
// all the same, as it hides.
TEST_F(MemoEditorTest, ItShowsOnlyInItsModalRunAndKeepsItsPlace) {
  // Starts as true so that the check below fails if the callback never runs.
  bool shownBefore = true;
  dialogs.OnShowModal = [&](QDialog& dialog) {
    shownBefore = dialog.isVisible();
    // The service replaces the modal run, so the callback has to show and hide the dialog itself.
    // The width 612 is set in between and read back from the settings below.
    dialog.show();
    dialog.resize(612, 434);
    dialog.hide();
    return int(mrCancel);
  };
  EXPECT_FALSE(kboOpenMemoEditor(designer, memo));
  EXPECT_FALSE(shownBefore);
  EXPECT_EQ(designer.Report()->GetIniFile()->ReadInteger(QStringLiteral("Form5.TkboMemoEditorForm"),
                                                         QStringLiteral("Width"), 0),
            612);
}

TEST_F(MemoEditorTest, WordWrapIsRememberedForTheNextOpening) {
  for (const bool wrap : {true, false}) {
    {
      TkboMemoEditorForm form(&designer);
      form.SetMemo(memo);
      form.FormShow();
      // Each pass starts from the opposite state: wrapping is off at first, and the first pass
      // leaves it on for the second. One click therefore reaches the wanted state in both.
      EXPECT_NE(form.WordWrapB->isChecked(), wrap);
      form.WordWrapB->click();
      EXPECT_EQ(form.MemoE->lineWrapMode(), wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      form.FormHide(mrCancel);
    }
    EXPECT_EQ(designer.Report()->GetIniFile()->ReadBool(QStringLiteral("Form5.TkboMemoEditorForm"),
                                                        QStringLiteral("WordWrap"), !wrap),
              wrap);
    TkboMemoEditorForm form(&designer);
    form.SetMemo(memo);
    form.FormShow();
    EXPECT_EQ(form.WordWrapB->isChecked(), wrap);
    EXPECT_EQ(form.MemoE->lineWrapMode(), wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    form.FormHide(mrCancel);
  }
}

// The Format page lists the expressions of the text as edited, and keeps
// the formats chosen on an earlier visit.
TEST_F(MemoEditorTest, TheFormatPageFollowsTheText) {
  TkboMemoEditorForm form(&designer);
  form.SetMemo(memo);
  form.FormShow();
  TkboFormatEditorPanel& formats = *form.FormatEditor();
  EXPECT_EQ(formats.ComboBox1->count(), 1);
  form.PageControl1->setCurrentWidget(form.FormatTS);
  formats.CategoryLB->setCurrentRow(1);
  formats.FormatLB->setCurrentRow(1);
  form.PageControl1->setCurrentWidget(form.TextTS);
  form.MemoE->appendPlainText(QStringLiteral("Date: [Date]"));
  // Going to the page again lists the expressions anew: [Date] is added, and [A] keeps the format
  // chosen before.
  form.PageControl1->setCurrentWidget(form.FormatTS);
  ASSERT_EQ(formats.ComboBox1->count(), 2);
  EXPECT_EQ(formats.ComboBox1->itemText(1), QStringLiteral("[Date]"));
  EXPECT_EQ(formats.FormatE->text(), QStringLiteral("%2.2f"));
  form.FormHide(mrOk);
  ASSERT_EQ(memo->Formats()->Count(), 2);
  EXPECT_EQ(memo->Formats()->Items(0)->FormatStr(), QStringLiteral("%2.2f"));
  // The memo's text ends with a line break, so the appended paragraph comes after an empty line.
  EXPECT_EQ(form.Text(), QStringLiteral("Sum: [A]\n\nDate: [Date]"));
}

// Cancel writes nothing, though Text holds the edit; OK writes the text,
// the formats and the highlights. Ctrl+Enter is OK, Escape Cancel.
TEST_F(MemoEditorTest, CancelLeavesTheMemoAsItWas) {
  // Escape comes first, on a memo both passes share; the OK pass then starts from the untouched
  // text and finds no formats or highlights.
  for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
    dialogs.OnShowModal = [this, key](QDialog& dialog) {
      auto& form = dynamic_cast<TkboMemoEditorForm&>(dialog);
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Memo"));
      EXPECT_EQ(form.PageControl1->tabText(2), QStringLiteral("Highlight"));
      form.MemoE->setPlainText(QStringLiteral("[B]"));
      form.PageControl1->setCurrentWidget(form.FormatTS);
      form.FormatEditor()->CategoryLB->setCurrentRow(2);
      designer.Answers = {QStringLiteral("Value > 1")};
      form.HighlightEditor()->AddBClick();
      synthetic_input::KeyClick(form.MemoE, Qt::Key_A, Qt::ControlModifier);
      EXPECT_EQ(form.MemoE->textCursor().selectedText(), QStringLiteral("[B]"));
      // The key closes the dialog by itself, and result() then passes its outcome on as the answer
      // of the modal run.
      synthetic_input::KeyClick(form.MemoE, key,
                                key == Qt::Key_Return ? Qt::ControlModifier : Qt::NoModifier);
      return form.result();
    };
    const bool ok = key == Qt::Key_Return;
    EXPECT_EQ(kboOpenMemoEditor(designer, memo), ok);
    EXPECT_EQ(memo->GetText(), ok ? QStringLiteral("[B]\n") : QStringLiteral("Sum: [A]\n"));
    EXPECT_EQ(memo->Formats()->Count(), ok ? 1 : 0);
    EXPECT_EQ(memo->Highlights()->Count(), ok ? 1 : 0);
    if (ok) {
      EXPECT_EQ(memo->Formats()->Items(0)->Kind(), fkDateTime);
      EXPECT_EQ(memo->Highlights()->Items(0)->Condition(), QStringLiteral("Value > 1"));
    }
  }
}

// The text's font: the object's, or the designer's memo font.
TEST_F(MemoEditorTest, TheTextFont) {
  memo->Font()->SetName(QStringLiteral("Courier New"));
  designer.SetMemoFontName(QStringLiteral("DejaVu Sans"));
  designer.SetMemoFontSize(14);
  for (const bool objectFont : {true, false}) {
    designer.SetUseObjectFont(objectFont);
    TkboMemoEditorForm form(&designer);
    form.SetMemo(memo);
    form.FormShow();
    // QFont::family gives the name that was asked for, so the check does not depend on the fonts
    // installed.
    EXPECT_EQ(form.MemoE->font().family(),
              objectFont ? QStringLiteral("Courier New") : QStringLiteral("DejaVu Sans"));
    if (!objectFont) {
      EXPECT_EQ(form.MemoE->font().pointSize(), 14);
    }
    form.FormHide(mrCancel);
  }
}

}  // namespace
