// The script names Value (what the memo printed last evaluated) and Self
// (the view printing) in every place the engine evaluates them, in each
// script language, with a script that declares names of its own and one
// that does not.
#include "model/objects/kboFormat.h"
#include "model/objects/kboHighlight.h"
#include "tests/engine/engine_fixture.h"

namespace {

// A script in one language: Plain holds no names of its own; Own declares a
// variable and a procedure no event names; Handlers sets the texts of
// Events (from Value) and EventSelf (from Self) in their events.
struct ValueSelfLanguage {
  const char *Language, *Plain, *Own, *Handlers;
};

const ValueSelfLanguage kValueSelfLanguages[] = {
    {"PascalScript", "begin\nend.", "var A: Integer;\nprocedure Unused;\nbegin\nend;\nbegin\n  A := 1;\nend.",
     "procedure EventsAfterData(Sender: TkboComponent);\nbegin\n  Events.Text := IntToStr(Value * 2);\nend;\n"
     "procedure SelfBeforePrint(Sender: TkboComponent);\nbegin\n  EventSelf.Text := Self.Name;\n"
     "end;\nbegin\nend."},
    {"C++Script", "{\n}", "int A;\nvoid Unused() { }\n{\n  A = 1;\n}",
     "void EventsAfterData(TkboComponent Sender) { Events.Text = IntToStr(Value * 2); }\n"
     "void SelfBeforePrint(TkboComponent Sender) { EventSelf.Text = Self.Name; }\n{\n}"},
    {"BasicScript", "", "Dim A\nSub Unused\nEnd Sub\nA = 1\n",
     "Sub EventsAfterData(Sender)\n  Events.Text = IntToStr(Value * 2)\nEnd Sub\n"
     "Sub SelfBeforePrint(Sender)\n  EventSelf.Text = Self.Name\nEnd Sub\n"},
    {"JScript", "", "var A;\nfunction Unused() { }\nA = 1;\n",
     "function EventsAfterData(Sender) { Events.Text = IntToStr(Value * 2); }\n"
     "function SelfBeforePrint(Sender) { EventSelf.Text = Self.Name; }\n"},
};

}  // namespace

TEST_F(EngineTest, ValueAndSelfReachEveryPlaceInEveryLanguageWhateverTheScriptDeclares) {
  for (const ValueSelfLanguage& l : kValueSelfLanguages) {
    for (const char* script : {l.Plain, l.Own, l.Handlers}) {
      const bool handlers = script == l.Handlers;
      SCOPED_TRACE(std::string(l.Language) + ": " + script);
      SetUp();
      auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 200);
      const auto redWhen = [&](const QString& name, const QString& text, const QString& condition) {
        TkboMemoView* memo = AddMemo(title, name, text);
        memo->GetHighlight()->SetCondition(condition);
        memo->GetHighlight()->Font()->SetColor(clRed);
      };
      // In the order they print: each expression reads the Value the memo
      // before it left. The memos are 200 wide.
      redWhen("SelfHighlight", "s", "Self.Width > 150");
      redWhen("ValueHighlight", "[2000]", "Value > 1000");
      AddMemo(title, "ValueText", "[Value + 1]");
      TkboMemoView* format = AddMemo(title, "ValueFormat", "[Value]");
      format->GetDisplayFormat()->SetKind(fkNumeric);
      format->GetDisplayFormat()->SetFormatStr("%2.2f");
      AddMemo(title, "SelfText", "[Self.Width / 4]");
      TkboMemoView* events = AddMemo(title, "Events", "[2500]");
      TkboMemoView* eventSelf = AddMemo(title, "EventSelf", "e");
      if (handlers) {
        events->OnAfterData = "EventsAfterData";
        eventSelf->OnBeforePrint = "SelfBeforePrint";
      }
      report->SetScriptLanguage(QString::fromLatin1(l.Language));
      report->GetScriptText()->SetText(QString::fromLatin1(script));
      EXPECT_TRUE(report->PrepareReport());
      EXPECT_EQ(Errors(), QStringList());
      if (pages->Count() == 0) continue;
      const auto color = [&](const QString& name) {
        auto* memo = kbo::As<TkboMemoView>(Printed(0, name));
        return memo ? memo->Font()->Color() : clNone;
      };
      EXPECT_EQ(color("ValueHighlight"), clRed);
      EXPECT_EQ(color("SelfHighlight"), clRed);
      const std::string printed = Output().at(0);
      for (const char* part : {"ValueText=2001", "ValueFormat=2001.00", "SelfText=50"})
        EXPECT_NE(printed.find(part), std::string::npos) << part << " in " << printed;
      if (handlers) {
        for (const char* part : {"Events=5000", "EventSelf=EventSelf"})
          EXPECT_NE(printed.find(part), std::string::npos) << part << " in " << printed;
      }
    }
  }
}
