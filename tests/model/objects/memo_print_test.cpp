/*
 * Drives a memo through its printing cycle and checks the text and the looks it has at each stage.
 * A case registers expression values on the test report, sets a template and calls Printed, which
 * runs BeforePrint, GetData and AfterPrint and returns the text as it stood before AfterPrint. The
 * report notes the expressions it was asked for in Calcs, so a case can also prove that something
 * was not evaluated. Expected texts mostly end in a line feed, which the memo's text gains even
 * when the template has none. Cases on FormatData, the preview highlight and page totals call the
 * memo directly, without the cycle.
 */
#include <gtest/gtest.h>

#include "model/data/kboVariables.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/model/objects/memo_fixture.h"
#include "tests/model/test_drawtext.h"

namespace {

class MemoPrinting : public MemoInReport {
 protected:
  // The value of d looks like an expression itself, to show whether inserted text is scanned. The
  // last name has a number sign inside its parentheses and is found only if the memo passes it on
  // whole.
  void SetUp() override {
    MemoInReport::SetUp();
    report->SetCalc("a", 1.5);
    report->SetCalc("b", 2.5);
    report->SetCalc("c", 3);
    report->SetCalc("x", "X");
    report->SetCalc("d", "[x]");
    report->SetCalc("n", 7.0);
    // Day 45000 counted from 30 December 1899 is 15 March 2023, the date the inline format case
    // expects.
    report->SetCalc("day", 45000.0);
    report->SetCalc("t", true);
    report->SetCalc("f", false);
    report->SetCalc("h(1 #N0)", "H");
  }
};

struct ExpressionCase {
  const char* text;
  std::vector<const char*> formats;  // numeric format texts
  const char* delimiters;
  const char* expected;
};

// Expressions and formats are paired by position, and when the formats run out the last one stays
// in use: with 0.0 and 0.000 the values 1.5, 2.5 and 3 print as 1.5, 2.500 and 3.000. The
// delimiters are one string split at the comma, so "<%,%>" makes <%x%> an expression and leaves
// [x] as plain text.
TEST_F(MemoPrinting, ExpressionsTakeTheirDisplayFormatsInTurn) {
  const ExpressionCase cases[] = {
      {"[a] [b]", {"0.0", "0.000"}, "[,]", "1.5 2.500\n"},
      {"[a] [b]", {"0.00"}, "[,]", "1.50 2.50\n"},
      {"[a] [b] [c]", {"0.0", "0.000"}, "[,]", "1.5 2.500 3.000\n"},
      // Never closed: the rest less the final line feed is the expression.
      {"Hi [x", {}, "[,]", "Hi X\n"},
      // Without a comma the opening delimiter is empty, never found.
      {"Hi [x]", {}, "[]", "Hi [x]\n"},
      {"<%x%> [x]", {}, "<%,%>", "X [x]\n"},
      // Inserted text is not scanned again.
      {"[d]!", {}, "[,]", "[x]!\n"},
      {"two\nlines [x]", {}, "[,]", "two\nlines X\n"},
  };
  for (const ExpressionCase& c : cases) {
    SCOPED_TRACE(c.text);
    memo->Formats()->Clear();
    for (const char* f : c.formats) AddFormat(fkNumeric, f);
    memo->SetExpressionDelimiters(c.delimiters);
    report->Calcs.clear();
    EXPECT_EQ(Printed(c.text), c.expected);
    // AfterPrint must have put the template back, or the next printing would start from this
    // result instead of evaluating again.
    EXPECT_EQ(memo->GetText(), QString(c.text) + "\n");
  }
  report->Calcs.clear();
  memo->SetExpressionDelimiters("[,]");
  Printed("[d]!");
  // A request for x here would mean that the inserted [x] had been scanned.
  EXPECT_EQ(report->Calcs, QStringList({"d"}));
}

// The letter after the number sign picks the kind, and what follows is the format: N for numbers,
// D for dates, B for two texts with the false one first. The memo has no entries in Formats here,
// so the results come from the inline part alone.
TEST_F(MemoPrinting, InlineFormatsFollowTheNumberSign) {
  const std::pair<const char*, const char*> cases[] = {
      {"[a #n0.00]", "1.50\n"},
      // The last of , - . becomes the decimal separator; all read as a point.
      {"[a #N0-00]", "1-50\n"},
      {"[n #N%d]", "7\n"},
      {"[a #N%2.3f]", "1.500\n"},
      {"[day #Ddd.mm.yyyy]", "15.03.2023\n"},
      {"[t #BNo,Yes] [f #bNo,Yes]", "Yes No\n"},
      // A ")" after the number sign belongs to the expression.
      {"[h(1 #N0)]", "H\n"},
      // Left for the prepared pages to fill in.
      {"[TotalPages#] [copyname#]", "[TotalPages#] [CopyName#]\n"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Printed(text), expected);
  }
  // Calcs is not cleared between the cases, so this covers the whole run: the placeholder was kept
  // without asking the report for a value.
  EXPECT_FALSE(report->Calcs.contains("TotalPages#"));
}

struct FormatCase {
  TkboFormatKind kind;
  const char* formatStr;
  const char* decimal;
  const char* thousand;
  Variant value;
  const char* expected;
};

// A value that does not suit its format prints as plain text instead of raising: "abc" stays "abc"
// under a numeric or date format, and "%d %d", which wants two arguments, gives 7. A boolean
// format with a single text has none for false, so false prints nothing.
TEST_F(MemoPrinting, FormatDataByKindFallingBackToThePlainText) {
  const FormatCase cases[] = {
      {fkText, "0.00", "", "", 1.5, "1.5"},
      {fkNumeric, "#,##0.00", "", "", 1234.5, "1,234.50"},
      // The separators replace the fixed run-time ones, never the locale's.
      {fkNumeric, "#,##0.00", ",", ".", 1234.5, "1.234,50"},
      {fkNumeric, "#,##0.00", ",,", "", 1234.5, "1,234.50"},  // one character or none
      {fkNumeric, "#,##0", "", "𝄞", 1234, "1𝄞234"},           // one code point
      {fkNumeric, "%2.2f", "", "", 3.14159, "3.14"},
      {fkNumeric, "%d", "", "", 7.0, "7"},
      {fkNumeric, "%d %d", "", "", 7, "7"},  // a bad format string
      {fkNumeric, "0.00", "", "", "abc", "abc"},
      {fkNumeric, "0.00", "", "", Null(), ""},
      {fkDateTime, "yyyy-mm-dd", "", "", 45000.0, "2023-03-15"},
      {fkDateTime, "yyyy-mm-dd", "", "", "abc", "abc"},
      {fkBoolean, "No,Yes", "", "", true, "Yes"},
      {fkBoolean, "No,Yes", "", "", false, "No"},
      {fkBoolean, "Yes", "", "", true, "Yes"},
      {fkBoolean, "Yes", "", "", false, ""},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.formatStr) + " " + c.value.AsString().toStdString());
    TkboFormat format;
    format.SetKind(c.kind);
    format.SetFormatStr(c.formatStr);
    format.SetDecimalSeparator(QString::fromUtf8(c.decimal));
    // The sign U+1D11E in one of the rows takes two QChar units, so a check for a string length of
    // one would turn away a single character.
    format.SetThousandSeparator(QString::fromUtf8(c.thousand));
    EXPECT_EQ(memo->FormatData(c.value, &format), QString::fromUtf8(c.expected));
  }
  // Without a format the display format serves.
  memo->GetDisplayFormat()->SetKind(fkBoolean);
  memo->GetDisplayFormat()->SetFormatStr("n,y");
  EXPECT_EQ(memo->FormatData(true), "y");
}

