/*
 * Tests the password check of a report's options: when it asks the user, which answers it takes,
 * and how a refusal reaches the error list, a message box or an exception. The fixture makes a
 * silent report with a password, and a double that answers the question, counts how often it was
 * asked and collects the messages shown. A test sets the answer with Type, calls CheckPassword and
 * looks at the count, the accepted password and the errors. Count and error list carry over
 * between calls, so a test that repeats the check resets them or expects running totals.
 */
#include <gtest/gtest.h>

#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "platform/kernel/kboException.h"
#include "platform/ui/kboDialogs.h"
#include "tests/model/test_password.h"

namespace {
// A report with a password, silent unless a test says otherwise.
class PasswordQuestion : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TkboReport>(nullptr);
    report->EngineOptions()->SetNewSilentMode(simSilent);
    options = report->ReportOptions();
    options->Password = "Sesame";
  }
  void TearDown() override { TObject::Free(report); }
  void Type(const QString& text, int modalResult) { user.Type(text, modalResult); }
  bool ReportedInvalid() const { return report->Errors().IndexOf("Invalid password") >= 0; }

  TTypedPassword user;
  // These two refer into user, so user must stay declared before them: members are initialised in
  // the order of their declaration.
  TestDialogService& dialogs = user.Dialogs;
  int& asked = user.Asked;
  TkboReport* report = nullptr;
  TkboReportOptions* options = nullptr;
};
}  // namespace

TEST_F(PasswordQuestion, KnownPasswordsAskNothing) {
  struct Case {
    const char *Password, *Accepted, *Supplied;
  };
  // A report without a password passes at once; one with a password passes if either the accepted
  // or the supplied one equals it.
  for (const Case c : {Case{"", "", ""}, Case{"Sesame", "Sesame", ""}, Case{"Sesame", "", "Sesame"}}) {
    SCOPED_TRACE(c.Password);
    options->Password = c.Password;
    options->AcceptedPassword = c.Accepted;
    options->SuppliedPassword = c.Supplied;
    EXPECT_TRUE(options->CheckPassword());
  }
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(report->Errors().Count(), 0);
}

TEST_F(PasswordQuestion, TheRightAnswerIsAcceptedAndNotAskedAgain) {
  Type("Sesame", mrOk);
  EXPECT_TRUE(options->CheckPassword());
  EXPECT_EQ(options->AcceptedPassword, "Sesame");
  EXPECT_TRUE(options->CheckPassword());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(report->Errors().Count(), 0);
}

TEST_F(PasswordQuestion, WrongCancelledOrUnaskedAnswersFail) {
  struct Case {
    const char* Name;
    const char* Typed;
    int Answer;
    bool Factory;
  };
  const Case cases[] = {
      {"other letter case", "sesame", mrOk, true},
      {"cancelled with the right text", "Sesame", mrCancel, true},
      {"no dialog installed", "Sesame", mrOk, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one report, so an error or a question left from the case before would make
    // this one pass or fail wrongly.
    report->Errors().Clear();
    asked = 0;
    Type(c.Typed, c.Answer);
    if (c.Factory)
      user.Install();
    else
      user.Uninstall();
    EXPECT_FALSE(options->CheckPassword());
    EXPECT_EQ(asked, c.Factory ? 1 : 0);
    EXPECT_TRUE(options->AcceptedPassword.isEmpty());
    EXPECT_TRUE(ReportedInvalid());
  }
}

TEST_F(PasswordQuestion, TheFailureIsListedOnceAndReportedBySilentMode) {
  Type("wrong", mrOk);
  report->EngineOptions()->SetNewSilentMode(simMessageBoxes);
  EXPECT_FALSE(options->CheckPassword());
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, "The following error(s) have occurred:\r\nInvalid password\n");

  report->EngineOptions()->SetNewSilentMode(simSilent);
  EXPECT_FALSE(options->CheckPassword());
  EXPECT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(report->Errors().Count(), 1);  // listed once however often it fails

  report->EngineOptions()->SetNewSilentMode(simReThrow);
  try {
    options->CheckPassword();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().endsWith("Invalid password\n")) << e.Message().toStdString();
  }
  // One question for each of the three calls: a refused answer is not remembered, whatever the
  // silent mode.
  EXPECT_EQ(asked, 3);
}

TEST_F(PasswordQuestion, NeitherPasswordNorAnswerAppearsInErrorsOrMessages) {
  Type("Open sesame", mrOk);
  report->EngineOptions()->SetNewSilentMode(simMessageBoxes);
  EXPECT_FALSE(options->CheckPassword());
  const QString listed = report->Errors().Text();
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  // The comparison respects case, so the typed "Open sesame" does not contain "Sesame" and each
  // text needs both checks.
  for (const QString& text : {listed, dialogs.Messages[0].Text, dialogs.Messages[0].Caption}) {
    EXPECT_FALSE(text.contains("Sesame")) << text.toStdString();
    EXPECT_FALSE(text.contains("Open sesame")) << text.toStdString();
  }
}
