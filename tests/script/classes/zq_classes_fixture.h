// Scripts with the classes library and what test programs need besides:
// the basic types and a Print procedure that records what it gets.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_imodules.h"
#include "tests/script/zq_test_util.h"

// What Print received, as text.
inline QStringList& ClassesPrinted() {
  static QStringList printed;
  return printed;
}

class TClassesTestModule : public TzqRTTIModule {
 public:
  explicit TClassesTestModule(TzqScript* s) : TzqRTTIModule(s) {
    const std::pair<const char*, TzqVarType> types[] = {{"Integer", fvtInt},
                                                        {"Longint", fvtInt},
                                                        {"Word", fvtInt},
                                                        {"Boolean", fvtBool},
                                                        {"String", fvtString},
                                                        {"Variant", fvtVariant},
                                                        {"Constructor", fvtConstructor}};
    for (const auto& [name, typ] : types) s->AddType(QLatin1String(name), typ);
    s->AddConst(QStringLiteral("True"), QStringLiteral("Boolean"), true);
    s->AddConst(QStringLiteral("False"), QStringLiteral("Boolean"), false);
    s->AddConst(QStringLiteral("nil"), QStringLiteral("Variant"), 0);
    s->AddMethod(QStringLiteral("procedure Print(v: Variant)"),
                 [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* caller) {
                   ClassesPrinted() << caller->ParamValue(0).AsString();
                   return Variant(0);
                 });
  }
};

class ZqClassesLib : public ::testing::Test {
 protected:
  void SetUp() override {
    zqRegisterRTTIModule(zmrSystem, zqMakeModule<TClassesTestModule>);
    S.reset(kbo::Create<TzqScript>(nullptr));
    S->AddRTTI();
    ClassesPrinted().clear();
  }
  void TearDown() override {
    Program.reset();
    S.reset();
    zqUnregisterRTTIModule(zqMakeModule<TClassesTestModule>);
  }

  // Compiles and runs in a script of its own below S, which holds the
  // modules and the host's objects; a compile error fails the test with its
  // message.
  void Run(const char* language, const QString& text) {
    Program.reset(kbo::Create<TzqScript>(nullptr));
    Program->SetParent(S.get());
    Program->SetSyntaxType(QLatin1String(language));
    Program->Lines()->SetText(text);
    ASSERT_TRUE(Program->Compile()) << language << ": " << Program->ErrorMsg.toStdString() << " at "
                                    << Program->ErrorPos.toStdString();
    Program->Execute();
  }
  // A PascalScript program; what it printed.
  QStringList Pascal(const QString& text) {
    ClassesPrinted().clear();
    Run("PascalScript", text);
    return ClassesPrinted();
  }

  Owned<TzqScript> S;
  Owned<TzqScript> Program;
};
