// The intermediate program as text: the exact elements, attributes and
// positions of a translation, and the one-line form a script saves.
#include <gtest/gtest.h>

#include "tests/script/translator/zq_translate_util.h"

namespace {

// The saved form of a document loaded from Lines joined by line feeds, with
// an empty "types" appended to its root, as a translation ends.
QByteArray SavedFromLines(const QList<QByteArray>& lines) {
  TMemoryStream text(lines.join('\n'));
  TzqXMLDocument doc;
  doc.LoadFromStream(text);
  doc.Root()->Add()->SetName("types");
  TMemoryStream out;
  doc.SaveToStream(out);
  return out.Data();
}

struct Golden {
  const char* Source;  // PascalScript
  QList<QByteArray> Lines;
};

void PrintTo(const Golden& g, std::ostream* os) { *os << g.Source; }

const Golden Goldens[] = {
    {"var x: Integer; begin x := 1 + 2 end.",
     {
         R"(<?xml version="1.0"?>)",
         R"(<program>)",
         R"(<var pos="1:5">)",
         R"(<ident text="x" pos="1:6"/>)",
         R"(<type text="Integer" pos="1:15"/>)",
         R"(</var>)",
         R"(<compoundstmt pos="1:17">)",
         R"(<assignstmt pos="1:23">)",
         R"(<dsgn pos="1:23">)",
         R"(<node text="x" pos="1:24"/>)",
         R"(</dsgn>)",
         R"(<expr pos="1:28" pos1="1:33">)",
         R"(<number text="1" pos="1:29"/>)",
         R"(<op text="+" pos="1:31"/>)",
         R"(<number text="2" pos="1:33"/>)",
         R"(</expr>)",
         R"(</assignstmt>)",
         R"(</compoundstmt>)",
         R"(</program>)",
     }},
    // A wrapper's pos is its first token after blanks and line ends; pos1 ends
    // the expression before the blanks that follow; a marker's pos is behind
    // its token, here on the next line.
    {"begin\n  x :=\n   'a'   ;\nend.",
     {
         R"(<?xml version="1.0"?>)",
         R"(<program>)",
         R"(<compoundstmt pos="1:1">)",
         R"(<assignstmt pos="2:3">)",
         R"(<dsgn pos="2:3">)",
         R"(<node text="x" pos="2:4"/>)",
         R"(</dsgn>)",
         R"(<expr pos="3:4" pos1="3:7">)",
         R"(<string text="'a'" pos="3:7"/>)",
         R"(</expr>)",
         R"(</assignstmt>)",
         R"(</compoundstmt>)",
         R"(</program>)",
     }},
    // The report value <...> is a call of Get, every part at the position after
    // the bracketed text; texts are escaped.
    {"begin x := <a&b> end.",
     {
         R"(<?xml version="1.0"?>)",
         R"(<program>)",
         R"(<compoundstmt pos="1:1">)",
         R"(<assignstmt pos="1:7">)",
         R"(<dsgn pos="1:7">)",
         R"(<node text="x" pos="1:8"/>)",
         R"(</dsgn>)",
         R"(<expr pos="1:12" pos1="1:17">)",
         R"(<dsgn pos="1:16">)",
         R"(<node text="Get" pos="1:16"/>)",
         R"(<expr pos="1:16">)",
         R"(<string text="'a&#38;b'" pos="1:16"/>)",
         R"(</expr>)",
         R"(</dsgn>)",
         R"(</expr>)",
         R"(</assignstmt>)",
         R"(</compoundstmt>)",
         R"(</program>)",
     }},
};

class TranslateGolden : public testing::TestWithParam<Golden> {};

TEST_P(TranslateGolden, SavedText) {
  const Translation t = Translate("PascalScript", GetParam().Source);
  ASSERT_TRUE(t.Ok) << t.Message.toStdString();
  EXPECT_EQ(t.Saved, SavedFromLines(GetParam().Lines));
}

INSTANTIATE_TEST_SUITE_P(PascalScript, TranslateGolden, testing::ValuesIn(Goldens));

// The grammar's types close the program; the saved form is one line that
// loads back as it was.
TEST(TranslateSaved, OneLineWithTheTypes) {
  const Translation t = Translate("C++Script", "int a = 1;\n{\n  a++;\n}\n");
  ASSERT_TRUE(t.Ok) << t.Message.toStdString();
  EXPECT_FALSE(t.Saved.contains('\n'));
  EXPECT_FALSE(t.Saved.contains('\r'));
  EXPECT_TRUE(t.Saved.startsWith("<?xml version=\"1.0\"?><program><var pos=\"1:1\">"));
  EXPECT_TRUE(
      t.Saved.endsWith("<types><int type=\"integer\"/><long type=\"integer\"/><void type=\"integer\"/>"
                       "<bool type=\"boolean\"/><float type=\"extended\"/></types></program>"));
  TMemoryStream in(t.Saved);
  TzqXMLDocument doc;
  doc.LoadFromStream(in);
  TMemoryStream again;
  doc.SaveToStream(again);
  EXPECT_EQ(again.Data(), t.Saved);
}

using ScriptPtr = Owned<TzqScript>;

ScriptPtr ScriptOf(const char* language, const QString& text) {
  ScriptPtr script(kbo::Create<TzqScript>(nullptr));
  script->SetSyntaxType(QLatin1String(language));
  script->Lines()->SetText(text);
  return script;
}

TEST(SaveIntermediateProgram, WritesWhatTheTranslationMade) {
  ScriptPtr script = ScriptOf("JScript", "var x = 1;\nx++;");
  script->ErrorPos = "9:9";
  script->ErrorUnit = "old";
  TMemoryStream out;
  EXPECT_TRUE(script->SaveIntermediateProgram(out));
  EXPECT_EQ(script->ErrorMsg, "");
  EXPECT_EQ(script->ErrorPos, "");
  EXPECT_EQ(script->ErrorUnit, "");
  EXPECT_EQ(ProgramShape(out.Data()),
            "compoundstmt(var(ident=x init(expr(number=1))) callstmt(dsgn(node=x) modificator=+))");
}

TEST(SaveIntermediateProgram, WritesNothingOnASyntaxError) {
  ScriptPtr script = ScriptOf("PascalScript", "begin\nx := ;\nend.");
  script->ErrorUnit = "old";
  TMemoryStream out;
  EXPECT_FALSE(script->SaveIntermediateProgram(out));
  EXPECT_EQ(script->ErrorMsg, "Expression expected");
  EXPECT_EQ(script->ErrorPos, "2:6");
  EXPECT_EQ(script->ErrorUnit, "");
  EXPECT_EQ(out.Size(), 0);
}

TEST(SaveIntermediateProgram, UnknownLanguageRaises) {
  ScriptPtr script = ScriptOf("Cobol", "x");
  TMemoryStream out;
  try {
    script->SaveIntermediateProgram(out);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Language 'Cobol' not found");
  }
  EXPECT_EQ(script->ErrorMsg, "");
}

}  // namespace
