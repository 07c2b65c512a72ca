/*
 * Checks the items that hold a script's values: how a write converts to the declared type, which
 * items refuse or skip that, and how a host hook can replace what a read returns. SetValue
 * converts first and stores afterwards, so a failed write changes nothing. Reads go through
 * GetValue, which offers the stored value to the hook and falls back on it when the hook answers
 * null. Single items are built directly where no script is needed; names and types are resolved
 * through a TzqScript where they matter.
 */
#include <gtest/gtest.h>

#include "platform/values/kboSysUtils.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/script/zq_test_util.h"

namespace {

// The conversion tests leave the type name empty because SetValue goes by the type code; only the
// FullTypeName test passes one.
Owned<TzqVariable> NewVariable(TzqVarType typ, const char* typeName = "") {
  return Owned<TzqVariable>(kbo::Create<TzqVariable>(QStringLiteral("v"), typ, QLatin1String(typeName)));
}

TEST(ZqVariable, SetValueConvertsByType) {
  // Not every type converts: 2.5 becomes 2 in an fvtInt variable, but 1.5 stays 1.5 in an fvtInt64
  // one, and fvtChar keeps the number 7. A date written to fvtFloat stays a date.
  const struct {
    TzqVarType typ;
    Variant in;
    Variant stored;
  } cases[] = {
      {fvtInt, 2.5, 2},  // half to even
      {fvtInt, 3.5, 4},
      {fvtInt, QStringLiteral("12"), 12},
      {fvtBool, 1, true},
      {fvtBool, QStringLiteral("false"), false},
      {fvtFloat, 2, 2.0},
      {fvtFloat, Variant::FromDate(45000.5), Variant::FromDate(45000.5)},
      {fvtString, 12, QStringLiteral("12")},
      {fvtInt64, 1.5, 1.5},
      {fvtChar, 7, 7},
      {fvtVariant, QStringLiteral("x"), QStringLiteral("x")},
  };
  for (const auto& c : cases) {
    Owned<TzqVariable> v = NewVariable(c.typ);
    v->SetValue(c.in);
    EXPECT_TRUE(v->Value.SameAs(c.stored)) << int(c.typ) << " " << VarToStr(c.in).toStdString();
  }
}

TEST(ZqVariable, AFailedConversionKeepsTheOldValue) {
  Owned<TzqVariable> v = NewVariable(fvtInt);
  v->SetValue(5);
  // Two to the power of 40 is 1099511627776, beyond a 32-bit integer, so it is an error instead of
  // being cut off.
  EXPECT_THROW(v->SetValue(double(int64_t(1) << 40)), EVariantError);
  EXPECT_THROW(v->SetValue(QStringLiteral("abc")), EVariantError);
  EXPECT_TRUE(v->Value.SameAs(Variant(5)));
}

TEST(ZqVariable, ConstantsIgnoreWritesStringVariablesDoNot) {
  Owned<TzqScript> s(kbo::Create<TzqScript>(nullptr));
  // The type has to be known before the constant: AddConst takes fvtInt from it, and thus turns
  // 2.5 into 2.
  s->AddType(QStringLiteral("Integer"), fvtInt);
  s->AddConst(QStringLiteral("Max"), QStringLiteral("Integer"), 2.5);
  TzqCustomVariable* max = s->Find(QStringLiteral("max"));
  EXPECT_EQ(max->Typ, fvtInt);
  EXPECT_TRUE(max->GetValue().SameAs(Variant(2)));
  // The write is dropped silently, without an exception.
  max->SetValue(9);
  EXPECT_TRUE(max->GetValue().SameAs(Variant(2)));

  // A string variable keeps its text in Str and takes the write even with IsReadOnly set.
  Owned<TzqStringVariable> str(kbo::Create<TzqStringVariable>(QStringLiteral("s"), fvtString, QString()));
  str->IsReadOnly = true;
  str->SetValue(1.5);
  EXPECT_EQ(str->Str, "1.5");
  EXPECT_EQ(str->GetValue().AsString(), "1.5");

  // A parameter stores what the caller passes as it is, here a string under an fvtInt type.
  Owned<TzqParamItem> param(kbo::Create<TzqParamItem>(QStringLiteral("p"), fvtInt, QString(), false, false));
  param->SetValue(QStringLiteral("unconverted"));
  EXPECT_TRUE(param->GetValue().IsString());
}

TEST(ZqVariable, TheHostHookAnswersEveryReadNullMeaningTheStoredValue) {
  Owned<TzqScript> s(kbo::Create<TzqScript>(nullptr));
  QString asked;
  s->OnGetVarValue = [&asked](const QString& name, TzqVarType, const Variant& old) {
    asked = name;
    return name == "Live" ? Variant(old.AsInteger() * 10) : Null();
  };
  s->AddVariable(QStringLiteral("Live"), QStringLiteral("Variant"), 4);
  s->AddVariable(QStringLiteral("Stored"), QStringLiteral("Variant"), 3);
  EXPECT_EQ(s->Variables(QStringLiteral("live")).AsInteger(), 40);
  // The hook gets the name as it was declared, not as the reader spelled it.
  EXPECT_EQ(asked, "Live");
  EXPECT_EQ(s->Variables(QStringLiteral("stored")).AsInteger(), 3);
  s->SetVariables(QStringLiteral("live"), 5);  // writes store, the next read asks again
  EXPECT_EQ(s->Variables(QStringLiteral("live")).AsInteger(), 50);

  Owned<TzqStringVariable> str(kbo::Create<TzqStringVariable>(QStringLiteral("s"), fvtString, QString()));
  str->Str = "text";
  // Set on the item itself, since no script is involved; the old value it receives is Str.
  str->OnGetVarValue = [](const QString&, TzqVarType, const Variant& old) {
    return Variant(old.AsString() + "!");
  };
  EXPECT_EQ(str->GetValue().AsString(), "text!");
}

TEST(ZqVariable, FullTypeNames) {
  // Each variable gets the type name TMine, but only fvtClass and fvtEnum answer with it; the
  // others have fixed names.
  const std::pair<TzqVarType, const char*> cases[] = {
      {fvtInt, "Integer"},   {fvtBool, "Boolean"},        {fvtFloat, "Extended"}, {fvtChar, "Char"},
      {fvtString, "String"}, {fvtClass, "TMine"},         {fvtArray, "Array"},    {fvtVariant, "Variant"},
      {fvtEnum, "TMine"},    {fvtConstructor, "Variant"}, {fvtInt64, "Int64"},
  };
  for (const auto& [typ, name] : cases) EXPECT_EQ(NewVariable(typ, "TMine")->FullTypeName(), name);
}

TEST(ZqVariable, ParametersAndTypeDescriptions) {
  Owned<TzqCustomVariable> item(kbo::Create<TzqCustomVariable>(QStringLiteral("f"), fvtInt, QString()));
  item->Add(kbo::Create<TzqParamItem>(QStringLiteral("a"), fvtInt, QString(), false, false));
  item->Add(kbo::Create<TzqParamItem>(QStringLiteral("b"), fvtInt, QString(), false, true));
  // The optional parameter is not counted: three are added, two are required.
  item->Add(kbo::Create<TzqParamItem>(QStringLiteral("c"), fvtInt, QString(), true, false));
  EXPECT_EQ(item->RequiredParamCount(), 2);
  EXPECT_TRUE(item->Params(1)->IsVarParam);
  EXPECT_THROW(item->Params(3), EListError);
  EXPECT_EQ(item->UppercaseName, "F");

  // The name is cut to 64 characters, not bytes: this letter takes two bytes in UTF-8, so a cut by
  // bytes would keep fewer.
  const QString long70 = QString(70, u'\u00e4');
  EXPECT_EQ(TzqTypeDesc(fvtClass, long70).TypeName, QString(64, u'\u00e4'));
}

}  // namespace
