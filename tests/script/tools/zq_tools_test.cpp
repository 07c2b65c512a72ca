/*
 * Checks the helpers that turn script source into script objects: type names into type codes,
 * literals into values, declarations into items with parameters, and position texts into points,
 * along with type compatibility and the language registry. Tests that need types build a small
 * script with TypedScript and pass it as the scope in which names are looked up. The registry and
 * the locale are shared by the whole process, so the tests that change them set them again before
 * they end.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iconst.h"
#include "script/core/zq_iinterpreter.h"
#include "script/grammar/zq_languages.h"
#include "script/tools/zq_itools.h"
#include "tests/script/zq_test_util.h"

namespace {

// A script with the basic types, as the system library registers them.
Owned<TzqScript> TypedScript() {
  Owned<TzqScript> s(kbo::Create<TzqScript>(nullptr));
  const std::pair<const char*, TzqVarType> types[] = {
      {"Integer", fvtInt},     {"Boolean", fvtBool}, {"Extended", fvtFloat}, {"String", fvtString},
      {"Variant", fvtVariant}, {"Int64", fvtInt64},  {"Array", fvtArray}};
  for (const auto& [name, typ] : types) s->AddType(QLatin1String(name), typ);
  // Needed by the declaration test: the default in SaveChildren: Boolean = True is a name, and it
  // becomes a value because this constant can be found in the script.
  s->AddConst(QStringLiteral("True"), QStringLiteral("Boolean"), true);
  return s;
}

// The child registers no types of its own, so integer can only come from the parent, and it is
// found whatever its case. An unknown name and an empty one both answer fvtClass, the same code
// that a procedure without a result type has in the declaration test.
TEST(ZqTools, StrToVarTypeLooksUpTheScopes) {
  Owned<TzqScript> parent = TypedScript();
  Owned<TzqScript> child(kbo::Create<TzqScript>(nullptr));
  child->SetParent(parent.get());
  EXPECT_EQ(zqStrToVarType(QStringLiteral("integer"), child.get()), fvtInt);
  EXPECT_EQ(zqStrToVarType(QStringLiteral("TUnknown"), child.get()), fvtClass);
  EXPECT_EQ(zqStrToVarType(QString(), child.get()), fvtClass);
}

TEST(ZqTools, TypeCompatibilityReadsFromTheReceivingSide) {
  Owned<TzqScript> s = TypedScript();
  s->AddClass(TStrings::StaticClassInfo(), QStringLiteral("TPersistent"));
  s->AddClass(TStringList::StaticClassInfo(), QStringLiteral("TStrings"));
  // t1 receives and t2 is given. Int, Int64 and float fit each other and enums mix with Int, but
  // two enums need the same type name, compared without case. A class takes its descendants and
  // not the reverse: TStrings accepts TStringList because AddClass above named TStrings as the
  // ancestor.
  const struct {
    TzqTypeDesc t1, t2;
    bool fits;
  } cases[] = {
      {{fvtInt, ""}, {fvtFloat, ""}, true},
      {{fvtFloat, ""}, {fvtInt, ""}, true},
      {{fvtInt, ""}, {fvtEnum, "TAlign"}, true},
      {{fvtEnum, "TAlign"}, {fvtInt, ""}, true},
      {{fvtEnum, "TAlign"}, {fvtEnum, "talign"}, true},
      {{fvtEnum, "TAlign"}, {fvtEnum, "TOther"}, false},
      {{fvtInt64, ""}, {fvtInt64, ""}, true},
      {{fvtInt, ""}, {fvtInt64, ""}, true},
      {{fvtInt64, ""}, {fvtInt, ""}, true},
      {{fvtFloat, ""}, {fvtInt64, ""}, true},
      {{fvtInt64, ""}, {fvtString, ""}, false},
      {{fvtString, ""}, {fvtInt64, ""}, false},
      {{fvtConstructor, ""}, {fvtVariant, ""}, false},
      {{fvtBool, ""}, {fvtInt, ""}, false},
      {{fvtString, ""}, {fvtChar, ""}, true},
      {{fvtString, ""}, {fvtInt, ""}, false},
      {{fvtVariant, ""}, {fvtClass, "TStrings"}, true},
      {{fvtArray, ""}, {fvtVariant, ""}, true},
      {{fvtClass, "TStrings"}, {fvtClass, "TStringList"}, true},
      {{fvtClass, "TStringList"}, {fvtClass, "TStrings"}, false},
      {{fvtClass, "TStrings"}, {fvtClass, "TUnknown"}, false},
      {{fvtClass, "TStrings"}, {fvtVariant, ""}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zqTypesCompatible(c.t1, c.t2, s.get()), c.fits)
        << int(c.t1.Typ) << " " << c.t1.TypeName.toStdString() << " <- " << int(c.t2.Typ);

  TzqVariable i(QStringLiteral("i"), fvtInt, QString());
  TzqVariable f(QStringLiteral("f"), fvtFloat, QString());
  // Assignment is stricter than compatibility: the same pair passes zqTypesCompatible below, yet
  // neither Integer nor Int64 may be assigned a float, whose fraction would be lost. Int64 into
  // Integer is accepted.
  EXPECT_FALSE(zqAssignCompatible(&i, &f, s.get()));
  EXPECT_TRUE(zqAssignCompatible(&f, &i, s.get()));
  EXPECT_TRUE(zqTypesCompatible(i.TypeDesc(), f.TypeDesc(), s.get()));
  TzqVariable big(QStringLiteral("big"), fvtInt64, QString());
  EXPECT_FALSE(zqAssignCompatible(&big, &f, s.get()));
  EXPECT_TRUE(zqAssignCompatible(&f, &big, s.get()));
  EXPECT_TRUE(zqAssignCompatible(&i, &big, s.get()));
}

TEST(ZqTools, LiteralsToVariants) {
  // Literals use the point whatever the locale says.
  const char* const oldLocale = std::setlocale(LC_ALL, nullptr);
  // A copy, because the next setlocale call may overwrite the text the pointer leads to.
  const std::string saved = oldLocale ? oldLocale : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  // Qt keeps a default locale apart from the C one, so both are switched to one that writes a
  // decimal comma.
  QLocale::setDefault(QLocale(QLocale::German));
  // The value's size picks its type: 2147483647 is an int, one more an int64, and twenty nines,
  // past the int64 range, a float. A $ starts a hexadecimal number. Empty source gives Null,
  // whereas a pair of quotes gives an empty string.
  const struct {
    QByteArray text;
    Variant value;
  } cases[] = {
      {"2147483647", 2147483647},
      {"2147483648", Variant(int64_t(2147483648))},
      {"-2147483648", int(INT32_MIN)},
      {"$FF", 255},
      {"1.5", 1.5},
      {"1.5e3", 1500.0},
      {"99999999999999999999", 1e20},
      {"'abc'", QStringLiteral("abc")},
      {"''", QString()},
      {"'\xc3\xa4'", QStringLiteral("\u00e4")},
      {"", Null()},
  };
  for (const auto& c : cases) EXPECT_TRUE(zqLiteralToVariant(c.text).SameAs(c.value)) << c.text.constData();
  EXPECT_THROW(zqLiteralToVariant("x1"), EConvertError);
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_ALL, saved.c_str());
}

struct ParamExpect {
  const char* name;
  TzqVarType typ;
  bool optional;
  bool isVar;
  Variant def;
};

TEST(ZqTools, DeclarationsBecomeItemsWithParameters) {
  Owned<TzqScript> s = TypedScript();
  // A default belongs to the last name of its group only: in a, b: Integer = 5, b is optional and
  // a is not. Defaults may be signed or hexadecimal, $10 being 16, but a name the script does not
  // know, like Unknown, leaves the parameter required. Names without a type, A and B in NoType,
  // are dropped, and a declaration without its closing parenthesis still yields its parameter.
  const struct {
    const char* syntax;
    const char* name;
    TzqVarType typ;
    const char* typeName;
    bool macro;
    std::vector<ParamExpect> params;
  } cases[] = {
      {"function Format(Fmt: String; Args: array): String",
       "Format",
       fvtString,
       "String",
       false,
       {{"Fmt", fvtString, false, false, Null()}, {"Args", fvtArray, false, false, Null()}}},
      {"procedure SaveToStream(Stream: TStream; SaveChildren: Boolean = True)",
       "SaveToStream",
       fvtClass,
       "",
       false,
       {{"Stream", fvtClass, false, false, Null()}, {"SaveChildren", fvtBool, true, false, true}}},
      {"macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
       "IIF",
       fvtVariant,
       "Variant",
       true,
       {{"Expr", fvtBool, false, false, Null()},
        {"TrueValue", fvtVariant, false, false, Null()},
        {"FalseValue", fvtVariant, false, false, Null()}}},
      {"procedure Clear", "Clear", fvtClass, "", false, {}},
      {"function P(a, b: Integer = 5): Integer;",
       "P",
       fvtInt,
       "Integer",
       false,
       {{"a", fvtInt, false, false, Null()}, {"b", fvtInt, true, false, 5}}},
      {"procedure V(var X: Integer; const Y: String = 'd'; Z: Extended = -1.5)",
       "V",
       fvtClass,
       "",
       false,
       {{"X", fvtInt, false, true, Null()},
        {"Y", fvtString, true, false, QStringLiteral("d")},
        {"Z", fvtFloat, true, false, -1.5}}},
      {"function N(A: Integer = -1; B: Integer = $10; C: Variant = Unknown): Int64",
       "N",
       fvtInt64,
       "Int64",
       false,
       {{"A", fvtInt, true, false, -1},
        {"B", fvtInt, true, false, 16},
        {"C", fvtVariant, false, false, Null()}}},
      {"procedure NoType(A, B; C: Integer)",
       "NoType",
       fvtClass,
       "",
       false,
       {{"C", fvtInt, false, false, Null()}}},
      {"function Broken(A: Integer",
       "Broken",
       fvtInt,
       "Integer",
       false,
       {{"A", fvtInt, false, false, Null()}}},
  };
  for (const auto& c : cases) {
    Owned<TzqCustomVariable> item(zqParseDeclaration(QLatin1String(c.syntax), s.get()));
    SCOPED_TRACE(c.syntax);
    EXPECT_EQ(item->Name, c.name);
    EXPECT_EQ(item->Typ, c.typ);
    EXPECT_EQ(item->TypeName, c.typeName);
    EXPECT_EQ(item->IsMacro, c.macro);
    // ASSERT, because the loop below indexes the expected list by the item's own count.
    ASSERT_EQ(item->Count(), int(c.params.size()));
    for (int i = 0; i < item->Count(); ++i) {
      const TzqParamItem* p = item->Params(i);
      EXPECT_EQ(p->Name, c.params[size_t(i)].name);
      EXPECT_EQ(p->Typ, c.params[size_t(i)].typ);
      EXPECT_EQ(p->IsOptional, c.params[size_t(i)].optional);
      EXPECT_EQ(p->IsVarParam, c.params[size_t(i)].isVar);
      EXPECT_TRUE(p->DefaultValue.SameAs(c.params[size_t(i)].def)) << p->Name.toStdString();
    }
  }
}

TEST(ZqTools, LanguageRegistry) {
  // Start-up registered the built-in languages: this test wants the registry
  // to itself, and gives them back at its end.
  zqClearLanguages();
  zqRegisterLanguage(QStringLiteral("PascalScript"), "<pascal/>");
  // A name starting with @ can be fetched but stays out of the language list below.
  zqRegisterLanguage(QStringLiteral("@Hidden"), "<hidden/>");
  zqRegisterLanguage(QStringLiteral("JScript"), "<js/>");
  EXPECT_EQ(zqGetLanguage(QStringLiteral("pascalscript")), "<pascal/>");
  EXPECT_EQ(zqGetLanguage(QStringLiteral("@hidden")), "<hidden/>");
  // Names are matched without case, so this replaces the first entry, spelling included, and keeps
  // its place: the list below still opens with it, as PASCALSCRIPT.
  zqRegisterLanguage(QStringLiteral("PASCALSCRIPT"), "<new/>");
  EXPECT_EQ(zqGetLanguage(QStringLiteral("PascalScript")), "<new/>");
  TStringList list;
  // Shows that the list is emptied before it is filled.
  list.Add(QStringLiteral("stale"));
  zqGetLanguageList(list);
  EXPECT_EQ(list.ToQStringList(), (QStringList{"PASCALSCRIPT", "JScript"}));
  try {
    zqGetLanguage(QStringLiteral("Foo"));
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Language 'Foo' not found");
  }
  zqClearLanguages();
  EXPECT_THROW(zqGetLanguage(QStringLiteral("JScript")), Exception);
  zqRegisterBuiltInLanguages();
}

TEST(ZqTools, PositionTexts) {
  // The text is line:column while TPoint takes x first, so 12:7 becomes (7, 12). Empty text gives
  // (0, 0); the other texts need both numbers around the colon, or EConvertError is raised.
  EXPECT_EQ(zqPosToPoint(QStringLiteral("12:7")), TPoint(7, 12));
  EXPECT_EQ(zqPosToPoint(QString()), TPoint(0, 0));
  for (const char* bad : {"12", "a:1", "1:", ":"})
    EXPECT_THROW(zqPosToPoint(QLatin1String(bad)), EConvertError) << bad;
}

TEST(ZqMessages, BuiltInTextsUntilTheResourcesReplaceThem) {
  EXPECT_EQ(zqScriptMessages().SStringError, "Strings doesn't have properties or methods");
  EXPECT_EQ(zqScriptMessages().SLangNotFound, "Language '%s' not found");
  EXPECT_EQ(zqScriptMessages().SEventError, "Event handler must be a procedure");
}

}  // namespace
