// The built-in languages in the registry: registered at start-up, in order,
// beside grammars registered later under hidden "@" names.
#include <gtest/gtest.h>

#include "platform/kernel/kboStringList.h"
#include "script/grammar/zq_grammar.h"
#include "script/lexer/zq_iparser.h"
#include "script/tools/zq_itools.h"

namespace {

TEST(BuiltInLanguages, ListedInRegistrationOrder) {
  zqRegisterLanguage(QStringLiteral("@Hidden"), "<?xml version=\"1.0\"?><language><program/></language>");
  TStringList list;
  zqGetLanguageList(list);
  // "@Hidden" was registered just before the list was taken, so its absence here shows that the
  // "@" prefix keeps a grammar out of the list.
  EXPECT_EQ(list.ToQStringList(), QStringList({"PascalScript", "C++Script", "BasicScript", "JScript"}));
}

TEST(BuiltInLanguages, HiddenGrammarLoadsThoughNotListed) {
  zqRegisterLanguage(QStringLiteral("@Hidden"),
                     "<?xml version=\"1.0\"?><language><parser><skipeol text=\"0\"/>"
                     "</parser><program/></language>");
  TzqGrammar grammar;
  TzqParser lexer;
  // Registered as "@Hidden" and asked for as "@hidden", so the lookup of a grammar by name has to
  // ignore case for this to load.
  grammar.LoadGrammar(QStringLiteral("@hidden"), lexer, false);
  EXPECT_FALSE(lexer.SkipEOL);
  EXPECT_NE(grammar.FindRule("program"), nullptr);
}

TEST(BuiltInLanguages, FoundUnderAnyCase) {
  // Equality alone would also hold if both lookups came back with the same empty text, so the next
  // check looks for content.
  EXPECT_EQ(zqGetLanguage(QStringLiteral("c++script")), zqGetLanguage(QStringLiteral("C++Script")));
  EXPECT_TRUE(zqGetLanguage(QStringLiteral("JSCRIPT")).contains("<language text=\"JScript\">"));
}

}  // namespace
