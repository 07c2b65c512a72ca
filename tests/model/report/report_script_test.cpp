// The report script: where names get their values, expressions compiled
// once and their errors, script events with var parameters, and the
// functions expressions use.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboExpressionCache.h"
#include "model/report/kboKB2Events.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iitems.h"
#include "script/core/zq_iobjects.h"
#include "tests/model/test_doubles.h"

namespace {

constexpr const char* kLanguages[] = {"PascalScript", "C++Script", "BasicScript", "JScript"};

// A dataset of one record whose fields answer from a table.
class TFieldsDataSet : public TkboUserDataSet {
 public:
  using TkboUserDataSet::TkboUserDataSet;
  // Each field counts as a string, whatever its name. The null in Name is thus the null of a
  // string field, for which ConvertNulls is expected to give an empty string.
  TkboFieldType GetFieldType(const QString&) override { return fftString; }
  // A name missing from the table and a field stored as null give the same answer. The lookup is
  // case sensitive: City is found, city is not.
  Variant GetValue(const QString& index) override {
    auto it = Fields.find(index);
    return it == Fields.end() ? Null() : it->second;
  }
  std::map<QString, Variant> Fields;
};

class ReportScript : public ::testing::Test {
 protected:
  // The names given here are part of the tests: scripts and expressions refer to MasterData1 and
  // Memo1 by name.
  void SetUp() override {
    report = kbo::Create<TkboReport>(nullptr);
    report->EngineOptions()->SetNewSilentMode(simSilent);
    page = kbo::Create<TkboReportPage>(report);
    page->SetName("Page1");
    band = kbo::Create<TkboMasterData>(page);
    band->SetName("MasterData1");
    memo = kbo::Create<TkboMemoView>(band);
    memo->SetName("Memo1");
  }
  void TearDown() override {
    // The global variables belong to the process and not to the report. Without the clearing, one
    // set in a test that ended early could answer a name in the next test.
    TObject::Free(report);
    kboGlobalVariables().Clear();
  }
  // The script in Language, prepared.
  void Prepare(const QString& language, const QString& script) {
    report->SetScriptLanguage(language);
    report->GetScriptText()->SetText(script);
    // The assertion leaves only this helper when it fails, so the test body goes on with an
    // unprepared script. The report's errors are printed to explain the failures that follow.
    ASSERT_TRUE(report->PrepareScript()) << report->Errors().Text().toStdString();
  }
  Variant Calc(const QString& expr) { return report->Calc(expr); }
  // "Customers", its Name null and its City "Oslo".
  void AddCustomers() {
    // The report owns the dataset and frees it. The user name is what expressions put before the
    // full stop, as in Customers."City".
    auto* ds = kbo::Create<TFieldsDataSet>(report);
    ds->SetUserName("Customers");
    report->DataSets()->Add(ds);
    ds->Fields["Name"] = Null();
    ds->Fields["City"] = QStringLiteral("Oslo");
  }
  TTestEngine* Engine() { return static_cast<TTestEngine*>(report->Engine()); }

  // Being a member, this lives through the whole test, so reports that a test creates itself are
  // also made with the test classes in place.
  TTestFactories factories;
  TkboReport* report = nullptr;
  TkboReportPage* page = nullptr;
  TkboDataBand* band = nullptr;
  TkboMemoView* memo = nullptr;
};

}  // namespace

