// Script procedures for events: the templates, listing, locating and adding
// handlers in the four languages.
#include <gtest/gtest.h>

#include "designtools/code/kboEventCode.h"
#include "model/kernel/kboComponent.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iinterpreter.h"

namespace {

// A script of the given lines.
struct Lines : TStringList {
  explicit Lines(const QStringList& text) { AddStrings(text); }
};

TEST(EventCodeTest, TemplatesAreResourceTextsThatCanBeRestored) {
  // Language and name are matched without regard to case, and an unknown language or name gives an
  // empty text rather than an error.
  const struct {
    const char* Language;
    const char* Name;
    const char* Value;
  } values[] = {
      {"PascalScript", "proc", "procedure"},
      {"PascalScript", "end", "end;"},
      {"PascalScript", "lastend", "end."},
      {"pascalscript", "BEGIN", "begin"},
      {"C++Script", "lastend", "}"},
      {"BasicScript", "begin", ""},
      {"BasicScript", "openquote", "/\\"},
      {"JScript", "closequote", "*/"},
      {"JScript", "nothing", ""},
      {"Lisp", "proc", ""},
  };
  for (const auto& v : values)
    EXPECT_EQ(kboLanguageTemplateValue(QLatin1String(v.Language), QLatin1String(v.Name)),
              QLatin1String(v.Value))
        << v.Language << " " << v.Name;
  // The text follows the procedure's name as it stands, so the Pascal one carries the closing
  // semicolon itself.
  const struct {
    const char* Event;
    const char* Language;
    const char* Params;
  } params[] = {
      {"TkboNotifyEvent", "PascalScript", "(Sender: TkboComponent);"},
      {"TkboCloseQueryEvent", "C++Script", "(TkboComponent Sender, bool &CanClose)"},
      {"TkboMouseLeaveViewEvent", "BasicScript", "(Sender, byref Modified)"},
      {"TkboRunDialogsEvent", "JScript", "(&Result)"},
      {"TkboUnknownEvent", "JScript", ""},
      {"TkboNotifyEvent", "Lisp", ""},
  };
  for (const auto& p : params)
    EXPECT_EQ(kboEventParams(QLatin1String(p.Event), QLatin1String(p.Language)), QLatin1String(p.Params))
        << p.Event << " " << p.Language;
  // The designer registers the built-in texts again over whatever replaced them.
  kboResources().Add(QStringLiteral("PascalScript"), QStringLiteral("proc=\"x\""));
  // A language's texts are stored under the language's name, an event's parameters under the
  // event's name with an entry per language. The quotes around x belong to the entry and are not
  // part of the value.
  kboResources().Add(QStringLiteral("TkboKeyEvent"), QStringLiteral("PascalScript=()"));
  EXPECT_EQ(kboLanguageTemplateValue(QStringLiteral("PascalScript"), QStringLiteral("proc")), "x");
  // Besides being the call under test, this puts the built-in texts back: the resources outlive
  // this test, and a leftover "x" would reach the ones that follow.
  kboAddEventTemplates();
  EXPECT_EQ(kboLanguageTemplateValue(QStringLiteral("PascalScript"), QStringLiteral("proc")), "procedure");
  EXPECT_EQ(kboEventParams(QStringLiteral("TkboKeyEvent"), QStringLiteral("PascalScript")),
            "(Sender: TkboComponent; var Key: Word; Shift: Integer);");
}

// A script, its language and an event type: the handlers listed for the
// event, the line declaring Locate, and where a new handler goes.
TEST(EventCodeTest, HandlersAreFoundInCodeAndNewOnesGoBeforeTheMainBlock) {
  // A is the one header here that is listed for the notify event. B is indented and D stands in a
  // comment, so neither is found. C lacks its semicolon and is not listed, but it can still be
  // located, because locating does not compare the parameters. E has other parameters and is
  // listed for its own event.
  const QStringList pascal = {
      "procedure A(Sender: TkboComponent);",    // 0
      "begin",                                  // 1
      "end;",                                   // 2
      "  procedure B(Sender: TkboComponent);",  // 3 indented
      "procedure C(Sender: TkboComponent)",     // 4 without its semicolon
      "{",                                      // 5
      "procedure D(Sender: TkboComponent);",    // 6 in a comment
      "}",                                      // 7
      "procedure E(Sender: TkboComponent; var CanClose: Boolean);",
      "begin",  // 9
      "end.",
  };
  const QStringList mainBlock = {
      "procedure Memo1OnClick(Sender: TkboComponent);",
      "begin",
      "end;",
      "",
      "begin",  // 4
      "  Memo1.BeginUpdate;",
      "  s := 'end;';",
      "  { begin }",
      "  if s = '' then begin",
      "    s := 'a';",
      "  end else begin",
      "    s := 'b'",
      "  end;",
      "end.",
      "{ the end. }",
  };
  const struct {
    const char* Case;
    QStringList Script;
    const char* Language;
    const char* Event;
    QStringList Listed;
    const char* Locate;
    // Lines count from 0, with -1 for a procedure that is not found. In these cases "procedure
    // A;", which has no parameter list, is not found either.
    int Located;
    // The line a new handler is put in front of. In Pascal and C++ it is the start of the main
    // block; in the JScript and BasicScript cases it is the last line, 3 of 0 to 3. It is -1 when
    // there is no such place, as when "end." stands alone without its "begin".
    int InsertLine;
  } cases[] = {
      {"notify handlers", pascal, "PascalScript", "TkboNotifyEvent", {"A"}, "A", 0, 9},
      {"indented", pascal, "PascalScript", "TkboNotifyEvent", {"A"}, "B", -1, 9},
      {"in a comment", pascal, "PascalScript", "TkboNotifyEvent", {"A"}, "D", -1, 9},
      {"without semicolon", pascal, "PascalScript", "TkboNotifyEvent", {"A"}, "C", 4, 9},
      {"another event", pascal, "PascalScript", "TkboCloseQueryEvent", {"E"}, "e", 8, 9},
      {"main block with names, strings and comments",
       mainBlock,
       "PascalScript",
       "TkboNotifyEvent",
       {"Memo1OnClick"},
       "Memo1OnClick",
       0,
       4},
      {"no end.", {"procedure A;", "begin", "end;"}, "PascalScript", "TkboNotifyEvent", {}, "A", -1, -1},
      {"end. alone", {"end."}, "PascalScript", "TkboNotifyEvent", {}, "A", -1, -1},
      {"C++",
       {"void f(TkboComponent Sender)", "{", "}", "{", "  s = \"}\"; // }", "  /* } */", "}"},
       "C++Script",
       "TkboNotifyEvent",
       {"f"},
       "f",
       0,
       3},
      {"JScript", {"function g(Sender)", "{", "}", "x = 1;"}, "JScript", "TkboNotifyEvent", {"g"}, "g", 0, 3},
      {"BasicScript comment",
       {"/\\", "sub h(Sender)", "/\\", "sub k(Sender)"},
       "BasicScript",
       "TkboNotifyEvent",
       {"h", "k"},
       "k",
       3,
       3},
  };
  for (const auto& c : cases) {
    const Lines script(c.Script);
    const QString language = QLatin1String(c.Language);
    TStringList listed;
    // The old content must be gone after the call, whether or not a handler matches.
    listed.Add(QStringLiteral("stale"));
    kboListEventHandlers(script, language, QLatin1String(c.Event), listed);
    EXPECT_EQ(listed.ToQStringList(), c.Listed) << c.Case;
    EXPECT_EQ(kboLocateEventHandler(script, language, QLatin1String(c.Locate)), c.Located) << c.Case;
    EXPECT_EQ(kboEventHandlerInsertLine(script, language), c.InsertLine) << c.Case;
  }
}

TEST(EventCodeTest, AddingHandlersAndEmptyPrograms) {
  TStringList lines;
  lines.Add(QStringLiteral("old"));
  kboEmptyScript(lines, QStringLiteral("PascalScript"));
  EXPECT_EQ(kboAddEventHandler(lines, QStringLiteral("PascalScript"), QStringLiteral("TkboNotifyEvent"),
                               QStringLiteral("Memo1OnClick")),
            3);
  EXPECT_EQ(lines.ToQStringList(), QStringList({"procedure Memo1OnClick(Sender: TkboComponent);", "begin", "",
                                                "end;", "", "begin", "", "end."}));
  kboEmptyScript(lines, QStringLiteral("C++Script"));
  EXPECT_EQ(lines.ToQStringList(), QStringList({"{", "", "}"}));
  kboEmptyScript(lines, QStringLiteral("JScript"));
  EXPECT_EQ(lines.Count(), 0);
  // An empty script has no line to insert before, so the call gives -1 and adds nothing, which the
  // exact list further down confirms.
  EXPECT_EQ(kboAddEventHandler(lines, QStringLiteral("JScript"), QStringLiteral("TkboNotifyEvent"),
                               QStringLiteral("F")),
            -1);
  lines.AddStrings(QStringList({"a;", "b;"}));
  EXPECT_EQ(kboAddEventHandler(lines, QStringLiteral("JScript"), QStringLiteral("TkboRunDialogsEvent"),
                               QStringLiteral("F")),
            4);
  EXPECT_EQ(lines.ToQStringList(), QStringList({"a;", "function F(&Result)", "{", "", "}", "", "b;"}));
  // Without a template a header is a blank, the name and no parameters.
  lines.Clear();
  lines.AddStrings(QStringList({"x", "y"}));
  EXPECT_EQ(kboAddEventHandler(lines, QStringLiteral("Lisp"), QStringLiteral("TkboNotifyEvent"),
                               QStringLiteral("G")),
            4);
  EXPECT_EQ(lines.ToQStringList(), QStringList({"x", " G", "", "", "", "", "y"}));
  Lines noEnd({"begin", "end;"});
  // Without "end." there is no main block to go before, and the script stays untouched.
  EXPECT_EQ(kboAddEventHandler(noEnd, QStringLiteral("PascalScript"), QStringLiteral("TkboNotifyEvent"),
                               QStringLiteral("H")),
            -1);
  EXPECT_EQ(noEnd.Count(), 2);
}

// A main block that calls BeginUpdate and holds "end" in strings: the handler
// goes before it, and the script still compiles.
TEST(EventCodeTest, AHandlerAddedBeforeABusyMainBlockCompiles) {
  TStringList script;
  script.SetText(
      QStringLiteral("var s: String;\n"
                     "\n"
                     "procedure BeginUpdate;\n"
                     "begin\n"
                     "end;\n"
                     "\n"
                     "procedure EndUpdate;\n"
                     "begin\n"
                     "end;\n"
                     "\n"
                     "begin\n"
                     "  BeginUpdate;\n"
                     "  s := 'end';\n"
                     "  if s = 'end;' then begin\n"
                     "    s := 'begin';\n"
                     "  end else begin\n"
                     "    s := '';\n"
                     "  end;\n"
                     "  EndUpdate;\n"
                     "end."));
  // The error of compiling the script, empty when it compiles.
  const auto compileError = [&] {
    // A new compiler for every call, so nothing declared by the first compile can affect the
    // second.
    kbo::Owned<TzqScript> compiler(kbo::Create<TzqScript>(nullptr));
    compiler->AddRTTI();
    // The handler's Sender parameter is of this class, and the compiler must know the type to
    // accept the header.
    compiler->AddClass(TkboComponent::StaticClassInfo(), QStringLiteral("TPersistent"));
    compiler->Lines()->Assign(&script);
    return compiler->Compile() ? std::string() : compiler->ErrorMsg.toStdString();
  };
  // Checked before anything is added, so that a later error can be put down to the handler.
  ASSERT_EQ(compileError(), "");
  const int body = kboAddEventHandler(script, QStringLiteral("PascalScript"),
                                      QStringLiteral("TkboNotifyEvent"), QStringLiteral("Memo1OnClick"));
  EXPECT_EQ(body, 13);
  EXPECT_EQ(kboLocateEventHandler(script, QStringLiteral("PascalScript"), QStringLiteral("Memo1OnClick")),
            10);
  // Put counts from 0, the returned line from 1. The statement uses s, so it compiles only if the
  // handler lands below the declaration.
  script.Put(body - 1, QStringLiteral("  s := 'clicked';"));
  EXPECT_EQ(compileError(), "") << script.Text().toStdString();
}

}  // namespace
