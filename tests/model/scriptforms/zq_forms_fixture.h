// Scripts with every library module the model starts (the forms library
// among them), a Print that records, and a dialog service that answers.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/script/zq_test_util.h"

class ZqFormsLib : public ::testing::Test {
 protected:
  void SetUp() override {
    S.reset(kbo::Create<TzqScript>(nullptr));
    S->AddRTTI();
    S->AddMethod(QStringLiteral("procedure Print(Value: Variant)"),
                 [this](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* caller) {
                   Printed << caller->ParamValue(0).AsString();
                   return Variant(0);
                 });
  }
  void TearDown() override {
    Program.reset();
    S.reset();
  }

  // Compiles and runs a PascalScript program below S; what it printed.
  QStringList Pascal(const QString& text) {
    Printed.clear();
    Program.reset(kbo::Create<TzqScript>(nullptr));
    Program->SetParent(S.get());
    Program->SetSyntaxType(QStringLiteral("PascalScript"));
    Program->Lines()->SetText(text);
    EXPECT_TRUE(Program->Compile()) << Program->ErrorMsg.toStdString() << " at "
                                    << Program->ErrorPos.toStdString();
    Program->Execute();
    return Printed;
  }

  TestDialogService Dialogs;
  Owned<TzqScript> S;
  Owned<TzqScript> Program;
  QStringList Printed;
};