// All sources know Total at first, and each step takes the winner away to show the next one: hook,
// host event, report variable, global variable, script variable. A change to the lookup order
// shows up as the wrong text at one of these steps.
TEST_F(ReportScript, ANameTakesItsValueFromTheFirstSourceThatKnowsIt) {
  Prepare("PascalScript", "var Total: String;\nbegin\nend.");
  report->Script()->FindLocal("Total")->SetValue(Variant(QStringLiteral("local")));
  kboGlobalVariables().SetVariable("Total", QStringLiteral("global"));
  // The value of a report variable is an expression. The quotes and the plus sign must be gone
  // from the result, which shows that it was calculated and not copied.
  report->Variables()->SetVariable("Total", QStringLiteral("'report' + ' variable'"));
  Variant host = QStringLiteral("host");
  report->OnGetValue = [&](const QString& name, Variant& value) {
    if (name == "Total") value = host;
  };
  bool hooked = true;
  // The result of the hook decides: with false the lookup goes on to the next source. The hook is
  // process-wide and refers to a local of this test, so the guard below has to remove it however
  // the test ends.
  kboKB2Events()->GetValue = [&](TkboReport*, const QString& name, Variant& value) {
    if (hooked && name == "Total") value = QStringLiteral("hook");
    return hooked;
  };
  const auto guard = kbo::ScopeGuard([] { kboKB2Events()->GetValue = nullptr; });

  EXPECT_EQ(Calc("Total").AsString(), "hook");
  hooked = false;
  EXPECT_EQ(Calc("Total").AsString(), "host");
  // The handler still answers for Total but hands over an empty value, which counts as no answer,
  // so the report variable gets its turn.
  host = Variant();
  EXPECT_EQ(Calc("Total").AsString(), "report variable");
  report->Variables()->DeleteVariable("Total");
  EXPECT_EQ(Calc("Total").AsString(), "global");
  kboGlobalVariables().DeleteVariable("Total");
  EXPECT_EQ(Calc("Total").AsString(), "local");
  Variant value;
  EXPECT_FALSE(report->LookupValue("Nothing", value));
  EXPECT_TRUE(VarIsNull(value));

  // A text with a line break is taken as it is.
  report->Variables()->SetVariable("Lines", QStringLiteral("a +\r\nb"));
  // Calculated as an expression this text would be a sum of the names a and b, which nothing here
  // defines.
  EXPECT_EQ(Calc("Lines").AsString(), "a +\r\nb");
}

TEST_F(ReportScript, FieldsSystemVariablesAndValue) {
  AddCustomers();
  Prepare("PascalScript", "begin\nend.");
  report->EngineOptions()->SetConvertNulls(false);
  EXPECT_EQ(Calc("Customers.\"City\"").AsString(), "Oslo");
  EXPECT_TRUE(VarIsNull(Calc("Customers.\"Name\"")));
  report->EngineOptions()->SetConvertNulls(true);
  EXPECT_EQ(Calc("Customers.\"Name\"").AsString(), "");
  EXPECT_TRUE(Calc("Customers.\"Name\"").IsString());

  // The current page is counted from zero and Page# from one, so 2 gives 3.
  report->PreviewPages()->SetCurPage(2);
  EXPECT_EQ(Calc("Page#").AsInteger(), 3);
  EXPECT_EQ(Calc("page#").AsInteger(), 3);
  Engine()->SetTotalPages(7);
  EXPECT_EQ(Calc("TotalPages#").AsInteger(), 7);

  report->SetLocalValue(42);
  EXPECT_EQ(Calc("Value").AsInteger(), 42);
  EXPECT_EQ(Calc("Value + 1").AsInteger(), 43);
  report->SetSelfValue(memo);
  EXPECT_EQ(report->SelfValue(), memo);
  // An object travels through an expression as a variant, so it is turned back into a pointer
  // before it is compared with the memo.
  EXPECT_EQ(zqFindObject(Calc("Self")), memo);
  report->Variables()->SetVariable("Value", 7);
  EXPECT_EQ(Calc("Value").AsInteger(), 7);  // a report variable comes first
}

