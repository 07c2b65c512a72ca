/*
 * Checks which syntax class the editor gives to single characters and how it caches those classes
 * line by line. A test builds a memo from lines and a language, calls UpdateAttrs with a
 * zero-based line index to fill the cache that far, then reads a mask with GetCharAttrs at a
 * one-based column and line. After a change of text or language the classes have to be filled
 * again before they are read.
 */
#include <gtest/gtest.h>

#include "tests/designtools/code/syntax_memo_fixture.h"

using namespace syntax_memo_test;

namespace {

// Each mask has one class bit, so a character in two classes is written with |, as in Keyword |
// Block.
constexpr TCharAttributes Text = CharAttrBit(caText), Keyword = CharAttrBit(caKeyword),
                          Comment = CharAttrBit(caComment), String = CharAttrBit(caString),
                          Number = CharAttrBit(caNumber), Block = CharAttrBit(caBlock);

struct ClassCase {
  const char* What;
  const char* Syntax;
  QStringList Lines;
  // One-based, unlike the index UpdateAttrs takes; a tab or a non-ASCII letter fills one column.
  int Column, Line;
  // The whole mask, compared for equality: 0 means no class at all, which differs from Text.
  TCharAttributes Expected;
};

class SyntaxMemoClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(SyntaxMemoClassTest, ClassOfCharacter) {
  const ClassCase& c = GetParam();
  auto memo = MakeMemo(c.Lines, QString::fromLatin1(c.Syntax));
  // Fills through the last line, so a block comment opened further up is followed down to the line
  // the case reads.
  memo->UpdateAttrs(memo->Model().LineCount() - 1);
  EXPECT_EQ(memo->GetCharAttrs(c.Column, c.Line), c.Expected) << c.What;
}

const QStringList Sql = {QStringLiteral("select a, 0x1F -- the rest"),
                         QStringLiteral("from t where n = \"x y\""), QStringLiteral("and m = 'x y'")};
const QStringList Pascal = {
    QStringLiteral("var x: Integer;"), QStringLiteral("{ a block"), QStringLiteral("  comment"),
    QStringLiteral("  over lines }"),  QStringLiteral("begin"),     QStringLiteral("  x := $1F + 12;"),
    QStringLiteral("  s := 'abc';"),   QStringLiteral("\tx := 1;"), QStringLiteral("  ä := 'ü'; // ö"),
};

// CaseName turns all but letters and digits into underscores, and GoogleTest wants unique names,
// so two descriptions must differ in more than punctuation.
INSTANTIATE_TEST_SUITE_P(
    Classes, SyntaxMemoClassTest,
    ::testing::Values(ClassCase{"SQL keyword", "SQL", Sql, 1, 1, Keyword},
                      ClassCase{"SQL named in any case", "sql", Sql, 6, 1, Keyword},
                      ClassCase{"SQL plain name", "SQL", Sql, 8, 1, Text},
                      ClassCase{"SQL hex number", "SQL", Sql, 11, 1, Number},
                      ClassCase{"SQL line comment start", "SQL", Sql, 16, 1, Comment},
                      ClassCase{"SQL line comment end", "SQL", Sql, 26, 1, Comment},
                      ClassCase{"SQL next line after comment", "SQL", Sql, 1, 2, Keyword},
                      ClassCase{"SQL double-quoted string", "SQL", Sql, 19, 2, String},
                      ClassCase{"SQL single quote is no string", "SQL", Sql, 10, 3, Text},
                      ClassCase{"Pascal keyword", "PascalScript", Pascal, 1, 1, Keyword},
                      ClassCase{"Pascal block comment line 2", "PascalScript", Pascal, 3, 2, Comment},
                      ClassCase{"Pascal block comment line 3", "PascalScript", Pascal, 4, 3, Comment},
                      ClassCase{"Pascal block comment end", "PascalScript", Pascal, 14, 4, Comment},
                      ClassCase{"Pascal after comment", "PascalScript", Pascal, 1, 5, Keyword},
                      ClassCase{"Pascal hex number", "PascalScript", Pascal, 8, 6, Number},
                      ClassCase{"Pascal decimal number", "PascalScript", Pascal, 14, 6, Number},
                      ClassCase{"Pascal string", "PascalScript", Pascal, 9, 7, String},
                      ClassCase{"tab keeps no class", "PascalScript", Pascal, 1, 8, 0},
                      ClassCase{"after a tab", "PascalScript", Pascal, 2, 8, Text},
                      // Columns count characters: the classes after non-ASCII ones stay in place.
                      ClassCase{"non-ASCII name", "PascalScript", Pascal, 3, 9, Text},
                      ClassCase{"string after non-ASCII", "PascalScript", Pascal, 8, 9, String},
                      ClassCase{"comment after non-ASCII", "PascalScript", Pascal, 14, 9, Comment},
                      ClassCase{"unknown language: no keywords", "Cobol", Pascal, 1, 5, Text},
                      ClassCase{"beyond the line", "PascalScript", Pascal, 40, 5, Text}),
    [](const auto& p) { return CaseName(p.param.What); });

TEST(SyntaxMemoHighlightTest, BlockCommentStaysAfterEditingInside) {
  auto memo = MakeMemo({QStringLiteral("x := 1;"), QStringLiteral("{ open"), QStringLiteral("  one"),
                        QStringLiteral("  two"), QStringLiteral("  close }"), QStringLiteral("y := 2;")},
                       QStringLiteral("PascalScript"));
  memo->UpdateAttrs(5);
  memo->SetPos(3, 4);
  memo->SetSelText(QStringLiteral("w"));
  // The edit dropped the classes from the line before it on.
  EXPECT_LT(memo->Attrs().CachedLines(), 4);
  // The kept lines can include the one with the opening brace, so the comment state at their end
  // has to carry over into the lines filled now.
  memo->UpdateAttrs(5);
  EXPECT_EQ(memo->GetCharAttrs(3, 3), Comment);
  EXPECT_EQ(memo->GetCharAttrs(3, 4), Comment);
  EXPECT_EQ(memo->GetCharAttrs(8, 5), Comment);
  EXPECT_EQ(memo->GetCharAttrs(1, 6), Text);
}

TEST(SyntaxMemoHighlightTest, ClassesFillLazilyAndDropFromTheLineBefore) {
  auto memo = MakeMemo({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                        QStringLiteral("e"), QStringLiteral("f")});
  // The argument is an index and CachedLines a count, so filling through index 1 gives two lines.
  memo->UpdateAttrs(1);
  EXPECT_EQ(memo->Attrs().CachedLines(), 2);
  memo->UpdateAttrs(5);
  EXPECT_EQ(memo->Attrs().CachedLines(), 6);
  memo->InvalidateAttrs(5);
  EXPECT_EQ(memo->Attrs().CachedLines(), 3);
  memo->InvalidateAttrs(2);
  EXPECT_EQ(memo->Attrs().CachedLines(), 0);
}

TEST(SyntaxMemoHighlightTest, SelectedCharactersAddTheBlockClass) {
  auto memo = MakeMemo({QStringLiteral("begin end")}, QStringLiteral("PascalScript"));
  memo->UpdateAttrs(0);
  // The end column is exclusive, so columns 3 to 7 are selected. The block bit shows without
  // another UpdateAttrs.
  memo->Model().SetSelection(QPoint(3, 1), QPoint(8, 1));
  EXPECT_EQ(memo->GetCharAttrs(2, 1), Keyword);
  EXPECT_EQ(memo->GetCharAttrs(3, 1), Keyword | Block);
  EXPECT_EQ(memo->GetCharAttrs(7, 1), Keyword | Block);
  EXPECT_EQ(memo->GetCharAttrs(8, 1), Keyword);
}

TEST(SyntaxMemoHighlightTest, ChangingTheLanguageRecomputes) {
  auto memo = MakeMemo({QStringLiteral("select begin")}, QStringLiteral("SQL"));
  memo->UpdateAttrs(0);
  EXPECT_EQ(memo->GetCharAttrs(1, 1), Keyword);
  memo->SetSyntax(QStringLiteral("PascalScript"));
  // Stale classes would fail here: select is no keyword now, and begin at column 8 has become one.
  memo->UpdateAttrs(0);
  EXPECT_EQ(memo->GetCharAttrs(1, 1), Text);
  EXPECT_EQ(memo->GetCharAttrs(8, 1), Keyword);
}

// Whatever the script holds, classifying it ends and gives every character a class.
TEST(SyntaxMemoHighlightTest, HostileTextIsClassifiedToTheEnd) {
  const QStringList lines = {QStringLiteral("{ never closed"), QStringLiteral("'open string"),
                             QString(QChar(0)) + QStringLiteral("x\x01\x02 (* $"),
                             QStringLiteral("0x $ 1e 1.. \"")};
  for (const char* syntax : {"PascalScript", "SQL", "C++Script", "BasicScript", "JScript"}) {
    auto memo = MakeMemo(lines, QString::fromLatin1(syntax));
    // A scanner that stopped advancing on the NUL or an unclosed quote would hang here; index 3 is
    // the last line, so 4 cached lines mean it got through.
    memo->UpdateAttrs(3);
    EXPECT_EQ(memo->Attrs().CachedLines(), 4) << syntax;
  }
}

}  // namespace
