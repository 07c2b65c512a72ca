// A new report in the designer with the design tools installed: the code
// window and the report both get the empty program of the language.
#include <gtest/gtest.h>

#include <QPointer>

#include "designer/options/kboDesigner.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFileCommands.h"
#include "designtools/code/kboEventCode.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"

namespace {

TEST(NewReportScriptTest, TheCodeWindowAndTheReportGetTheEmptyProgram) {
  TestDialogService dialogs;
  auto* report = kbo::Create<TkboReport>(nullptr);
  TkboDesigner options(nullptr);
  for (const QString language : {"PascalScript", "JScript"}) {
    SCOPED_TRACE(language.toStdString());
    options.DefaultScriptLanguage = language;
    QPointer<TkboDesignerForm> form =
        static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, report, false));
    report->SetDesigner(form);
    form->show();
    ASSERT_TRUE(form->CodeWindow());
    form->CodeWindow()->GetLines().SetText("old script");
    form->Commands().File().NewReport();
    TStringList expected;
    kboEmptyScript(expected, language);
    // Pascal's program is a main block; JScript's is empty.
    EXPECT_EQ(expected.Count() > 0, language == "PascalScript");
    // The editor holds at least one line, empty or not.
    const QString program = expected.ToQStringList().join(u'\n');
    EXPECT_EQ(form->CodeWindow()->GetLines().ToQStringList().join(u'\n'), program);
    EXPECT_EQ(report->GetScriptText()->ToQStringList().join(u'\n'), program);
    EXPECT_EQ(report->ScriptLanguage(), language);
    delete form.data();
  }
  TObject::Free(report);
}

}  // namespace
