// A script with what compiled test programs use: the basic types, the
// helpers of strings and arrays, a Print procedure that records what it
// gets, and a small host class.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_imodules.h"
#include "script/core/zq_iobjects.h"
#include "tests/script/zq_test_util.h"

// A host object with a counter, a text and an Add method.
class TBuildThing : public TComponent {
  KBO_CLASS(TBuildThing, TComponent)
 public:
  using TComponent::TComponent;
  int Total = 0;
};

// Another class, with a member of another name.
class TBuildOther : public TComponent {
  KBO_CLASS(TBuildOther, TComponent)
 public:
  using TComponent::TComponent;
};

// What Print received, as text.
inline QStringList& Printed() {
  static QStringList printed;
  return printed;
}

// The registrations, made as a library module so that they survive Clear.
class TBuildTestModule : public TzqRTTIModule {
 public:
  explicit TBuildTestModule(TzqScript* s) : TzqRTTIModule(s) {
    const std::pair<const char*, TzqVarType> types[] = {
        {"Integer", fvtInt},     {"Boolean", fvtBool},           {"String", fvtString},
        {"Char", fvtChar},       {"Extended", fvtFloat},         {"Double", fvtFloat},
        {"Variant", fvtVariant}, {"Constructor", fvtConstructor}};
    for (const auto& [name, typ] : types) s->AddType(QLatin1String(name), typ);
    s->AddItem(QStringLiteral("__StringHelper"), kbo::Create<TzqStringHelper>());
    s->AddItem(QStringLiteral("__ArrayHelper"),
               kbo::Create<TzqArrayHelper>(QStringLiteral("__ArrayHelper"), -1, fvtVariant, QString()));
    s->AddMethod(QStringLiteral("procedure Print(v: Variant)"),
                 [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* caller) {
                   const Variant v = caller->ParamValue(0);
                   Printed() << (VarIsNull(v) ? QStringLiteral("Null") : v.AsString());
                   return Null();
                 });
    s->AddMethod(QStringLiteral("function Pair(a: Integer; b: Integer = 20; c: Integer = 300): Integer"),
                 [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* caller) {
                   return caller->ParamValue(0) + caller->ParamValue(1) + caller->ParamValue(2);
                 });
    TzqClassVariable* thing = s->AddClass(TBuildThing::StaticClassInfo(), QStringLiteral("TComponent"));
    thing->AddMethod(QStringLiteral("function Add(x: Integer): Integer"),
                     [](TObject* obj, const kbo::ClassInfo*, const QString&, TzqMethodHelper* caller) {
                       auto* t = static_cast<TBuildThing*>(obj);
                       t->Total += caller->ParamValue(0).AsInteger();
                       return Variant(t->Total);
                     });
    TzqClassVariable* other = s->AddClass(TBuildOther::StaticClassInfo(), QStringLiteral("TComponent"));
    other->AddMethod(QStringLiteral("function Shout(x: String): String"),
                     [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* caller) {
                       return Variant(caller->ParamValue(0).AsString().toUpper());
                     });
  }
};

class ZqBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    zqRegisterRTTIModule(zmrSystem, zqMakeModule<TBuildTestModule>);
    Fresh();
  }
  void TearDown() override {
    S.reset();
    zqUnregisterRTTIModule(zqMakeModule<TBuildTestModule>);
  }
  // A new script with the registrations, and nothing printed.
  void Fresh() {
    S.reset(kbo::Create<TzqScript>(nullptr));
    S->AddRTTI();
    Printed().clear();
  }

  bool Compile(const char* language, const QString& text) {
    S->SetSyntaxType(QLatin1String(language));
    S->Lines()->SetText(text);
    return S->Compile();
  }
  // Compiles and runs; a compile error fails the test with its message.
  void Run(const char* language, const QString& text) {
    ASSERT_TRUE(Compile(language, text))
        << language << ": " << S->ErrorMsg.toStdString() << " at " << S->ErrorPos.toStdString();
    S->Execute();
  }

  Owned<TzqScript> S;
};