// AfterPrint has to be called even when GetData raised, since it is the call that gives the memo
// its template back.
TEST_F(MemoPrinting, FailingExpressionRaisesAndAfterPrintRestoresTheText) {
  report->SetCalcError("bad", "no such thing");
  memo->SetText("[x] [bad]");
  memo->BeforePrint();
  EXPECT_THROW(memo->GetData(), Exception);
  memo->AfterPrint();
  EXPECT_EQ(memo->GetText(), "[x] [bad]\n");
}

// The integer 0 and 0.0 leave nothing between the angle brackets, while the text "0" is not a
// number and stays. Null prints as nothing too.
TEST_F(MemoPrinting, HideZerosBlanksNumbersEqualToZeroOnly) {
  report->SetCalc("zero", 0);
  report->SetCalc("zeroF", 0.0);
  report->SetCalc("zeroS", "0");
  report->SetCalc("null", Null());
  memo->SetHideZeros(true);
  EXPECT_EQ(Printed("<[zero]>"), "<>\n");
  EXPECT_EQ(Printed("<[zeroF]>"), "<>\n");
  EXPECT_EQ(Printed("<[zeroS]>"), "<0>\n");
  EXPECT_EQ(Printed("<[null]>"), "<>\n");
  EXPECT_EQ(Printed("<[a]>"), "<1.5>\n");
}

