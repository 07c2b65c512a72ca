// A script with the basic types and a few variables, and expressions built
// from a line of items as the program builder adds them.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iprocedure.h"
#include "script/expr/zq_idesignator.h"
#include "script/expr/zq_iexpression.h"
#include "script/tools/zq_itools.h"
#include "tests/script/zq_test_util.h"

class ZqExprFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    S.reset(kbo::Create<TzqScript>(nullptr));
    const std::pair<const char*, TzqVarType> types[] = {
        {"Integer", fvtInt},    {"Boolean", fvtBool},    {"String", fvtString},
        {"Extended", fvtFloat}, {"Variant", fvtVariant}, {"Constructor", fvtConstructor},
        {"Int64", fvtInt64}};
    for (const auto& [name, typ] : types) S->AddType(QLatin1String(name), typ);
  }

  // A variable of the script (a string variable for String).
  TzqVariable* Var(TzqScript* script, const QString& name, const QString& typeName,
                   const Variant& value = Unassigned()) {
    const TzqVarType typ = zqStrToVarType(typeName, script);
    TzqVariable* v = typ == fvtString ? kbo::Create<TzqStringVariable>(name, typ, typeName)
                                      : kbo::Create<TzqVariable>(name, typ, typeName);
    v->SetValue(value);
    script->AddItem(name, v);
    return v;
  }
  TzqVariable* Var(const QString& name, const QString& typeName, const Variant& value = Unassigned()) {
    return Var(S.get(), name, typeName, value);
  }

  // A one-link designator of an item, finalized; a plain variable gets the
  // direct kind, as the builder gives it.
  static TzqDesignator* Designate(TzqScript* script, TzqCustomVariable* item) {
    TzqDesignator* d = kbo::As<TzqVariable>(item) ? kbo::Create<TzqVariableDesignator>(script)
                                                  : kbo::Create<TzqDesignator>(script);
    d->AddLink(item);
    d->Finalize();
    return d;
  }

  // Items separated by blanks: numbers, 'text', True and False are constants,
  // operator texts are operators, other words name items of Script.
  TzqExpression* Expr(const QString& line, TzqScript* script = nullptr) {
    static const QStringList operators = {">",   "<",   "<=",  ">=", "<>",  "=",       "+",   "strcat",
                                          "-",   "or",  "xor", "*",  "/",   "div",     "mod", "and",
                                          "shl", "shr", "(",   ")",  "not", "unminus", "in",  "is"};
    if (!script) script = S.get();
    Owned<TzqExpression> e(kbo::Create<TzqExpression>(script));
    e->SourcePos = QStringLiteral("1:1");
    int column = 1;
    for (const QString& item : line.split(u' ', Qt::SkipEmptyParts)) {
      e->SourcePos = QStringLiteral("1:%1").arg(column++);
      if (operators.contains(item.toLower()))
        e->AddOperator(item);
      else if (item == "True" || item == "False")
        e->AddConst(Variant(item == "True"));
      else if (item[0].isDigit() || item[0] == u'\'')
        e->AddConst(zqLiteralToVariant(item.toUtf8()));
      else if (TzqCustomVariable* found = script->Find(item))
        e->AddDesignator(Designate(script, found));
      else
        ADD_FAILURE() << "unknown item " << item.toStdString();
    }
    return e.release();
  }

  // Built and finalized; a misfit fails the test.
  Owned<TzqExpression> Ready(const QString& line, TzqScript* script = nullptr) {
    Owned<TzqExpression> e(Expr(line, script));
    const QString misfit = e->Finalize();
    EXPECT_TRUE(misfit.isEmpty()) << line.toStdString() << " misfit at " << misfit.toStdString();
    return e;
  }

  // A script function of S with Integer parameters, entered in its local
  // scope too; the body is the test's.
  TzqProcVariable* NewProc(const QString& name, const QStringList& params,
                           const QString& typeName = QStringLiteral("Integer")) {
    auto* proc = kbo::Create<TzqProcVariable>(name, zqStrToVarType(typeName, S.get()), typeName, S.get());
    for (const QString& p : params) {
      auto* param = kbo::Create<TzqParamItem>(p, fvtInt, QString(), false, false);
      proc->Add(param);
      proc->LocalScript()->AddItem(p, param);
    }
    S->AddItem(name, proc);
    return proc;
  }

  // A call of Ref with argument expressions built in Scope.
  TzqDesignator* Call(TzqCustomVariable* ref, const QStringList& args, TzqScript* scope) {
    Owned<TzqDesignator> d(kbo::Create<TzqDesignator>(scope));
    TzqDesignatorItem* link = d->AddLink(ref);
    for (const QString& a : args) {
      TzqExpression* e = Ready(a, scope).release();
      e->SourceText = a;
      link->Add(e);
    }
    d->Finalize();
    return d.release();
  }

  Owned<TzqScript> S;
};