TEST_F(ReportScript, ExpressionsCompileOnceInEveryLanguage) {
  struct Case {
    const char *Language, *Script, *Expr;
  };
  const Case cases[] = {
      {"PascalScript", "function Twice(x: Integer): Integer;\nbegin\n  Result := x * 2;\nend;\nbegin\nend.",
       "Twice(20) + 2"},
      {"C++Script", "int Twice(int x) { return x * 2; }\n{\n}", "Twice(20) + 2"},
      {"BasicScript", "function Twice(x)\n  return x * 2\nend function", "Twice(20) + 2"},
      {"JScript", "function Twice(x) { return x * 2; }", "Twice(20) + 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    Prepare(c.Language, c.Script);
    // The names of the generated functions tell how often something was compiled. The first
    // expression is calculated three times, once in upper case, and takes kbtf0 alone; 1 + 1 takes
    // kbtf1. A kbtf2 would mean that a repeated expression was compiled again.
    TzqScript* generated = report->ExpressionCache()->Script();
    EXPECT_EQ(Calc(c.Expr).AsInteger(), 42);
    EXPECT_EQ(Calc(c.Expr).AsInteger(), 42);
    EXPECT_EQ(Calc(QString::fromLatin1(c.Expr).toUpper()).AsInteger(), 42);  // the same function
    EXPECT_EQ(Calc("1 + 1").AsInteger(), 2);
    EXPECT_NE(generated->FindLocal("kbtf0"), nullptr);
    EXPECT_NE(generated->FindLocal("kbtf1"), nullptr);
    EXPECT_EQ(generated->FindLocal("kbtf2"), nullptr);
  }
  // A new preparation starts the names again; case sensitive, other case is
  // another expression.
  report->SetExpressionCaseSensitive(true);
  // The case setting is changed before the preparation that empties the cache. Pi > 3 then takes
  // kbtf0 and PI > 3 takes kbtf1; if case were ignored, the second name wouldn't exist.
  Prepare("PascalScript", "begin\nend.");
  EXPECT_EQ(Calc("Pi > 3").AsBoolean(), true);
  EXPECT_EQ(Calc("PI > 3").AsBoolean(), true);
  EXPECT_NE(report->ExpressionCache()->Script()->FindLocal("kbtf1"), nullptr);
}

TEST_F(ReportScript, FailedExpressionsRaiseAndAreListedWithTheirObject) {
  Prepare("PascalScript", "function Fail: Integer;\nbegin\n  Result := 1 div 0;\nend;\nbegin\nend.");
  report->SetCurrentObjectName("Memo1");
  // The message is needed as well as the fact that something was thrown, so the exception is
  // caught by hand and a missing one is reported as a failure.
  try {
    Calc("1 +");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith("Memo1: Error in expression '1 +': ")) << e.Message().toStdString();
  }
  ASSERT_EQ(report->Errors().Count(), 1);
  EXPECT_TRUE(report->Errors()[0].startsWith("Memo1: Error in expression '1 +': "));
  // An expression that doesn't compile must leave no function behind in the generated script.
  EXPECT_EQ(report->ExpressionCache()->Script()->FindLocal("kbtf0"), nullptr);

  report->Errors().Clear();
  // Without a current object the error has no prefix, and an error raised while the function runs
  // isn't wrapped as an expression error either. The list holds the plain text alone.
  report->SetCurrentObjectName(QString());
  EXPECT_THROW(Calc("Fail"), Exception);
  EXPECT_EQ(report->Errors().Text(), "Division by zero.\n");
  // Ignored by its kind, whatever its message says.
  report->Errors().Clear();
  report->EngineOptions()->SetIgnoreDevByZero(true);
  EXPECT_NO_THROW(Calc("Fail"));
  EXPECT_EQ(report->Errors().Count(), 0);

  // From the script's own Calc: after "Error in Calc expression:", not listed.
  try {
    // This entry point puts its own words before the message and leaves the error list alone,
    // unlike Calc, which lists the same mistake above.
    report->CalcFromScript("1 +");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith("Error in Calc expression:Error in expression '1 +'"));
  }
  EXPECT_EQ(report->Errors().Count(), 0);
  // The main script is the main one again after each expression.
  EXPECT_TRUE(report->Script()->MainProgram);
}