// Each text is compared with the one before it, so A, A, B, B prints A, nothing, B, nothing. A
// suppressed memo returns an empty text without even the line feed. The last B appears only
// because ResetSuppress makes the memo forget the previous one.
TEST_F(MemoPrinting, SuppressRepeatedComparesTextsUntilReset) {
  memo->SetSuppressRepeated(true);
  QStringList printed;
  for (const char* value : {"A", "A", "B", "B"}) {
    report->SetCalc("v", value);
    printed << Printed("[v]");
  }
  memo->ResetSuppress();
  printed << Printed("[v]");
  EXPECT_EQ(printed, QStringList({"A\n", "", "B\n", "", "B\n"}));
}

TEST_F(MemoPrinting, FirstTrueHighlightIsAppliedAndUndoneByAfterPrint) {
  report->SetCalc("no", false);
  report->SetCalc("yes", true);
  memo->Frame()->SetWidth(1);
  memo->SetColor(clWhite);
  const char* conditions[] = {"  ", "no", "yes", "also"};
  for (const char* condition : conditions) {
    auto* h = static_cast<TkboHighlight*>(memo->Highlights()->Add());
    h->SetCondition(condition);
  }
  TkboHighlight* chosen = memo->Highlights()->Items(2);
  chosen->SetFillType(ftGlass);
  chosen->SetApplyFrame(true);
  chosen->Frame()->SetWidth(3);
  chosen->SetVisible(false);
  memo->SetText("[a]");
  memo->BeforePrint();
  memo->GetData();
  // The blank condition is passed over without a calculation, "no" is false and "yes" ends the
  // search, so "also" is not asked for.
  EXPECT_EQ(report->Calcs, QStringList({"a", "no", "yes"}));
  // The conditions are evaluated with the memo's own value, 1.5 from [a], as the local value.
  EXPECT_TRUE(report->LocalValues.back().SameAs(Variant(1.5)));
  // Nothing above sets the highlight's font, so red is the colour a new highlight starts with.
  EXPECT_EQ(memo->Font()->Color(), clRed);
  EXPECT_EQ(memo->GetFillType(), ftGlass);
  EXPECT_EQ(memo->Frame()->Width(), 3);
  EXPECT_FALSE(memo->Visible());
  memo->AfterPrint();
  EXPECT_EQ(memo->GetFillType(), ftBrush);
  EXPECT_EQ(memo->GetColor(), clWhite);
  EXPECT_EQ(memo->Frame()->Width(), 1);
  EXPECT_TRUE(memo->Visible());
  // Putting back the colour alone would not do: the memo must follow the band's font again.
  EXPECT_TRUE(memo->ParentFont());
  EXPECT_EQ(memo->Font()->Color(), band->Font()->Color());
}

// Being hidden serves as the sign that the highlight was applied.
TEST_F(MemoPrinting, PreviewHighlightOnlyWhenActive) {
  TkboHighlight* h = memo->GetHighlight();
  h->SetVisible(false);
  memo->ApplyPreviewHighlight();
  EXPECT_TRUE(memo->Visible());
  h->SetActive(true);
  memo->ApplyPreviewHighlight();
  EXPECT_FALSE(memo->Visible());
  memo->ApplyHighlight(nullptr);  // nothing happens
}

