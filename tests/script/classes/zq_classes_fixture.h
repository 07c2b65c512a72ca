// Scripts with the system and classes libraries, and the build tests' module
// for its Print, which records what it gets.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

#include "script/core/zq_iobjects.h"
#include "tests/script/builder/zq_build_fixture.h"

class ZqClassesLib : public ::testing::Test {
 protected:
  void SetUp() override {
    zqRegisterRTTIModule(zmrSystem, zqMakeModule<TBuildTestModule>);
    S.reset(kbo::Create<TzqScript>(nullptr));
    S->AddRTTI();
  }
  void TearDown() override {
    Program.reset();
    S.reset();
    Held.clear();
    zqUnregisterRTTIModule(zqMakeModule<TBuildTestModule>);
  }

  // Compiles and runs in a script of its own below S, which holds the
  // modules and the host's objects; a compile error fails the test with its
  // message.
  void Run(const char* language, const QString& text) {
    Printed().clear();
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
    Run("PascalScript", text);
    return Printed();
  }

  struct PrintCase {
    const char* Body;
    QStringList Printed;
  };
  // Each body put in for %1 of the PascalScript program Frame prints what
  // the case says.
  void ExpectPrinted(const char* frame, std::initializer_list<PrintCase> cases) {
    for (const PrintCase& c : cases)
      EXPECT_EQ(Pascal(QString::fromUtf8(frame).arg(QString::fromUtf8(c.Body))), c.Printed) << c.Body;
  }

  // A new object of the host under Name in S (the one named so before is
  // forgotten): programs that fail half-way leave nothing behind.
  template <class T, class... Args>
  T* Host(const QString& name, Args&&... args) {
    T* obj = kbo::Create<T>(std::forward<Args>(args)...);
    Held.emplace_back(obj);
    if (S->Find(name))
      S->SetVariables(name, zqObjectToVariant(obj));
    else
      S->AddObject(name, obj);
    return obj;
  }

  Owned<TzqScript> S;
  Owned<TzqScript> Program;
  std::vector<Owned<TObject>> Held;
};
