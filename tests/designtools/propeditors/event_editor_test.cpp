// The event editor: a double click on an empty event writes the handler
// named after the object and the event in each language (and the script
// still compiles) and opens the code page inside it; a second one only moves
// the caret; an event naming a procedure the script lacks gets it back; the
// restriction on the script and a script without room stop it.
#include <gtest/gtest.h>

#include "designer/options/kboDesigner.h"
#include "designer/seams/kboToolWindows.h"
#include "designtools/code/kboEventCode.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/designtools/propeditors/property_editors_fixture.h"

namespace {

class EventEditorTest : public InspectorEditorsTest {
 protected:
  void UseLanguage(const QString& language) {
    Report->SetScriptLanguage(language);
    kboEmptyScript(Code().GetLines(), language);
  }
  TkboCustomSyntaxMemo& Code() const { return *Form->CodeWindow(); }
  QString Event() const {
    return Memo->ClassType().FindProperty(QStringLiteral("OnBeforePrint"))->GetStr(Memo);
  }
  void SetEvent(const QString& name) {
    Memo->ClassType().FindProperty(QStringLiteral("OnBeforePrint"))->SetStr(Memo, name);
  }
  int Locate(const QString& name) const {
    return kboLocateEventHandler(Code().GetLines(), Report->ScriptLanguage(), name);
  }
  // The error of compiling the code page's script, empty when it compiles.
  std::string CompileError() const {
    kbo::Owned<TzqScript> compiler(kbo::Create<TzqScript>(nullptr));
    compiler->SetSyntaxType(Report->ScriptLanguage());
    compiler->AddRTTI();
    compiler->AddClass(TkboComponent::StaticClassInfo(), QStringLiteral("TPersistent"));
    compiler->Lines()->Assign(&Code().GetLines());
    return compiler->Compile() ? std::string() : compiler->ErrorMsg.toStdString();
  }
};

TEST_F(EventEditorTest, AnEmptyEventGetsItsHandlerInEveryLanguage) {
  for (const QString language : {"PascalScript", "C++Script", "BasicScript", "JScript"}) {
    SCOPED_TRACE(language.toStdString());
    UseLanguage(language);
    SetEvent(QString());
    Form->SetPage(Page);
    const auto editor = EditorOf(Memo, QStringLiteral("OnBeforePrint"));
    EXPECT_TRUE(editor->Edit());
    EXPECT_EQ(Event(), "Memo1OnBeforePrint");
    const int header = Locate(QStringLiteral("Memo1OnBeforePrint"));
    ASSERT_GE(header, 0);
    EXPECT_EQ(Form->Page(), nullptr);  // the code page
    EXPECT_EQ(Code().GetPos(), QPoint(3, header + 3));
    EXPECT_TRUE(Code().Modified());
    EXPECT_EQ(CompileError(), "") << Code().GetLines().Text().toStdString();
    // The handler is offered for the event.
    editor->GetValues();
    EXPECT_EQ(editor->Values().IndexOf(QStringLiteral("Memo1OnBeforePrint")), 0);
    // Again: the caret only moves, to the body's start.
    const int lines = Code().GetLines().Count();
    Code().SetPos(1, 1);
    EXPECT_FALSE(editor->Edit());
    EXPECT_EQ(Code().GetLines().Count(), lines);
    EXPECT_EQ(Code().GetPos(), QPoint(1, header + 3));
  }
}

TEST_F(EventEditorTest, AHandlerAlreadyWrittenIsFoundNotRepeated) {
  UseLanguage(QStringLiteral("PascalScript"));
  kboAddEventHandler(Code().GetLines(), QStringLiteral("PascalScript"), QStringLiteral("TkboNotifyEvent"),
                     QStringLiteral("Memo1OnBeforePrint"));
  const int lines = Code().GetLines().Count();
  const int header = Locate(QStringLiteral("Memo1OnBeforePrint"));
  EXPECT_TRUE(EditorOf(Memo, QStringLiteral("OnBeforePrint"))->Edit());
  EXPECT_EQ(Code().GetLines().Count(), lines);
  EXPECT_EQ(Code().GetPos(), QPoint(3, header + 3));
}

TEST_F(EventEditorTest, AnEventNamingAMissingProcedureGetsItBack) {
  UseLanguage(QStringLiteral("PascalScript"));
  SetEvent(QStringLiteral("Gone"));
  EXPECT_TRUE(EditorOf(Memo, QStringLiteral("OnBeforePrint"))->Edit());
  EXPECT_EQ(Event(), "Gone");
  const int header = Locate(QStringLiteral("Gone"));
  ASSERT_GE(header, 0);
  EXPECT_EQ(Code().GetPos(), QPoint(3, header + 3));
  EXPECT_EQ(CompileError(), "");
}

TEST_F(EventEditorTest, AnInheritedObjectsHandlerIsMarked) {
  UseLanguage(QStringLiteral("PascalScript"));
  Memo->SetInheritedFlag(true);
  EXPECT_TRUE(EditorOf(Memo, QStringLiteral("OnBeforePrint"))->Edit());
  EXPECT_EQ(Event(), "Memo1OnBeforePrint_inherited");
  EXPECT_GE(Locate(Event()), 0);
}

TEST_F(EventEditorTest, TheScriptRestrictionStopsIt) {
  UseLanguage(QStringLiteral("PascalScript"));
  TkboDesigner options(nullptr);
  options.Restrictions.Include(drDontEditReportScript);
  const QString script = Code().GetLines().Text();
  EXPECT_FALSE(EditorOf(Memo, QStringLiteral("OnBeforePrint"))->Edit());
  EXPECT_EQ(Event(), "");
  EXPECT_EQ(Code().GetLines().Text(), script);
  EXPECT_EQ(Form->Page(), Page);
}

TEST_F(EventEditorTest, AScriptWithoutRoomClearsTheEventAndSaysSo) {
  UseLanguage(QStringLiteral("PascalScript"));
  Code().GetLines().SetText(QStringLiteral("// no main block"));
  try {
    EditorOf(Memo, QStringLiteral("OnBeforePrint"))->Edit();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Could not locate the main proc");
  }
  EXPECT_EQ(Event(), "");
  EXPECT_EQ(Code().GetLines().Text().trimmed(), "// no main block");
}

}  // namespace
