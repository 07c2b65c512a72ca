// Programs in each language calling functions of every group, var
// arguments and declared defaults among them.
#include "tests/script/sysfuncs/zq_sysfuncs_fixture.h"

namespace {

struct Program {
  const char* Language;
  const char* Source;
};

// What every program shows: a conversion, a format, a date decoded into var
// arguments, texts edited in place, mathematics, Inc and Dec with and
// without their defaults, and an error caught with its message. BasicScript
// and JScript have "delete" as a word of their own and call DeleteStr.
const QStringList Expected = {"13", "AB|2|-2", "2024-1-7 1", "aXYdef|aXYdef|aXYdef", "7.5", "boom"};

TEST_F(ZqSysFunctions, EachLanguageCallsTheLibrary) {
  const Program programs[] = {
      {"PascalScript",
       "var i: Integer; y, m, d: Word; s: String;\n"
       "begin\n"
       "  i := 5; Inc(i); Inc(i, 10); Dec(i, 3);\n"
       "  ShowMessage(IntToStr(i));\n"
       "  ShowMessage(Format('%s|%d|%d', [Uppercase('ab'), Round(2.5), Trunc(-2.7)]));\n"
       "  DecodeDate(EncodeDate(2024, 1, 7), y, m, d);\n"
       "  ShowMessage(Format('%d-%d-%d %d', [y, m, d, DayOfWeek(EncodeDate(y, m, d))]));\n"
       "  s := 'abcdef'; Delete(s, 2, 2); Insert('XY', s, 2); Insert('?', s, 0); Delete(s, 3, 0);\n"
       "  ShowMessage(s + '|' + Copy(s, 1, 100) + '|' + s);\n"
       "  ShowMessage(FloatToStr(Abs(-7.5)));\n"
       "  try\n    RaiseException('boom');\n  except\n    ShowMessage(ExceptionMessage);\n  end;\n"
       "end."},
      {"C++Script",
       "int i; Word y, m, d; String s;\n"
       "{\n"
       "  i = 5; Inc(i); Inc(i, 10); Dec(i, 3);\n"
       "  ShowMessage(IntToStr(i));\n"
       "  ShowMessage(Format(\"%s|%d|%d\", [Uppercase(\"ab\"), Round(2.5), Trunc(-2.7)]));\n"
       "  DecodeDate(EncodeDate(2024, 1, 7), y, m, d);\n"
       "  ShowMessage(Format(\"%d-%d-%d %d\", [y, m, d, DayOfWeek(EncodeDate(y, m, d))]));\n"
       "  s = \"abcdef\"; Delete(s, 2, 2); Insert(\"XY\", s, 2); Insert(\"?\", s, 0); Delete(s, 3, 0);\n"
       "  ShowMessage(s + \"|\" + Copy(s, 1, 100) + \"|\" + s);\n"
       "  ShowMessage(FloatToStr(Abs(-7.5)));\n"
       "  try { RaiseException(\"boom\"); } except { ShowMessage(ExceptionMessage); }\n"
       "}"},
      {"BasicScript",
       "dim i, y, m, d, s\n"
       "i = 5\nInc(i)\nInc(i, 10)\nDec(i, 3)\n"
       "ShowMessage(IntToStr(i))\n"
       "ShowMessage(Format(\"%s|%d|%d\", [Uppercase(\"ab\"), Round(2.5), Trunc(-2.7)]))\n"
       "DecodeDate(EncodeDate(2024, 1, 7), y, m, d)\n"
       "ShowMessage(Format(\"%d-%d-%d %d\", [y, m, d, DayOfWeek(EncodeDate(y, m, d))]))\n"
       "s = \"abcdef\"\nDeleteStr(s, 2, 2)\nInsert(\"XY\", s, 2)\nInsert(\"?\", s, 0)\nDeleteStr(s, 3, 0)\n"
       "ShowMessage(s + \"|\" + Copy(s, 1, 100) + \"|\" + s)\n"
       "ShowMessage(FloatToStr(Abs(-7.5)))\n"
       "try\n  RaiseException(\"boom\")\ncatch\n  ShowMessage(ExceptionMessage)\nend try\n"},
      {"JScript",
       "var i = 5, y, m, d, s;\n"
       "Inc(i); Inc(i, 10); Dec(i, 3);\n"
       "ShowMessage(IntToStr(i));\n"
       "ShowMessage(Format(\"%s|%d|%d\", [Uppercase(\"ab\"), Round(2.5), Trunc(-2.7)]));\n"
       "DecodeDate(EncodeDate(2024, 1, 7), y, m, d);\n"
       "ShowMessage(Format(\"%d-%d-%d %d\", [y, m, d, DayOfWeek(EncodeDate(y, m, d))]));\n"
       "s = \"abcdef\"; DeleteStr(s, 2, 2); Insert(\"XY\", s, 2); Insert(\"?\", s, 0); DeleteStr(s, 3, 0);\n"
       "ShowMessage(s + \"|\" + Copy(s, 1, 100) + \"|\" + s);\n"
       "ShowMessage(FloatToStr(Abs(-7.5)));\n"
       "try { RaiseException(\"boom\"); } except { ShowMessage(ExceptionMessage); }\n"},
  };
  for (const Program& p : programs) {
    EXPECT_EQ(Run(p.Language, QString::fromUtf8(p.Source)), Expected) << p.Language;
  }
}

// Insert at the length + 1 appends; Delete and Insert outside the text
// change nothing.
TEST_F(ZqSysFunctions, InsertAndDeleteFollowTheirBounds) {
  EXPECT_EQ(Run("PascalScript",
                "var s: String;\nbegin\n"
                "  s := 'abc'; Insert('!', s, Length(s) + 1); ShowMessage(s);\n"
                "  s := 'abc'; Insert('!', s, 5); ShowMessage(s);\n"
                "  s := 'abc'; Delete(s, 0, 1); Delete(s, 5, 1); ShowMessage(s);\n"
                "  s := 'abcdef'; Delete(s, 3, -1); ShowMessage(s);\n"
                "  s := 'aébc'; DeleteStr(s, 2, 2); ShowMessage(s);\n"
                "end."),
            QStringList({"abc!", "abc", "abc", "ab", "ac"}));
}

}  // namespace