// A variable can come back to itself directly, through Get, or by way of another one. In the last
// row a needs b, and b asks for a again, so the path reads a -> b -> a. The error passes through
// nested calculations but may be listed only once.
TEST_F(ReportScript, VariablesNamingThemselvesAreACircularReference) {
  Prepare("PascalScript", "begin\nend.");
  struct Case {
    std::vector<std::pair<const char*, const char*>> Variables;
    const char* Error;
  };
  const Case cases[] = {
      {{{"a", "a"}}, "Circular reference in variables: a -> a"},
      {{{"a", "Get('a') + 1"}}, "Circular reference in variables: a -> a"},
      {{{"a", "b"}, {"b", "Get('a')"}}, "Circular reference in variables: a -> b -> a"},
  };
  for (const Case& c : cases) {
    report->Variables()->Clear();
    report->Errors().Clear();
    for (const auto& [name, text] : c.Variables)
      report->Variables()->SetVariable(name, QString::fromLatin1(text));
    EXPECT_THROW(Calc("a"), Exception);
    ASSERT_EQ(report->Errors().Count(), 1) << report->Errors().Text().toStdString();
    EXPECT_EQ(report->Errors()[0], c.Error);
  }
}

TEST_F(ReportScript, ABracketedFieldHasTheValueTheScriptsGetGives) {
  // "(<x>)" always runs the script; "<x>" alone may be read directly.
  AddCustomers();
  // Calculates the field both ways and compares the type as well as the text, because values of
  // different types can have the same text. The text is returned so that a caller can also check
  // the actual value; for Name and Missing it is enough that both ways agree.
  const auto same = [&](const char* field) {
    const QString bracketed = QStringLiteral("<Customers.\"%1\">").arg(QLatin1String(field));
    const Variant direct = Calc(bracketed), scripted = Calc(u'(' + bracketed + u')');
    EXPECT_EQ(VarType(direct), VarType(scripted)) << field;
    EXPECT_EQ(VarToStr(direct), VarToStr(scripted)) << field;
    return VarToStr(direct);
  };
  Prepare("PascalScript", "begin\nend.");
  for (const bool convertNulls : {false, true}) {
    report->EngineOptions()->SetConvertNulls(convertNulls);
    EXPECT_EQ(same("City"), "Oslo");
    same("Name");
    same("Missing");
  }
  // The older format's hook is asked first, as by the script.
  kboKB2Events()->GetValue = [](TkboReport*, const QString& name, Variant& value) {
    if (name == "Customers.\"City\"") value = QStringLiteral("hook");
    return true;
  };
  const auto guard = kbo::ScopeGuard([] { kboKB2Events()->GetValue = nullptr; });
  // The same expressions were calculated before the hook was set. A new preparation starts the
  // cache again, so both forms are worked out afresh with the hook in place.
  Prepare("PascalScript", "begin\nend.");
  EXPECT_EQ(same("City"), "hook");
}

TEST_F(ReportScript, GetSetAndIIF) {
  Prepare("PascalScript", "begin\nend.");
  report->Variables()->SetVariable("Rate", 3);
  EXPECT_EQ(Calc("Get('Rate') * 2").AsInteger(), 6);
  Calc("Set('Rate', 5)");
  EXPECT_EQ(report->Variables()->GetVariable("Rate").AsInteger(), 5);
  // An unknown name given to Get raises nothing: the result is null and the error is only listed.
  // A failed IIF below gives an empty value instead, which is a different thing from null.
  EXPECT_TRUE(VarIsNull(Calc("Get('Nobody')")));
  EXPECT_EQ(report->Errors().Text(), "Unknown variable or datafield: Nobody\n");

  EXPECT_EQ(Calc("IIF(Get('Rate') > 4, 'big', 'small')").AsString(), "big");
  EXPECT_EQ(Calc("IIF(Get('Rate') > 9, 'big', 'small')").AsString(), "small");
  report->Errors().Clear();
  // A branch that fails gives an empty value and reports nothing.
  EXPECT_TRUE(VarIsEmpty(Calc("IIF(1 div 0 = 0, 'a', 'b')")));
  EXPECT_TRUE(VarIsEmpty(Calc("IIF(True, 1 div 0, 'b')")));
  EXPECT_EQ(report->Errors().Count(), 0);
}

