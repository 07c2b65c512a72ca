// The script's compile, call and evaluate operations over built programs.
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "script/core/zq_iprocedure.h"
#include "tests/script/builder/zq_build_fixture.h"

namespace {

using ZqScriptRun = ZqBuild;

// A module registered while a script is in use.
class TTenModule : public TzqRTTIModule {
 public:
  // Registering in the constructor is what makes the function visible: building the module on a
  // script adds Ten to that script. The handler captures nothing, so Ten gives 10 whichever module
  // instance added it.
  explicit TTenModule(TzqScript* s) : TzqRTTIModule(s) {
    s->AddMethod(QStringLiteral("function Ten: Integer"), [](TObject*, const kbo::ClassInfo*, const QString&,
                                                             TzqMethodHelper*) { return Variant(10); });
  }
};

// Each expression goes through both forms of Evaluate, with and without an error string, and must
// give the same number. The last case repeats the first with the language name in lower case, so
// the lookup of a language has to ignore case.
TEST_F(ZqScriptRun, EvaluateInEachLanguage) {
  const struct {
    const char* Language;
    const char* Text;
    int Value;
  } cases[] = {{"PascalScript", "1 + 2", 3},
               {"C++Script", "2 * 21", 42},
               {"BasicScript", "6 * 7", 42},
               {"JScript", "(1 + 2) * 3", 9},
               {"pascalscript", "1 + 2", 3}};
  for (const auto& c : cases) {
    S->SetSyntaxType(QLatin1String(c.Language));
    // Declared inside the loop, so a message left by one language cannot be taken for a failure of
    // the next.
    QString error;
    EXPECT_EQ(S->Evaluate(QLatin1String(c.Text), error).AsInteger(), c.Value) << c.Language;
    EXPECT_TRUE(error.isEmpty()) << c.Language;
    EXPECT_EQ(S->Evaluate(QLatin1String(c.Text)).AsInteger(), c.Value) << c.Language;
  }
}

// The two forms report a failure differently. Without an error string the message itself comes
// back as the value, so a caller cannot tell it from a text result; with one, the value is Null
// and the message goes into the string.
TEST_F(ZqScriptRun, EvaluateReportsACompileErrorApartFromTheValue) {
  EXPECT_EQ(S->Evaluate(QStringLiteral("1 +")).AsString(), QStringLiteral("';' expected"));
  QString error;
  EXPECT_TRUE(VarIsNull(S->Evaluate(QStringLiteral("1 +"), error)));
  EXPECT_EQ(error, QStringLiteral("';' expected"));
  // A text result is no error.
  EXPECT_EQ(S->Evaluate(QStringLiteral("'ok'"), error).AsString(), QStringLiteral("ok"));
  // The string still held the message of the failed call before, so this also shows that a
  // successful evaluation empties it.
  EXPECT_TRUE(error.isEmpty());
}

// A script without modules evaluates with the registered ones, also again,
// after the registrations change and from within an expression.
TEST_F(ZqScriptRun, EvaluateWithoutModulesSeesTheRegisteredOnes) {
  // AddRTTI is left out on purpose: a script that has no modules of its own is the case under
  // test.
  Owned<TzqScript> bare(kbo::Create<TzqScript>(nullptr));
  TzqScript* b = bare.get();
  b->AddMethod(QStringLiteral("function Inner: Integer"),
               [b](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                 // Evaluates on the same script whose evaluation is calling this handler, so the
                 // inner call must neither drop nor replace the modules the outer one still uses.
                 return b->Evaluate(QStringLiteral("Pair(2)"));
               });
  // Pair is called with one argument and the two left out count for 320 together: 1 gives 321 here
  // and 2 gives 322 through Inner below, while 1, 2 and 3 written out give 6.
  EXPECT_EQ(b->Evaluate(QStringLiteral("Pair(1)")).AsInteger(), 321);
  EXPECT_EQ(b->Evaluate(QStringLiteral("Pair(1, 2, 3)")).AsInteger(), 6);
  EXPECT_EQ(b->Evaluate(QStringLiteral("Inner")).AsInteger(), 322);
  // The name is not registered yet. This form of Evaluate has no error string, so the compile
  // error is read as the value.
  EXPECT_EQ(b->Evaluate(QStringLiteral("Ten")).AsString(), QStringLiteral("Undeclared identifier: 'Ten'"));
  // The script has evaluated several times by now, so a set of modules remembered from the first
  // time would miss this one. Afterwards Ten + Pair(1) is 10 + 321 = 331.
  zqRegisterRTTIModule(zmrReport, zqMakeModule<TTenModule>);
  EXPECT_EQ(b->Evaluate(QStringLiteral("Ten + Pair(1)")).AsInteger(), 331);
  // The registrations are not part of the script, so the module has to be taken out again or later
  // scripts would see Ten as well.
  zqUnregisterRTTIModule(zqMakeModule<TTenModule>);
  // Evaluating must leave the script as it was: still marked as having no modules, and with none
  // of their names added to its own.
  EXPECT_FALSE(b->ModulesAdded);
  EXPECT_EQ(b->Count(), 1);  // Inner alone
}

// A module with state of its own: a counter of its calls.
class TCountModule : public TzqRTTIModule {
 public:
  // The handler captures this module, so the module has to live as long as the script can still
  // call Counted.
  explicit TCountModule(TzqScript* s) : TzqRTTIModule(s) {
    s->AddMethod(QStringLiteral("function Counted: Integer"),
                 [this](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                   // Counts before returning, so the first call on a new module gives 1.
                   return Variant(++FCalls);
                 });
  }

