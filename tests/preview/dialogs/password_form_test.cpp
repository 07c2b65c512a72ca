// The password dialog as the report's password check shows it (the preview
// library installs it at start-up): captions, size, the masked field first
// in the tab order, Enter and Escape, and the typed text reaching the check.
#include <gtest/gtest.h>

#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "preview/dialogs/kboPassw.h"
#include "tests/preview/dialogs/dialog_testutil.h"

namespace {

using kbotest::AnswerWith;
using kbotest::PressKey;
using kbotest::Type;

class PasswordForm : public ::testing::Test {
 protected:
  void SetUp() override {
    Report = kbo::Create<TkboReport>(nullptr);
    Report->EngineOptions()->SetNewSilentMode(simSilent);
    Report->ReportOptions()->Password = QStringLiteral("Sesame");
  }
  void TearDown() override { TObject::Free(Report); }
  bool Check(const QString& typed, int key) {
    AnswerWith<TkboPasswordForm>(Dialogs, [=](TkboPasswordForm& d) {
      Type(d.PasswordE, typed);
      PressKey(d.PasswordE, key);
    });
    return Report->ReportOptions()->CheckPassword();
  }

  TkboReport* Report = nullptr;
  TestDialogService Dialogs;
};

TEST_F(PasswordForm, TheCheckGetsWhatWasTypedWhenConfirmed) {
  struct Case {
    const char* Name;
    const char* Typed;
    int Key;
    bool Accepted;
  };
  const Case cases[] = {
      {"Enter confirms", "Sesame", Qt::Key_Return, true},
      {"Escape cancels", "Sesame", Qt::Key_Escape, false},
      {"letter case counts", "sesame", Qt::Key_Enter, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Report->ReportOptions()->AcceptedPassword.clear();
    Report->Errors().Clear();
    EXPECT_EQ(Check(QString::fromUtf8(c.Typed), c.Key), c.Accepted);
    EXPECT_EQ(Report->Errors().IndexOf(QStringLiteral("Invalid password")) >= 0, !c.Accepted);
  }
}

TEST_F(PasswordForm, CaptionsSizeAndTheMaskedFieldFirst) {
  QStringList shown;
  QString masked;
  QSize size;
  AnswerWith<TkboPasswordForm>(Dialogs, [&](TkboPasswordForm& d) {
    shown << d.windowTitle() << d.PasswordL->text() << d.OkB->text() << d.CancelB->text();
    size = d.size();
    // The field takes the focus when the dialog opens.
    EXPECT_EQ(d.focusWidget(), d.PasswordE);
    Type(d.PasswordE, QStringLiteral("äb1"));
    masked = d.PasswordE->displayText();
    EXPECT_FALSE(d.Image1->pixmap().isNull());
    EXPECT_TRUE(d.OkB->isDefault());
  });
  Report->ReportOptions()->CheckPassword();
  EXPECT_EQ(shown, (QStringList{"Password", "Enter the password:", "OK", "Cancel"}));
  EXPECT_EQ(size, QSize(252, 92));
  EXPECT_EQ(masked, QStringLiteral("***"));
}

}  // namespace