TEST_F(ReportScript, AggregatesGoToTheEngineWithADataBandOrNone) {
  Prepare("PascalScript", "begin\nend.");
  // The test engine answers 99 to whatever it is asked, so the results show only that the call
  // arrived. What was passed is checked through the recorded calls.
  Engine()->AggregateResult = 99;
  EXPECT_EQ(Calc("SUM(Get('x') * 2, MasterData1, 1)").AsInteger(), 99);
  EXPECT_EQ(Calc("COUNT(MasterData1)").AsInteger(), 99);
  EXPECT_EQ(Calc("AVG(5)").AsInteger(), 99);
  EXPECT_EQ(Calc("Get('MAX(7)')").AsInteger(), 99);
  // The expression arrives as text and is not calculated first, as Get('x') * 2 shows. A single
  // argument that is a band leaves the expression empty, hence the two commas for COUNT, and a
  // missing last argument counts as 0. An aggregate named inside Get is taken apart in the same
  // way.
  EXPECT_EQ(Engine()->Calls,
            QStringList({"GetAggregateValue(SUM,Get('x') * 2,1)", "GetAggregateValue(COUNT,,0)",
                         "GetAggregateValue(AVG,5,0)", "GetAggregateValue(MAX,7,0)"}));
  // A number is no band, nor is an object that is no data band of the report.
  for (const char* expr : {"SUM(1, 12345)", "SUM(1, Memo1)", "COUNT('text')"}) {
    SCOPED_TRACE(expr);
    report->Errors().Clear();
    EXPECT_THROW(Calc(expr), Exception);
    ASSERT_EQ(report->Errors().Count(), 1);
    EXPECT_TRUE(report->Errors()[0].contains("is no data band of this report"))
        << report->Errors()[0].toStdString();
  }
}

// Click sets Modified only if the sender is the object stored in Target, which proves that the
// memo itself arrives. Up compares the sum of the coordinates with 30, so 10 and 20 give true and
// 10 and 21 give false. Each script marks the last parameter as passed by reference in its own
// syntax.
TEST_F(ReportScript, EventsCallTheirProceduresAndVarArgumentsComeBack) {
  struct Case {
    const char *Language, *Script;
  };
  const Case cases[] = {
      {"PascalScript",
       "procedure Click(Sender: Variant; Button, Shift: Integer; var Modified: Boolean);\nbegin\n  Modified "
       ":= "
       "Sender = Get('Target');\nend;\n"
       "procedure Up(Sender: Variant; X, Y, Button, Shift: Integer; var Modified: Boolean);\nbegin\n  "
       "Modified := X "
       "+ Y = 30;\nend;\nbegin\nend."},
      {"C++Script",
       "void Click(Variant Sender, int Button, int Shift, bool &Modified) { Modified = Sender == "
       "Get(\"Target\"); }\n"
       "void Up(Variant Sender, int X, int Y, int Button, int Shift, bool &Modified) { Modified = X + Y == "
       "30; "
       "}\n{\n}"},
      {"BasicScript",
       "Sub Click(Sender, Button, Shift, ByRef Modified)\n  Modified = Sender = Get(\"Target\")\nEnd Sub\n"
       "Sub Up(Sender, X, Y, Button, Shift, ByRef Modified)\n  Modified = X + Y = 30\nEnd Sub\n"},
      {"JScript",
       "function Click(Sender, Button, Shift, &Modified) { Modified = Sender == Get(\"Target\"); }\n"
       "function Up(Sender, X, Y, Button, Shift, &Modified) { Modified = X + Y == 30; }\n"},
  };
  memo->OnPreviewClick = "Click";
  memo->OnMouseUp = "Up";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    Prepare(c.Language, c.Script);
    report->Variables()->SetVariable("Target", zqObjectToVariant(memo));
    bool modified = false;
    report->DoPreviewClick(memo, mbLeft, {}, modified, false);
    EXPECT_TRUE(modified);
    // Reset so that the next true can come only from the mouse event and not from the click before
    // it.
    modified = false;
    report->DoMouseUp(memo, 10, 20, mbLeft, {}, modified);
    EXPECT_TRUE(modified);
    // Here modified goes in as true, so the false that comes out shows that the script's value is
    // written back in both directions.
    report->DoMouseUp(memo, 10, 21, mbLeft, {}, modified);
    EXPECT_FALSE(modified);
  }
}