 private:
  // Kept per module and not static; a return to 1 therefore proves that a new module was built.
  int FCalls = 0;
};

// Without modules of its own, each expression gets new ones: nothing one
// leaves in them reaches the next. A script's own modules keep their state.
TEST_F(ZqScriptRun, EvaluateMakesModulesAfreshEachTime) {
  zqRegisterRTTIModule(zmrReport, zqMakeModule<TCountModule>);
  // Declared before the scripts, so it is destroyed after them: they are gone by the time the
  // module is unregistered. It also runs when the test is left early by an exception.
  const auto guard = kbo::ScopeGuard([] { zqUnregisterRTTIModule(zqMakeModule<TCountModule>); });
  Owned<TzqScript> bare(kbo::Create<TzqScript>(nullptr));
  for (const char* language : {"PascalScript", "C++Script", "BasicScript", "JScript"}) {
    bare->SetSyntaxType(QLatin1String(language));
    EXPECT_EQ(bare->Evaluate(QStringLiteral("Counted")).AsInteger(), 1) << language;
    // Both calls in one expression share a module and give 1 + 2 = 3. Modules made for each call
    // would give 2, and a module kept from the line before would give 2 + 3 = 5.
    EXPECT_EQ(bare->Evaluate(QStringLiteral("Counted + Counted")).AsInteger(), 3) << language;
    EXPECT_EQ(bare->Evaluate(QStringLiteral("Counted")).AsInteger(), 1) << language;
  }
  Owned<TzqScript> own(kbo::Create<TzqScript>(nullptr));
  // From here on the script has modules of its own, and evaluations use those instead of new ones.
  // That is why the same expression gives 1 and then 2.
  own->AddRTTI();
  EXPECT_EQ(own->Evaluate(QStringLiteral("Counted")).AsInteger(), 1);
  EXPECT_EQ(own->Evaluate(QStringLiteral("Counted")).AsInteger(), 2);
}

// Peek is called from inside P, and the expression it evaluates names P's parameter n. The
// evaluation must therefore look names up in the procedure that is running, not just in the main
// program: n is 21, so n * 2 gives 42.
TEST_F(ZqScriptRun, EvaluateInsideARunningProcedureSeesItsLocals) {
  QStringList seen;
  S->AddMethod(QStringLiteral("procedure Peek"),
               [&](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                 seen << S->Evaluate(QStringLiteral("n * 2")).AsString();
                 return Null();
               });
  int lines = 0;
  // Counts the lines of the run alone; were the evaluation inside Peek reported here too, the
  // count below would be higher than 3.
  S->SetOnRunLine([&](TzqScript*, const QString&, const QString&) { ++lines; });
  Run("PascalScript",
      QStringLiteral("procedure P(n: Integer);\nbegin\n  Peek;\nend;\nbegin\n  P(21);\nend."));
  EXPECT_EQ(seen, QStringList({"42"}));
  EXPECT_EQ(lines, 3);  // the call, the entry into P and Peek: none while evaluating
  // Evaluating must not leave the script without the hook that was set before the run.
  EXPECT_TRUE(S->OnRunLine());
}

// An evaluation that would never end, stopped from the hook it was given,
// ends at its next statement; the run it was made in goes on, unstopped,
// with its own line hook back.
TEST_F(ZqScriptRun, AStoppedEvaluationEndsAloneAndTheRunAroundItGoesOn) {
  int evaluatedLines = 0;
  QString error;
  S->AddMethod(QStringLiteral("procedure Peek"), [&](TObject*, const kbo::ClassInfo*, const QString&,
                                                     TzqMethodHelper*) {
    // The hook passed as third argument serves this evaluation alone. It stops the script it is
    // handed as sender.
    S->Evaluate(QStringLiteral("Spin"), error, [&](TzqScript* sender, const QString&, const QString&) {
      // Spin never leaves its loop, so without this the test would hang. With >= instead of == the
      // stop is asked for again if more lines are reported after the twentieth.
      if (++evaluatedLines >= 20) sender->Terminate();
    });
    return Null();
  });
  int lines = 0;
  S->SetOnRunLine([&](TzqScript*, const QString&, const QString&) { ++lines; });
  // Spin counts in the global N, so that P can print afterwards whether the loop really ran.
  Run("PascalScript", QStringLiteral("var N: Integer;\n"
                                     "function Spin: Integer;\nbegin\n  while True do N := N + 1;\nend;\n"
                                     "procedure P;\nbegin\n  Peek;\n  Print(N > 0);\nend;\n"
                                     "begin\n  P;\n  Print('after');\nend."));
  // Being stopped is not a compile error, so the error string stays empty.
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  // The hook has to be called 20 times before it stops anything; at most two more reports are
  // accepted while the evaluation winds up.
  EXPECT_GE(evaluatedLines, 20);
  EXPECT_LE(evaluatedLines, 22) << "stopped at its next statement";
  // "True" shows that the rest of P ran after Peek and that the loop had changed N; "after" shows
  // that the main program went on as well.
  EXPECT_EQ(Printed(), QStringList({"True", "after"}));
  EXPECT_EQ(lines, 5);  // the call of P, its entry, Peek, Print(N > 0) and Print('after')
  // The stop must not stay set on the script, or the run around the evaluation would end too.
  EXPECT_FALSE(S->Terminated);
}

// A handler set after compiling reaches the procedures' scopes built before it.
TEST_F(ZqScriptRun, ALineHookSetAfterCompilingFiresInsideProcedures) {
  S->Lines()->SetText(QStringLiteral("procedure P;\nbegin\n  Print(1);\nend;\nbegin\n  P;\nend."));
  ASSERT_TRUE(S->Compile()) << S->ErrorMsg.toStdString();
  QStringList lines;
  // The sender tells the scopes apart: it is S for the main program and another script object
  // inside P. Only a hook that reaches that other object can produce the entries marked "in P".
  S->SetOnRunLine([&](TzqScript* sender, const QString&, const QString& pos) {
    lines << pos + (sender == S.get() ? "" : " in P");
  });
  S->Execute();
  // The entry into P is reported at its declaration.
  EXPECT_EQ(lines, QStringList({"6:3", "1:1 in P", "3:3 in P"}));
}

TEST_F(ZqScriptRun, CallFunctionRunsProceduresByName) {
  // The main block is empty, so this run prints nothing and just makes the procedures ready to be
  // called by name.
  Run("PascalScript",
      QStringLiteral(
          "var V: Integer;\nfunction Add(a, b: Integer): Integer;\nbegin\n  Result := a + b;\nend;\n"
          "procedure Bump(n: Integer);\nbegin\n  n := n + 1;\n  Print(n);\nend;\nbegin end."));
  EXPECT_EQ(S->CallFunction(QStringLiteral("Add"), VarArrayOf({2, 3})).AsInteger(), 5);
  // V exists but is a variable. That counts as no procedure found and gives Null, as an unknown
  // name does, whereas too many arguments for a known function raise.
  EXPECT_TRUE(VarIsNull(S->CallFunction(QStringLiteral("V"), VarArrayOf({1}))));
  EXPECT_TRUE(VarIsNull(S->CallFunction(QStringLiteral("Nothing"), VarArrayOf({1}))));
  EXPECT_THROW(S->CallFunction(QStringLiteral("Add"), VarArrayOf({1, 2, 3})), EzqScriptError);

  // Held in a variable because CallFunction1 writes the parameters back into the array after the
  // call: 41 goes in, Bump adds 1, and 42 is read out.
  Variant args = VarArrayOf({Variant(41)});
  EXPECT_TRUE(VarIsNull(S->CallFunction1(QStringLiteral("Bump"), args)));
  EXPECT_EQ(VarArrayGet(args, {0}).AsInteger(), 42);  // a value parameter's new value comes back
  EXPECT_EQ(Printed(), QStringList({"42"}));

  // Looked up once, the procedure can be called without a search by name. A null procedure gives
  // Null, so a failed lookup may be passed straight on.
  auto* add = kbo::As<TzqProcVariable>(S->FindLocal(QStringLiteral("Add")));
  EXPECT_EQ(S->CallFunction2(add, VarArrayOf({4, 5})).AsInteger(), 9);
  EXPECT_TRUE(VarIsNull(S->CallFunction2(nullptr, VarArrayOf({4}))));
}

// Clear removes what the program declared, here a, but not the names the modules brought in: Pair
// must still compile in the next program.
TEST_F(ZqScriptRun, CompileAfterClearKeepsTheModules) {
  Run("PascalScript", QStringLiteral("var a: Integer;\nbegin\n  a := 1;\nend."));
  S->Clear();
  EXPECT_EQ(S->FindLocal(QStringLiteral("a")), nullptr);
  Run("PascalScript", QStringLiteral("begin\n  Print(Pair(1));\nend."));
  EXPECT_EQ(Printed(), QStringList({"321"}));
}

TEST_F(ZqScriptRun, RunCompilesThenExecutes) {
  S->SetSyntaxType(QStringLiteral("JScript"));
  S->Lines()->SetText(QStringLiteral("Print(1);"));
  EXPECT_TRUE(S->Run());
  S->Lines()->SetText(QStringLiteral("Print(;"));
  // The text does not compile, so Run returns false without executing; the single "1" printed
  // comes from the first program.
  EXPECT_FALSE(S->Run());
  EXPECT_EQ(Printed(), QStringList({"1"}));
}

// A stored program is built without a grammar; damaged ones are compile errors.
TEST_F(ZqScriptRun, StoredIntermediatePrograms) {
  S->SetSyntaxType(QStringLiteral("C++Script"));
  S->Lines()->SetText(QStringLiteral("int Twice(int n) { return n * 2; }\n{ Print(Twice(21)); }"));
  TMemoryStream stored;
  // Saving works from the source text alone; no Compile call is needed before it.
  ASSERT_TRUE(S->SaveIntermediateProgram(stored));

  Owned<TzqScript> other(kbo::Create<TzqScript>(nullptr));
  other->AddRTTI();
  // No such language exists, so loading can only succeed if it never asks for a grammar.
  other->SetSyntaxType(QStringLiteral("NoSuchLanguage"));
  // Loading reads from the current position, so the stream is rewound after being written.
  stored.Seek(0, soBeginning);
  ASSERT_TRUE(other->LoadIntermediateProgram(stored)) << other->ErrorMsg.toStdString();
  other->Execute();
  EXPECT_EQ(Printed(), QStringList({"42"}));

  const QByteArray good = stored.Data();
  // Empty input and a wrong root element come first, then statements lacking parts they need, then
  // an unknown operator, a malformed number and a malformed position, and last a good program cut
  // in half. Each must be refused with a message, not by an exception.
  const QByteArray damaged[] = {
      "",
      "<?xml version=\"1.0\"?><notaprogram/>",
      "<?xml version=\"1.0\"?><program><assignstmt/></program>",
      "<?xml version=\"1.0\"?><program><assignstmt><dsgn><node text=\"x\"/></dsgn></assignstmt></program>",
      "<?xml version=\"1.0\"?><program><callstmt><dsgn><expr/></dsgn></callstmt></program>",
      "<?xml version=\"1.0\"?><program><ifstmt><thenstmt/></ifstmt></program>",
      "<?xml version=\"1.0\"?><program><forstmt><ident text=\"i\"/></forstmt></program>",
      "<?xml version=\"1.0\"?><program><const/></program>",
      "<?xml version=\"1.0\"?><program><function/></program>",
      "<?xml version=\"1.0\"?><program><callstmt><dsgn><node text=\"Print\"/><expr><op "
      "text=\"??\"/></expr></dsgn></callstmt></program>",
      "<?xml version=\"1.0\"?><program><callstmt><dsgn><node text=\"Print\"/><expr><number "
      "text=\"1x\"/></expr></dsgn></callstmt></program>",
      "<?xml version=\"1.0\"?><program><callstmt><dsgn><node text=\"Print\"/><expr pos=\"a:b\"><number "
      "text=\"1\"/></expr></dsgn></callstmt></program>",
      "<?xml version=\"1.0\"?><program><uses><notaprogram/></uses></program>",
      "<?xml version=\"1.0\"?><program><casestmt><expr><number "
      "text=\"1\"/></expr><caseselector><expr/><empty/>"
      "</caseselector></casestmt></program>",
      good.left(good.size() / 2),
  };
  for (const QByteArray& bytes : damaged) {
    // A new script for each case, so that ErrorMsg cannot be left over from the one before.
    Owned<TzqScript> target(kbo::Create<TzqScript>(nullptr));
    target->AddRTTI();
    TMemoryStream stream(bytes);
    EXPECT_FALSE(target->LoadIntermediateProgram(stream)) << bytes.toStdString();
    EXPECT_FALSE(target->ErrorMsg.isEmpty()) << bytes.toStdString();
  }
}

// A language without declarations keeps that rule in its stored form; a
// stored program that does not say so requires declarations.
TEST_F(ZqScriptRun, StoredProgramsKeepWhetherDeclarationsAreRequired) {
  S->SetSyntaxType(QStringLiteral("JScript"));
  // The variable total is never declared: SetTotal creates it by assigning 40, and the main
  // program prints 40 + 2 = 42.
  S->Lines()->SetText(QStringLiteral("function SetTotal() { total = 40; }\nSetTotal(); Print(total + 2);"));
  TMemoryStream stored;
  ASSERT_TRUE(S->SaveIntermediateProgram(stored));
  const QByteArray saved = stored.Data();
  EXPECT_TRUE(saved.contains("declarevars=\"0\"")) << saved.toStdString();
  // Gives "ok" after running the program, or the compile error, so one comparison covers both
  // outcomes.
  const auto load = [](QByteArray bytes) {
    Owned<TzqScript> target(kbo::Create<TzqScript>(nullptr));
    target->AddRTTI();
    TMemoryStream stream(bytes);
    const bool loaded = target->LoadIntermediateProgram(stream);
    if (loaded) target->Execute();
    return loaded ? QStringLiteral("ok") : target->ErrorMsg;
  };
  EXPECT_EQ(load(saved), QStringLiteral("ok"));
  EXPECT_EQ(Printed(), QStringList({"42"}));
  // Once the attribute says declarations are required, and once it is missing altogether; both
  // must end in the same error.
  for (const char* other : {"declarevars=\"1\"", ""}) {
    // Replacing changes the array it is called on, so a copy is taken and the saved program stays
    // whole for the next round.
    const QByteArray changed = QByteArray(saved).replace("declarevars=\"0\"", other);
    EXPECT_EQ(load(changed), QStringLiteral("Undeclared identifier: 'total'")) << changed.toStdString();
  }
}

// Nesting as deep as a stored program can hold is a compile error.
TEST_F(ZqScriptRun, DeeplyNestedStoredProgramsAreRefused) {
  const QByteArray call = "<callstmt><dsgn><node text=\"Print\"/><expr>";
  const QByteArray end = "</expr></dsgn></callstmt>";
  QByteArray statements, expressions;
  // All opening tags come before all closing ones, which puts the 4000 statements inside one
  // another instead of side by side.
  for (int i = 0; i < 4000; ++i) statements += "<compoundstmt>";
  for (int i = 0; i < 4000; ++i) statements += "</compoundstmt>";
  // Each round adds two levels, dsgn and expr, so 2030 rounds make 4060 nested elements, close to
  // the depth of the statements above.
  for (int i = 0; i < 2030; ++i) expressions += "<dsgn><node text=\"Print\"/><expr>";
  expressions += "<number text=\"1\"/>";
  for (int i = 0; i < 2030; ++i) expressions += "</expr></dsgn>";
  for (const QByteArray& body : {statements, call + expressions + end}) {
    Owned<TzqScript> target(kbo::Create<TzqScript>(nullptr));
    target->AddRTTI();
    TMemoryStream stream("<?xml version=\"1.0\"?><program>" + body + "</program>");
    EXPECT_FALSE(target->LoadIntermediateProgram(stream));
    EXPECT_EQ(target->ErrorMsg, QStringLiteral("Program nested too deeply"));
  }
}

// A macro argument is the source text of its expression, in a unit too.
TEST_F(ZqScriptRun, MacroArgumentsTakeTheTextOfTheirOwnUnit) {
  S->AddMethod(QStringLiteral("procedure Echo(v: Variant)"),
               [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* caller) {
                 Printed() << caller->ParamValue(0).AsString();
                 return Null();
               });
  // Set before compiling; from then on the parameter receives the source text of the argument
  // instead of its value.
  S->FindLocal(QStringLiteral("Echo"))->IsMacro = true;
  S->OnGetUnit = [](TzqScript*, const QString&, QString& text) {
    text = QStringLiteral("procedure U;\nbegin\n  Echo(40 + 2);\nend;\nbegin end.");
  };
  Run("PascalScript", QStringLiteral("uses 'u';\nbegin\n  Echo(1 + 2);\n  U;\nend."));
  EXPECT_EQ(Printed(), QStringList({"1 + 2", "40 + 2"}));
}

TEST_F(ZqScriptRun, AnErrorInAUnitNamesTheUnit) {
  S->OnGetUnit = [](TzqScript*, const QString&, QString& text) {
    text = QStringLiteral("procedure U;\nbegin\n  Missing;\nend;\nbegin end.");
  };
  // The main program never calls U; the unit's procedures are compiled all the same, and their
  // error fails the whole program.
  EXPECT_FALSE(Compile("PascalScript", QStringLiteral("uses 'u';\nbegin\nend.")));
  EXPECT_EQ(S->ErrorMsg, QStringLiteral("Undeclared identifier: 'Missing'"));
  EXPECT_EQ(S->ErrorUnit, QStringLiteral("u"));
  EXPECT_EQ(S->ErrorPos, QStringLiteral("3:10"));
}

}  // namespace
