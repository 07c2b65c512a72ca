// A script with the library modules and nothing else, a dialog service that
// records what ShowMessage shows, and helpers to evaluate and run.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/script/zq_test_util.h"

class ZqSysFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    S.reset(kbo::Create<TzqScript>(nullptr));
    S->AddRTTI();
    AddHostItems();
  }

  // What the host adds to the script, again after each Clear: here values
  // whose static type any parameter accepts.
  virtual void AddHostItems() {
    S->AddVariable(QStringLiteral("vText"), QStringLiteral("Variant"), QStringLiteral("16"));
    S->AddVariable(QStringLiteral("vWord"), QStringLiteral("Variant"), QStringLiteral("maybe"));
    S->AddVariable(QStringLiteral("vZero"), QStringLiteral("Variant"), 0);
    S->AddVariable(QStringLiteral("vNow"), QStringLiteral("Variant"), Variant::FromDate(Now()));
  }

  // The value of a PascalScript expression; a compile error fails the test.
  Variant Eval(const QString& expression) {
    QString error;
    const Variant v = S->Evaluate(expression, error);
    EXPECT_TRUE(error.isEmpty()) << expression.toStdString() << ": " << error.toStdString();
    return v;
  }

  // Compiles and runs a program in place of the last one; what it showed
  // with ShowMessage.
  QStringList Run(const char* language, const QString& text) {
    S->Clear();
    AddHostItems();
    S->SetSyntaxType(QLatin1String(language));
    S->Lines()->SetText(text);
    Dialogs.Messages.clear();
    EXPECT_TRUE(S->Compile()) << language << ": " << S->ErrorMsg.toStdString() << " at "
                              << S->ErrorPos.toStdString();
    if (S->ErrorMsg.isEmpty()) S->Execute();
    QStringList shown;
    for (const auto& m : Dialogs.Messages) shown << m.Text;
    return shown;
  }

  TestDialogService Dialogs;
  Owned<TzqScript> S;
};