TEST_F(ReportScript, NotifyEventsRunOnlyWhileTheEngineRunsOrWhenForced) {
  Prepare("PascalScript",
          "var Calls: Integer;\nprocedure Printed(Sender: Variant);\nbegin\n  Calls := Calls + "
          "1;\nend;\nbegin\nend.");
  memo->OnBeforePrint = "Printed";
  int hostCalls = 0;
  report->OnBeforePrint = [&](TkboReportComponent*) { ++hostCalls; };
  const auto calls = [&] { return report->Script()->FindLocal("Calls")->GetValue().AsInteger(); };
  // The engine isn't running yet, so the script's procedure is skipped while the host's handler is
  // called all the same.
  report->DoBeforePrint(memo);
  EXPECT_EQ(calls(), 0);
  EXPECT_EQ(hostCalls, 1);
  report->DoNotifyEvent(memo, "Printed", true);
  EXPECT_EQ(calls(), 1);
  // An empty procedure name does nothing even when forced. The count goes from 1 to 2 only with
  // the event after it, when the engine runs.
  report->DoNotifyEvent(memo, "", true);
  Engine()->SetRunning(true);
  report->DoBeforePrint(memo);
  EXPECT_EQ(calls(), 2);
  Engine()->SetRunning(false);
}

TEST_F(ReportScript, ScriptErrorsAndTheHostsFunctions) {
  report->SetScriptLanguage("PascalScript");
  // The assignment without a value is on the second line of the script, which is the 2 the message
  // has to start its position with.
  report->GetScriptText()->SetText("begin\n  x := ;\nend.");
  EXPECT_FALSE(report->PrepareScript());
  ASSERT_EQ(report->Errors().Count(), 1);
  EXPECT_TRUE(report->Errors()[0].startsWith("Script error at 2:")) << report->Errors()[0].toStdString();

  report->Errors().Clear();
  report->AddFunction("function Greet(Name: String): String", "Host", "Says hello");
  // The handler gets the name in upper case, whatever the declaration or the call used, and the
  // arguments as an array counted from zero. Greet('you') therefore comes back as GREET you.
  report->OnUserFunction = [](const QString& name, Variant& params) {
    return Variant(name + QStringLiteral(" ") + VarArrayGet(params, {0}).AsString());
  };
  Prepare("PascalScript", "begin\nend.");
  EXPECT_EQ(Calc("Greet('you')").AsString(), "GREET you");
  // Prepared again, nothing is registered twice.
  Prepare("PascalScript", "begin\nend.");
  EXPECT_EQ(Calc("Greet('again')").AsString(), "GREET again");
  // The report's objects must still be known to the script after it has been prepared several
  // times.
  EXPECT_NE(report->Script()->FindLocal("Memo1"), nullptr);
}

