#include <gtest/gtest.h>

#include "tests/model/objects/view_fixture.h"

namespace {

class ViewPrinting : public ViewInReport {
 protected:
  void SetUp() override {
    ViewInReport::SetUp();
    report->SetCalc("x", 1);
    report->SetCalc("y", "two");
    report->SetCalc("Total", 10);
    report->SetCalc("f([g])", "F");
    report->SetCalc("s = ']'", true);
    report->SetCalc("a", "[y]");
    report->SetCalc("a[b]", "AB");
    report->SetCalc("name", "O'Neil \"Jr\"");
    report->SetCalc("n", 5);
  }
  // The view's texts as GetData leaves them between BeforePrint and AfterPrint.
  QString Tag(const QString& tag) {
    view->SetTagStr(tag);
    view->BeforePrint();
    view->GetData();
    const QString result = view->TagStr();
    view->AfterPrint();
    EXPECT_EQ(view->TagStr(), tag);
    return result;
  }
  QString Link(const QString& value, const QString& expression = QString(), const QString& separator = ";") {
    TkboHyperlink* link = view->Hyperlink();
    link->SetValue(value);
    link->SetExpression(expression);
    link->SetValuesSeparator(separator);
    view->BeforePrint();
    view->GetData();
    const QString result = link->Value();
    view->AfterPrint();
    EXPECT_EQ(link->Value(), value);
    return result;
  }
};

}  // namespace

TEST_F(ViewPrinting, TagTextExpressionsAreReplacedByTheirValues) {
  struct Case {
    const char* tag;
    const char* result;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a [x] b [y]", "a 1 b two"},
      {"[x][x]", "11"},
      {"[f([g])]!", "F!"},         // nested brackets: one expression
      {"<[s = ']']>", "<True>"},   // a bracket inside quotes does not close
      {"[a]", "[y]"},              // inserted text is not scanned again
      {"[a][x]", "[y]1"},          // ... but the text after it is
      {"x[", "x["},                // a bracket that ends the text stays
      {"Sum: [Total", "Sum: 10"},  // never closed: the whole rest
      {"[a[b]", "AB"},             // never closed, with a closed one inside
      {"\u00fc[x]\u20ac[y]", "\u00fc1\u20actwo"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tag(QString::fromUtf8(c.tag)), QString::fromUtf8(c.result)) << c.tag;
}

TEST_F(ViewPrinting, HyperlinkValuesAreExpandedPartByPart) {
  EXPECT_EQ(Link("[x];[y]"), "1;two");
  EXPECT_EQ(Link("[x]|[y]", QString(), "|"), "1|two");
  // Without the separator the value is expanded whole.
  EXPECT_EQ(Link("p[x]"), "p1");
  // Only the separator's first character separates.
  EXPECT_EQ(Link("[x]|[y]", QString(), "|;"), "1|two");
  // No separator at all: expanded whole.
  EXPECT_EQ(Link("[x];[y]", QString(), ""), "1;two");
  // Empty pieces drop out.
  EXPECT_EQ(Link("[x];;[y]"), "1;two");
}

TEST_F(ViewPrinting, HyperlinkExpressionsAreQuotedForTheScriptLanguage) {
  struct Case {
    const char* language;
    const char* expression;
    const char* value;
  };
  const Case cases[] = {
      {"PascalScript", "name;n", R"('O''Neil "Jr"';5)"},
      {"PascalScript", "x", "1"},
      {"PascalScript", "y", "'two'"},
      {"C++Script", "name;n", R"("O'Neil \"Jr\"";5)"},
      {"JScript", "n;y", R"(5;"two")"},
  };
  for (const Case& c : cases) {
    report->SetScriptLanguage(QString::fromLatin1(c.language));
    EXPECT_EQ(Link("[x]", QString::fromLatin1(c.expression)), QString::fromLatin1(c.value))
        << c.language << " " << c.expression;
  }
}

TEST_F(ViewPrinting, AFailingExpressionRaisesAndAfterPrintRestores) {
  report->SetCalcError("bad", "Error in expression 'bad': boom");
  view->SetTagStr("[x]");
  view->Hyperlink()->SetValue("v");
  view->Hyperlink()->SetExpression("n;bad");
  view->BeforePrint();
  try {
    view->GetData();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Error in expression 'bad': boom");
  }
  EXPECT_EQ(view->TagStr(), "1");
  view->AfterPrint();
  EXPECT_EQ(view->TagStr(), "[x]");
  EXPECT_EQ(view->Hyperlink()->Value(), "v");
}

TEST_F(ViewPrinting, BeforePrintMakesTheViewTheScriptsSelf) {
  view->BeforePrint();
  EXPECT_EQ(report->SelfValues, std::vector<TkboView*>{view});
  EXPECT_EQ(report->SelfValue(), view);
  // A view that goes leaves no reference behind, also when its page goes
  // first and takes it along.
  TObject::Free(view);
  EXPECT_EQ(report->SelfValue(), nullptr);
  auto* other = kbo::Create<TkboView>(band);
  other->BeforePrint();
  EXPECT_EQ(report->SelfValue(), other);
  TObject::Free(page);
  EXPECT_EQ(report->SelfValue(), nullptr);
}

TEST_F(ViewPrinting, OutsideAReportBracketsStayAsTheyAre) {
  std::unique_ptr<TTestBand, void (*)(TObject*)> alone(kbo::Create<TTestBand>(nullptr), &TObject::Free);
  auto* loose = kbo::Create<TkboView>(alone.get());
  loose->SetTagStr("[x]");
  loose->Hyperlink()->SetValue("[y]");
  loose->Hyperlink()->SetExpression("x");
  loose->BeforePrint();
  loose->GetData();
  EXPECT_EQ(loose->TagStr(), "[x]");
  EXPECT_EQ(loose->Hyperlink()->Value(), "[y]");
}

TEST(ReportScriptSeam, AnExpressionThatDoesNotCompileIsNamedInItsError) {
  std::unique_ptr<TkboReport, void (*)(TObject*)> report(kbo::Create<TkboReport>(nullptr), &TObject::Free);
  EXPECT_EQ(report->ScriptLanguage(), "PascalScript");
  EXPECT_TRUE(report->LocalValue().IsNull());
  try {
    report->Calc("1 + [x]");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains("'1 + [x]'")) << e.Message().toStdString();
  }
}
