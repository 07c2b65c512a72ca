// A report script that lets the event loop run during the report's run
// (Application.ProcessMessages) reaches the preview's queued commands while
// the preview is running: they are refused, and the program stays whole.
#include <QTimer>

#include "script/core/zq_iinterpreter.h"
#include "tests/preview/control/preview_fixture.h"

namespace {

using kbotest::PreviewTest;

TEST_F(PreviewTest, ProcessMessagesFromAScriptDuringARunKeepsCommandsRefused) {
  Attach(3);
  kbo::Owned<TzqScript> script(kbo::Create<TzqScript>(nullptr));
  script->AddRTTI();
  script->SetSyntaxType(QStringLiteral("PascalScript"));
  script->Lines()->SetText(QStringLiteral("begin Application.ProcessMessages end."));
  ASSERT_TRUE(script->Compile()) << script->ErrorMsg.toStdString();

  // What a user does meanwhile: commands queued for the event loop.
  const auto queueCommands = [&] {
    QTimer::singleShot(0, P.get(), [&] {
      P->Print();
      P->AddPage();
      P->DeletePage();
    });
  };
  P->ProgressStart(Report, ptRunning, 0);
  Pages->Calls.clear();
  queueCommands();
  script->Execute();
  EXPECT_TRUE(P->Running());
  EXPECT_TRUE(Pages->Calls.isEmpty()) << Pages->Calls.join(u' ').toStdString();

  // Once the run is over, the same commands do their work.
  P->ProgressStop(Report, ptRunning, 0);
  queueCommands();
  script->Execute();
  EXPECT_TRUE(Pages->Calls.contains(QStringLiteral("Print"))) << Pages->Calls.join(u' ').toStdString();
}

}  // namespace
