// The functions of the system library, called from PascalScript.
#include "platform/values/kboSysUtils.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_imodules.h"
#include "script/sysfuncs/zq_isysfunctions.h"
#include "tests/exception_message.h"
#include "tests/script/sysfuncs/zq_sysfuncs_fixture.h"

namespace {

// One expression for Eval with the text it must give. Type is set where the text alone can't tell:
// Abs(-3) reads "3" as an integer would, yet must be a varDouble.
struct ValueCase {
  const char* Expression;
  const char* Text;  // the result's text form
  int Type = -1;     // its variant type code, when it matters
};

// The v-names come from the fixture. vText reads as 16 where a number is wanted, which is why its
// product with 100000 formats as 1,600,000 and its Sqrt is 4.
TEST_F(ZqSysFunctions, FunctionsGiveTheirValues) {
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Round and Trunc keep the low
  // 32 bits of a larger result, so 3000000000 less 4294967296 is -1294967296, and 4294967297 comes
  // out as 1. Chr keeps the low byte: 321 less 256 is 65, an A. A count of -1 makes Copy take the
  // rest, while a start of 0 gives nothing. Length of an array counts its first dimension, 1 to 4
  // being 4. Array type codes add 8192 to the element's: 8204 is 8192 plus 12 for varVariant.
  const ValueCase cases[] = {
      // conversion
      {"IntToStr(12)", "12", varString},
      {"IntToStr(9000000000)", "9000000000"},
      {"FloatToStr(1.5)", "1.5"},
      {"DateToStr(EncodeDate(2024, 1, 7))", "2024-01-07"},
      {"TimeToStr(EncodeTime(13, 5, 0, 0))", "13:05:00"},
      {"DateTimeToStr(EncodeDate(2024, 1, 7) + EncodeTime(13, 5, 0, 0))", "2024-01-07 13:05:00"},
      {"BoolToStr(True)", "-1"},
      {"BoolToStr(False)", "0"},
      {"VarToStr(Null)", ""},
      {"StrToInt(' 42')", "42", varInteger},
      {"StrToInt64('9000000000')", "9000000000", varInt64},
      {"StrToFloat('1.5') + 1", "2.5"},
      {"StrToDate(DateToStr(EncodeDate(2024, 1, 7))) = EncodeDate(2024, 1, 7)", "True"},
      {"StrToDate('2024-01-07')", "2024-01-07", varDate},
      {"FormatDateTime('hh:nn', StrToTime('13:05'))", "13:05"},
      {"StrToDateTime('2024-01-07 13:05:00') = EncodeDate(2024, 1, 7) + EncodeTime(13, 5, 0, 0)", "True"},
      {"StrToBool('FALSE')", "False", varBoolean},
      {"StrToBool('true')", "True"},
      {"StrToBool(vZero)", "False"},
      // format
      {"Format('%d-%s', [3, 'x'])", "3-x"},
      {"Format('%.2f|%5s|%x', [2.5, 'ab', 255])", "2.50|   ab|FF"},
      {"Format('%d', [Null])", "0"},
      {"FormatFloat('0.00', 2.5)", "2.50"},
      {"FormatFloat('#,##0', vText * 100000)", "1,600,000"},
      {"FormatDateTime('yyyy-mm-dd', EncodeDate(2024, 1, 7))", "2024-01-07"},
      {"FormatMaskText('(000) 000;0;_', '123456')", "(123) 456"},
      // dates
      {"EncodeDate(2024, 1, 7)", "2024-01-07", varDate},
      {"FormatDateTime('hh:nn:ss.zzz', EncodeTime(1, 2, 3, 4))", "01:02:03.004"},
      {"DayOfWeek(EncodeDate(2024, 1, 7))", "1"},
      {"DayOfWeek(EncodeDate(2024, 1, 13))", "7"},
      {"IsLeapYear(2000)", "True"},
      {"IsLeapYear(1900)", "False"},
      {"DaysInMonth(2000, 2)", "29"},
      {"DaysInMonth(1900, 2)", "28"},
      {"DaysInMonth(2024, 13)", "0"},
      {"DaysInMonth(2024, 0)", "0"},
      {"Date = Trunc(Now)", "True"},
      {"Time < 1", "True"},
      // strings
      {"Length('abc')", "3"},
      {"Length(123)", "3"},
      {"Length(VarArrayCreate([0, 2], varVariant))", "3"},
      {"Length(VarArrayCreate([1, 4, 0, 1], varInteger))", "4"},
      {"Copy('abcdef', 2, 3)", "bcd"},
      {"Copy('abcdef', 0, 3)", ""},
      {"Copy('abcdef', 5, 10)", "ef"},
      {"Copy('abcdef', 5, -1)", "ef"},
      {"Copy('abcdef', 7, 1)", ""},
      {"Pos('', 'xyz')", "0"},
      {"Pos('z', 'xyz')", "3"},
      {"Pos('q', 'xyz')", "0"},
      {"Uppercase('abc')", "ABC"},
      {"Lowercase('ABC')", "abc"},
      {"NameCase('jOHN  smith')", "John  Smith"},
      {"NameCase('ann\tlee')", "Ann\tlee"},
      {"Trim('  a b ')", "a b"},
      {"CompareText('abc', 'ABC')", "0"},
      {"CompareText('ab', 'ABC') < 0", "True"},
      {"CompareText('b', 'A') > 0", "True"},
      {"Chr(65)", "A"},
      {"Chr(321)", "A"},
      {"Ord('A')", "65"},
      {"Ord('')", "0"},
      // mathematics
      {"Round(2.5)", "2", varInteger},
      {"Round(3.5)", "4"},
      {"Round(-2.5)", "-2"},
      {"Round(-3.5)", "-4"},
      {"Round(3000000000.0)", "-1294967296"},
      {"Trunc(-2.7)", "-2"},
      {"Trunc(4294967297.9)", "1"},
      {"Int(2.7)", "2", varDouble},
      {"Frac(-2.5)", "-0.5"},
      {"Abs(-2.5)", "2.5"},
      {"Abs(-3)", "3", varDouble},
      {"Sqrt(16)", "4"},
      {"Sqrt(vText)", "4"},
      {"Sin(0)", "0"},
      {"Cos(0)", "1"},
      {"ArcTan(1) * 4 = Pi", "True"},
      {"Tan(0)", "0"},
      {"Exp(0)", "1"},
      {"Ln(Exp(2))", "2"},
      {"Pi", "3.14159265358979"},
      // other
      {"ValidInt('12')", "True"},
      {"ValidInt('12a')", "False"},
      {"ValidFloat('1.5')", "True"},
      {"ValidFloat('1,5')", "False"},
      {"ValidDate(vNow)", "True"},
      {"ValidDate('2024-02-30')", "False"},
      {"ValidDate(VarArrayCreate([0, 1], varVariant))", "False"},
      {"ExtractFilePath('/a/b\\c.txt')", "/a/b\\"},
      {"ExtractFilePath('c:\\d/e')", "c:\\d/"},
      {"ExtractFilePath('c.txt')", ""},
      {"VarType(VarArrayCreate([0, 2], varVariant))", "8204"},
      {"VarType(VarArrayCreate([0, 2], varInteger))", "8195"},
      {"VarType(1)", "3"},
      {"VarType('a')", "256"},
      {"VarType(Now)", "7"},
      {"VarType(Null)", "1"},
      {"(Random >= 0) and (Random < 1)", "True"},
      // constants
      {"varArray + varVariant", "8204"},
      {"varStrArg", "72"},
      {"varByRef", "16384"},
      {"nil", "0"},
  };
  for (const ValueCase& c : cases) {
    const QString expression = QString::fromUtf8(c.Expression);
    // Evaluated once, so that the text and the type below are read from the same value; an
    // expression with Random or Now could give another on a second call.
    const Variant v = Eval(expression);
    EXPECT_EQ(VarToStr(v), QString::fromUtf8(c.Text)) << c.Expression;
    // The default of -1 skips this check, so it has to stay negative: a 0 would be compared as a
    // type code.
    if (c.Type >= 0) {
      EXPECT_EQ(v.VType(), c.Type) << c.Expression;
    }
  }
}

// Positions and lengths count characters; Chr, Ord and SetLength bytes.
TEST_F(ZqSysFunctions, TextsCountCharactersExceptWhereBytesAreNamed) {
  // In UTF-8 é is the two bytes C3 A9: Length and Pos count it as one character, but Ord reads the
  // first byte, 195. Case changes reach letters outside ASCII, and so does the > of a mask. Trim
  // takes off more than blanks: a no-break space, an ellipsis and a left-to-right mark go as well.
  const ValueCase cases[] = {
      {"Length('é')", "1"},
      {"Copy('aéb', 2, 1)", "é"},
      {"Pos('b', 'aéb')", "3"},
      {"Ord('é')", "195"},
      {"Uppercase('äb')", "ÄB"},
      {"Lowercase('ÄB')", "äb"},
      {"NameCase('élan vital')", "Élan Vital"},
      {"Trim('\u00a0\t')", ""},
      {"Trim('\u2026x\u200e')", "x"},
      {"FormatMaskText('>L-L', 'éa')", "É-A"},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(VarToStr(Eval(QString::fromUtf8(c.Expression))), QString::fromUtf8(c.Text)) << c.Expression;
  }
  // A two-byte character is two bytes to SetLength: three bytes keep it and
  // add a blank, one byte cuts it.
  EXPECT_EQ(Run("PascalScript", QString::fromUtf8("var s: Variant;\nbegin\n  s := 'é';\n  SetLength(s, 3);\n"
                                                  "  ShowMessage(IntToStr(Length(s)) + '[' + s + ']');\n"
                                                  "  SetLength(s, 1);\n  ShowMessage(Ord(s));\nend.")),
            QStringList({QString::fromUtf8("2[é ]"), "195"}));
}

// With the two brackets the result has 302 characters, more than a length kept in one byte could
// count, so a short fixed buffer behind Format would show up as a cut text.
TEST_F(ZqSysFunctions, FormatKeepsLongTextsWhole) {
  const QString text(300, u'x');
  EXPECT_EQ(Eval(QStringLiteral("Format('<%s>', ['") + text + QStringLiteral("'])")).AsString(),
            QLatin1Char('<') + text + QLatin1Char('>'));
}

struct ErrorCase {
  const char* Expression;
  const char* Message;
};

TEST_F(ZqSysFunctions, FailuresCarryTheirMessages) {
  // EncodeDate takes its parts as 16-bit words, which turns -1 into 65535 in the message. The type
  // code 65548 is 65536 + 12, so cutting it to 16 bits before the check would let it pass as
  // varVariant. The cap of 4194304 counts elements, not bytes, so varByte arrays meet it too;
  // bounds from -2147483647 to 2147483647 span 4294967295 elements, more than a signed 32-bit
  // difference can hold. Format numbers its arguments from 0, so the second %d misses argument 1.
  const ErrorCase cases[] = {
      {"StrToInt('12a')", "\"12a\" is an invalid integer"},
      {"StrToInt('3000000000')", "\"3000000000\" is an invalid integer"},
      {"StrToInt64('x')", "\"x\" is an invalid integer"},
      {"StrToFloat('x')", "\"x\" is an invalid float"},
      {"EncodeDate(2023, 2, 29)", "2023-2-29 is not a valid date specification"},
      {"EncodeDate(2024, 13, 1)", "2024-13-1 is not a valid date specification"},
      {"EncodeDate(-1, 1, 1)", "65535-1-1 is not a valid date specification"},
      {"EncodeTime(25, 0, 0, 0)", "25:0:0.0 is not a valid time specification"},
      {"IntToStr(vWord)", "Invalid variant type cast"},
      {"BoolToStr(vWord)", "Invalid variant type cast"},
      {"Sqrt(vWord)", "Invalid variant type cast"},
      {"Round(1e20)", "Invalid floating point operation"},
      {"Sqrt(-1)", "Invalid floating point operation"},
      {"Ln(-1)", "Invalid floating point operation"},
      {"Ln(0)", "Floating point division by zero"},
      {"Exp(100000)", "Floating point overflow"},
      {"Format('%d', ['x'])", "Format \"%d\": argument 0 does not suit \"%d\""},
      {"Format('%d %d', [1])", "Missing argument 1 for \"%d\" in format \"%d %d\""},
      {"VarArrayCreate([0], varVariant)", "Invalid variant argument"},
      {"VarArrayCreate([0, 1], 999)", "Invalid variant argument"},
      {"VarArrayCreate([0, 1], 65548)", "Invalid variant argument"},
      {"VarArrayCreate([5, 3], varVariant)", "Invalid variant argument"},
      {"VarArrayCreate([0, 100000000], varVariant)",
       "VarArrayCreate: more than the 4194304 elements a script may have"},
      // 2^64 elements, which a product in 64 bits would wrap to 0
      {"VarArrayCreate([0, 65535, 0, 65535, 0, 65535, 0, 65535], varVariant)",
       "VarArrayCreate: more than the 4194304 elements a script may have"},
      {"VarArrayCreate([-2147483647, 2147483647], varByte)",
       "VarArrayCreate: more than the 4194304 elements a script may have"},
  };
  for (const ErrorCase& c : cases)
    EXPECT_EQ(MessageOf<Exception>([&] { Eval(QString::fromUtf8(c.Expression)); }),
              QString::fromUtf8(c.Message))
        << c.Expression;
  // For these two only the class of the exception is fixed, not its wording. In 25:99 both the
  // hour and the minute are out of range.
  EXPECT_THROW(Eval(QStringLiteral("StrToDate('x')")), EConvertError);
  EXPECT_THROW(Eval(QStringLiteral("StrToTime('25:99')")), EConvertError);
}

// Texts and arrays have caps of their own, 67108864 bytes and 4194304 elements, and the message
// names both the size asked for and the cap.
TEST_F(ZqSysFunctions, SetLengthRefusesSizesPastTheCap) {
  EXPECT_EQ(MessageOf<Exception>([&] {
              Run("PascalScript",
                  QStringLiteral("var s: Variant;\nbegin\n  s := 'a';\n  SetLength(s, 2000000000);\nend."));
            }),
            QStringLiteral("SetLength: 2000000000 bytes is more than the 67108864 a script may have"));
  // The cap applies to the product of the dimensions: 2147483647 times the 2 elements of the other
  // one is 4294967294, a number that a signed 32-bit count could not show.
  EXPECT_EQ(MessageOf<Exception>([&] {
              Run("PascalScript",
                  QStringLiteral("var a: Variant;\nbegin\n  a := VarArrayCreate([0, 1, 0, 1], varVariant);\n"
                                 "  SetLength(a, 2147483647);\nend."));
            }),
            QStringLiteral("SetLength: 4294967294 elements is more than the 4194304 a script may have"));
  // A number has neither bytes nor elements to resize, so SetLength raises, whereas Length(123)
  // reads the number as text and gives 3.
  EXPECT_THROW(
      Run("PascalScript", QStringLiteral("var n: Variant;\nbegin\n  n := 5;\n  SetLength(n, 2);\nend.")),
      EVariantInvalidOpError);
}

// For an array the argument less one becomes the new high bound, and the low bound stays. From
// 1..2, SetLength(a, 5) therefore gives 1..4: Length answers 4, a[2] keeps its 7 and the new a[4]
// holds 0. A length of -3 leaves no elements, and Length answers 0.
TEST_F(ZqSysFunctions, SetLengthResizesArraysFromTheirLowBound) {
  EXPECT_EQ(
      Run("PascalScript",
          QStringLiteral("var a: Variant;\nbegin\n  a := VarArrayCreate([1, 2], varInteger);\n  a[2] := 7;\n"
                         "  SetLength(a, 5);\n  ShowMessage(Format('%d %d %d', [Length(a), a[2], a[4]]));\n"
                         "  SetLength(a, -3);\n  ShowMessage(Length(a));\nend.")),
      QStringList({"4 7 0", "0"}));
}

TEST_F(ZqSysFunctions, RegistrationsComeInTheirOrderWithTheirCategories) {
  // The system library must head the list of modules, ahead of the others that are linked in.
  EXPECT_EQ(zqRTTIModules().front(), zqMakeModule<TzqSysFunctions>);
  const struct {
    const char* Name;
    const char* Category;
  } functions[] = {{"IntToStr", "ctConv"},    {"VarToStr", "ctConv"},    {"FormatMaskText", "ctFormat"},
                   {"DaysInMonth", "ctDate"}, {"SetLength", "ctString"}, {"Pi", "ctMath"},
                   {"VarType", "ctOther"}};
  for (const auto& f : functions) {
    auto* m = kbo::As<TzqMethodHelper>(S->Find(QLatin1String(f.Name)));
    ASSERT_NE(m, nullptr) << f.Name;
    EXPECT_EQ(m->Category, QLatin1String(f.Category)) << f.Name;
    EXPECT_TRUE(m->IsReadOnly) << f.Name;
  }
  // The declared default of Inc, and its var parameter.
  auto* inc = kbo::As<TzqMethodHelper>(S->Find(QStringLiteral("Inc")));
  ASSERT_NE(inc, nullptr);
  // Inc writes its result back into the caller's variable, so its first parameter must be a var
  // parameter; with the default of 1 for the second, Inc(i) turns 5 into 6.
  EXPECT_TRUE(inc->Params(0)->IsVarParam);
  EXPECT_EQ(inc->Params(1)->DefaultValue.AsInteger(), 1);
  const struct {
    const char* Name;
    TzqVarType Typ;
  } types[] = {{"TAlphaColor", fvtInt}, {"TDateTime", fvtFloat}, {"Char", fvtChar},
               {"Pointer", fvtVariant}, {"Array", fvtArray},     {"Constructor", fvtConstructor},
               {"Int64", fvtInt64}};
  for (const auto& t : types) {
    TzqCustomVariable* item = S->Find(QLatin1String(t.Name));
    ASSERT_NE(item, nullptr) << t.Name;
    EXPECT_EQ(item->Typ, t.Typ) << t.Name;
  }
  // Null is looked up like a variable and holds a null Variant; ExceptionMessage exists with an
  // empty text before anything has been raised.
  EXPECT_TRUE(VarIsNull(S->Variables(QStringLiteral("Null"))));
  EXPECT_EQ(S->Variables(QStringLiteral("ExceptionMessage")).AsString(), QString());
  EXPECT_NE(kbo::As<TzqStringHelper>(S->Find(QStringLiteral("__StringHelper"))), nullptr);
  EXPECT_NE(kbo::As<TzqArrayHelper>(S->Find(QStringLiteral("__ArrayHelper"))), nullptr);
}

// Each call opens a box of its own, and Null still opens one, with an empty text. Run gives the
// texts shown, Dialogs the calls behind them.
TEST_F(ZqSysFunctions, ShowMessageShowsTheTextFormInAnOkBox) {
  EXPECT_EQ(Run("PascalScript", QStringLiteral("begin\n  ShowMessage(1.5);\n  ShowMessage(Null);\nend.")),
            QStringList({"1.5", ""}));
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_EQ(Dialogs.Messages[0].Flags, MB_OK);
}

}  // namespace