// Placeholders are found whatever their letter case. The copy name is looked up in the global
// variable CopyName followed by the copy number, here CopyName2, and is empty while that variable
// does not exist. GetComponentText only returns the filled-in text; ReplaceTotals writes it into
// the memo.
TEST_F(MemoPrinting, TotalsAndCopyNamesAreFilledIn) {
  const QString text = "[totalpages#]/[TotalPages#] [CopyName#][copyname#]";
  memo->SetText(text);
  memo->SetTotalPages(12);
  memo->SetCopyNo(2);
  EXPECT_EQ(memo->GetComponentText(), "12/12 \n");
  kboGlobalVariables().SetVariable("CopyName2", "[COPYNAME#]");
  // The inserted name is not searched again.
  EXPECT_EQ(memo->GetComponentText(), "12/12 [COPYNAME#][COPYNAME#]\n");
  kboGlobalVariables().SetVariable("CopyName2", "Second");
  EXPECT_EQ(memo->GetComponentText(), "12/12 SecondSecond\n");
  EXPECT_EQ(memo->GetText(), text + "\n");  // searches never change the lines
  memo->ReplaceTotals();
  EXPECT_EQ(memo->GetText(), "12/12 SecondSecond\n");
  // The global variables outlive this test, so the name is removed for those that follow.
  kboGlobalVariables().DeleteVariable("CopyName2");

  memo->SetText(text);
  // With expressions off the placeholders are ordinary text, although the total and the copy
  // number are still set.
  memo->SetAllowExpressions(false);
  memo->ReplaceTotals();
  EXPECT_EQ(memo->GetComponentText(), text + "\n");
  EXPECT_EQ(memo->GetText(), text + "\n");
}

// A dataset with a number field "N" (shown as "zero" text), a blob field "B".
class TMemoDataSet : public TkboDataSet {
  KBO_CLASS(TMemoDataSet, TkboDataSet)
 public:
  using TkboDataSet::TkboDataSet;
  void Draw(TCanvas*, double, double, double, double) override {}
  // The field name is ignored: the value is whatever the test last put into FieldValue.
  Variant GetValue(const QString&) override { return FieldValue; }
  QString GetDisplayText(const QString&) override { return QStringLiteral("shown"); }
  bool IsBlobField(const QString& field) override { return field == QLatin1String("B"); }
  void AssignBlobTo(const QString&, TObject* target) override {
    kbo::As<TStrings>(target)->SetText(QStringLiteral("blob\nlines"));
  }
  Variant FieldValue = Variant(0);
};

// The field replaces the template. With the display format untouched the dataset's own text is
// shown, even for the value 0; a numeric format reads the value instead. The blob's text comes
// through as it is, although the numeric format and HideZeros are still set by then.
TEST_F(MemoPrinting, BoundMemoShowsTheField) {
  auto* dataSet = kbo::Create<TMemoDataSet>(page);
  memo->SetDataSet(dataSet);
  memo->SetDataField("N");
  memo->SetText("template [x]");
  EXPECT_EQ(PrintOnce(), "shown\n");
  EXPECT_EQ(memo->GetText(), "shown\n");  // a bound memo keeps the field's text
  dataSet->FieldValue = Variant(1234.5);
  memo->GetDisplayFormat()->SetKind(fkNumeric);
  memo->GetDisplayFormat()->SetFormatStr("#,##0.00");
  EXPECT_EQ(PrintOnce(), "1,234.50\n");
  memo->SetHideZeros(true);
  dataSet->FieldValue = Variant(0);
  EXPECT_EQ(PrintOnce(), "");
  memo->SetDataField("B");
  EXPECT_EQ(PrintOnce(), "blob\nlines\n");
}

TEST_F(MemoPrinting, TextFlowsOnButNeverIntoItself) {
  // The memo is 0 high: not one line fits, everything flows on.
  TTestSharedDrawText layout;
  auto* next = kbo::Create<TkboMemoView>(band);
  memo->SetFlowTo(next);
  memo->SetText("[x]");
  memo->BeforePrint();
  memo->GetData();
  EXPECT_EQ(next->GetText(), "X\n");
  // The text handed on is already evaluated, so brackets in it must not be taken for expressions
  // again.
  EXPECT_FALSE(next->AllowExpressions());
  memo->AfterPrint();

  memo->SetFlowTo(memo);
  EXPECT_EQ(Printed("[x]"), "X\n");
  // The second run matters: had the memo switched off its own expressions by flowing into itself,
  // it would now print [x].
  EXPECT_EQ(Printed("[x]"), "X\n");
  EXPECT_TRUE(memo->AllowExpressions());
  memo->SetFlowTo(next);
  TObject::Free(next);
  // The link must be cleared when its target is freed, or a later GetData would write into a dead
  // object.
  EXPECT_EQ(memo->FlowTo(), nullptr);
}

}  // namespace

KBO_CLASS_INFO(TMemoDataSet, c) {}