TEST_F(ReportScript, AHostFunctionAddedBeforeTheFirstPreparationTakesTheScriptsTypes) {
  // The fixture's report isn't used, so that the function is added to a report whose script has
  // had no preparation at all.
  kbo::Owned<TkboReport> fresh = kbo::MakeOwned<TkboReport>(nullptr);
  fresh->AddFunction("procedure Note(Text: String)");
  QString noted;
  fresh->OnUserFunction = [&](const QString&, Variant& params) {
    noted = VarArrayGet(params, {0}).AsString();
    return Variant();
  };
  fresh->GetScriptText()->SetText("begin\n  Note('main');\nend.");
  ASSERT_TRUE(fresh->PrepareScript()) << fresh->Errors().Text().toStdString();
  // The call of Note is in the main block, so the script is executed as a whole instead of through
  // an expression.
  fresh->Script()->Execute();
  EXPECT_EQ(noted, "main");
}

TEST_F(ReportScript, AnEndlessExpressionStopsWhenTheReportIsTerminated) {
  // The loop asks the report to stop, as the viewer's Cancel does.
  report->Script()->AddMethod("procedure StopReport",
                              [this](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                                report->SetTerminated(true);
                                return Variant();
                              });
  Prepare(
      "PascalScript",
      "function Forever: Integer;\nbegin\n  Result := 1;\n  while True do StopReport;\nend;\nbegin\nend.");
  // Result is set before the loop starts, and the loop has no end of its own. Getting 1 back means
  // that the function was stopped from outside and kept the value it had by then.
  EXPECT_EQ(Calc("Forever").AsInteger(), 1);
  EXPECT_TRUE(report->Terminated());
}

TEST_F(ReportScript, TheWindowsCancelReachesAnEndlessExpressionWhileTheEngineRuns) {
  Prepare("PascalScript",
          "function Forever: Integer;\nbegin\n  Result := 2;\n  while True do ;\nend;\nbegin\nend.");
  // The Cancel button's click, as the window's event loop delivers it.
  QTimer::singleShot(50, [this] { report->SetTerminated(true); });
  Engine()->SetRunning(true);
  EXPECT_EQ(Calc("Forever").AsInteger(), 2);
  Engine()->SetRunning(false);
  EXPECT_TRUE(report->Terminated());
}

TEST_F(ReportScript, AParentTemplatesScriptErrorNamesTheParent) {
  QTemporaryDir dir;
  kbo::Owned<TkboReport> parent = kbo::MakeOwned<TkboReport>(nullptr);
  parent->GetScriptText()->SetText("begin\n  x := ;\nend.");
  parent->SaveToFile(dir.filePath("parent.kbt"));
  // The parent is named without a folder and is found beside the child's file name, so that name
  // has to be set first. The child itself is never saved. Its own script is correct, so the one
  // error can come only from the parent.
  report->SetFileName(dir.filePath("child.kbt"));
  report->SetParentReport("parent.kbt");
  ASSERT_NE(report->ParentReportObject(), nullptr) << report->Errors().Text().toStdString();
  report->GetScriptText()->SetText("begin\nend.");
  EXPECT_FALSE(report->PrepareScript());
  ASSERT_EQ(report->Errors().Count(), 1);
  EXPECT_TRUE(report->Errors()[0].startsWith("Script error at Parent report: parent.kbt Line: 2:"))
      << report->Errors()[0].toStdString();
}

// An unattended report's script gets the cancel answer of a message box at
// once: nobody would ever press a button.
TEST_F(ReportScript, AnUnattendedReportsDialogsAnswerAtOnce) {
  TestDialogService dialogs;
  dialogs.OnShowModal = [](QDialog&) { return mrOk; };
  dialogs.DefaultAnswer = IDYES;
  for (const bool unattended : {true, false}) {
    report->EngineOptions()->SetUnattended(unattended);
    // The script is prepared again after the option is changed, because both the flag and the
    // answer are read from the prepared script.
    Prepare("PascalScript", "begin\nend.");
    EXPECT_EQ(report->Script()->IsUnattended(), unattended);
    // The dialog service accepts each dialog, so an attended report gets true. False for the
    // unattended one shows that the cancel answer was given without asking the service.
    EXPECT_EQ(Calc("InputQuery('C', 'P', Value)").AsBoolean(), !unattended);
  }
}
