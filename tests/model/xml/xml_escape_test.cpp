/*
 * Checks how attribute texts are written and read back: kboStrToXML escapes, kboXMLToStr decodes,
 * and kboValueToXML turns typed values into attribute text. Tables pair an input with the exact
 * bytes expected, and further tests feed the escaper's output to the decoder, so a change on one
 * side shows up on the other. Texts are byte arrays that may hold zero bytes and broken UTF-8. The
 * float test takes its cases from a recorded data file instead of a table.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

#include "model/xml/kboXML.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariant.h"
#include "tests/exception_message.h"

namespace {

// The explicit length keeps zero bytes inside a literal; a QByteArray built from a bare pointer
// would end at the first one.
QByteArray Bytes(const char* s, size_t n) { return QByteArray(s, qsizetype(n)); }

struct EscapeCase {
  QByteArray text;
  QByteArray escaped;
};

// The codes are 0, 10, 13, 34, 38, 60 and 62. Tab, other control bytes, the apostrophe and bytes
// from 0x80 up pass unchanged, even when they are no valid UTF-8. A complete "&quot;" is taken as
// a quote, while without its ";" only the ampersand is escaped.
TEST(XMLEscape, EscapesExactlySevenCodes) {
  const QByteArray longText(40, 'x');
  const EscapeCase cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"a\"b", "a&#34;b"},
      {"<&>", "&#60;&#38;&#62;"},
      {"\r\n", "&#13;&#10;"},
      {Bytes("a\0b", 3), "a&#0;b"},
      // NUL stays a reference in long texts too.
      {longText + Bytes("\0", 1), longText + "&#0;"},
      {"x&quot;y", "x&#34;y"},
      {"&quot", "&#38;quot"},
      {"&amp;", "&#38;amp;"},
      {"\t\x01\x1f'", "\t\x01\x1f'"},
      {"\xc3\xbc\xe2\x82\xac\xf0\x9d\x84\x9e", "\xc3\xbc\xe2\x82\xac\xf0\x9d\x84\x9e"},
      {"\xff\x80", "\xff\x80"},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(kboStrToXML(c.text), c.escaped) << c.text.toHex().constData();
}

struct DecodeCase {
  QByteArray escaped;
  QByteArray text;
};

// Decoded output is not scanned again: "&#38;#60;" becomes "&#60;" and not "<". From 256 on a
// number becomes UTF-8, and numbers that are no character become U+FFFD, the bytes EF BF BD.
TEST(XMLEscape, DecodesReferencesOneLevel) {
  const DecodeCase cases[] = {
      {"&#60;b&#62;", "<b>"},
      {"&amp;lt;", "&lt;"},
      {"&#38;#60;", "&#60;"},
      {"&quot;&amp;&lt;&gt;", "\"&<>"},
      {"&apos;", "&apos;"},
      {"a&", "a&"},
      {"&", "&"},
      {"&#;", "&#;"},
      {"&#0;", Bytes("\0", 1)},
      {"&#233;", "\xe9"},  // below 256 a reference is one byte
      {"&#256;", "\xc4\x80"},
      {"&#8364;", "\xe2\x82\xac"},
      {"&#119070;", "\xf0\x9d\x84\x9e"},
      {"&#1114111;", "\xf4\x8f\xbf\xbf"},
      {"&#55296;", "\xef\xbf\xbd"},  // a surrogate is no character
      {"&#1114112;", "\xef\xbf\xbd"},
      {"&#-1;", "\xef\xbf\xbd"},
      {"&#+65;", "A"},
      // Without ';' up to the end a reference stays as it is.
      {"&#12", "&#12"},
      {"&#1&#2&#3", "&#1&#2&#3"},
      {"&#60;&#&#", "<&#&#"},
      {"&lt", "&lt"},
      {"&LT;", "&LT;"},
      {"\xc3\xbc&#38;\xc3\xbc", "\xc3\xbc&\xc3\xbc"},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(kboXMLToStr(c.escaped), c.text) << c.escaped.constData();
}

// Many "&#" without ";" (a fuzzer's find): each used to search to the end.
TEST(XMLEscape, LongRunsOfUnfinishedReferencesStayLiteral) {
  // Four megabytes of "&#". A search to the end for each pair would read some 4 * 10^12 bytes, so
  // a relapse shows as a test that hardly ends, not as a wrong result.
  const QByteArray run = QByteArray("&#").repeated(2 * 1024 * 1024);
  EXPECT_EQ(kboXMLToStr(run), run);
  EXPECT_EQ(kboXMLToStr("&#60;" + run), "<" + run);
}

// The number is whatever stands before the next ";", so "&#12&amp;" is refused for "12&amp".
// 2147483648 is one more than a signed 32-bit integer holds.
TEST(XMLEscape, ReferenceThatIsNoNumberRaisesConvertError) {
  for (const char* bad :
       {"&#x41;", "&#abc;", "&#;x;", "&#1 ;", "&#99999999999;", "&#2147483648;", "&#-;", "&#12&amp;"}) {
    EXPECT_THROW(kboXMLToStr(bad), EConvertError) << bad;
  }
  EXPECT_EQ(MessageOf<EConvertError>([] { kboXMLToStr("&#x41;"); }),
            QStringLiteral("\"x41\" is an invalid integer"));
  // The largest 32-bit integer still converts, but lies far above the last character, 1114111,
  // hence U+FFFD and no exception.
  EXPECT_EQ(kboXMLToStr("&#2147483647;"), "\xef\xbf\xbd");
}

TEST(XMLEscape, RoundTripsEveryByteShortAndLong) {
  QByteArray all;
  for (int c = 0; c < 256; ++c) all.append(char(c));
  const QByteArray texts[] = {
      all,
      all.left(20),
      Bytes("\0", 1),
      "&&&#;&#",
      "a&#60;b",  // a reference in the text is escaped, not taken over
      "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 \"<tag>\" &amp; \r\n",
      QByteArray(5000, '<') + all,
  };
  for (const QByteArray& t : texts) EXPECT_EQ(kboXMLToStr(kboStrToXML(t)), t) << t.toHex().constData();
  // The one known exception: an "&quot;" in the text comes back as '"'.
  EXPECT_EQ(kboXMLToStr(kboStrToXML("say &quot;hi&quot;")), "say \"hi\"");
}

TEST(XMLEscape, ValuesAsAttributeText) {
  EXPECT_EQ(kboValueToXML(), "");
  EXPECT_EQ(kboValueToXML(true), "1");
  EXPECT_EQ(kboValueToXML(false), "0");
  EXPECT_EQ(kboValueToXML(-42), "-42");
  EXPECT_EQ(kboValueToXML(255), "255");
  EXPECT_EQ(kboValueToXML(0.1), "0.1");  // double precision, not 0.100000001
  EXPECT_EQ(kboValueToXML(1e-5), "1E-5");
  EXPECT_EQ(kboValueToXML(1.5e-7), "1.5E-7");
  // Variants by type.
  EXPECT_EQ(kboValueToXML(Variant()), "");
  EXPECT_EQ(kboValueToXML(VarAsType(Variant(7), varSmallint)), "7");
  EXPECT_EQ(kboValueToXML(Variant(2.5)), "2.5");
  // Currency counts ten-thousandths in an int64. All 19 digits must come out, more than a double
  // could carry, so the value must not pass through one.
  EXPECT_EQ(kboValueToXML(Variant::FromCurrency(Currency::FromScaled(INT64_MAX))), "922337203685477.5807");
  // The added 0.5 is noon; the time of day is dropped from the text.
  EXPECT_EQ(kboValueToXML(VarFromDateTime(EncodeDate(2024, 3, 5) + 0.5)),
            DateToStr(EncodeDate(2024, 3, 5)).toUtf8());
  EXPECT_EQ(kboValueToXML(Variant("a\"b")), "a&#34;b");
  EXPECT_EQ(kboValueToXML(Variant(true)), "1");
  EXPECT_EQ(kboValueToXML(Variant(int64_t(1) << 40)), "");  // not among the written types

  EXPECT_EQ(kboValueToXML("a<b"), "a&#60;b");
  EXPECT_EQ(kboValueToXML(QByteArray("\"")), "&#34;");
  EXPECT_EQ(kboValueToXML(QStringLiteral("\u00fc&")), "\xc3\xbc&#38;");
}

// The runtime's FloatToStr, recorded for a spread of doubles.
TEST(XMLEscape, FloatsMatchTheRuntimesGeneralForm) {
  QFile file(QStringLiteral(KBO_TEST_DATA "/xml_float_fpc.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  int checked = 0;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QList<QByteArray> parts = line.split(' ');
    ASSERT_EQ(parts.size(), 2);
    // The file gives each double as the hex digits of its bits, so no decimal parsing can disturb
    // the input before it is formatted.
    const uint64_t bits = parts[0].toULongLong(nullptr, 16);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    EXPECT_EQ(kboValueToXML(value), parts[1]) << parts[0].constData();
    ++checked;
  }
  // Without a lower bound, a data file with nothing but comments would pass.
  EXPECT_GT(checked, 2000);
}

}  // namespace
