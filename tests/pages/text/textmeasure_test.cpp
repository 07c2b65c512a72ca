// The character advances of the text layout: one a code point, a grapheme
// cluster's on its last code point.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <span>
#include <vector>

#include "pages/text/kboTextMeasure.h"

namespace {

constexpr int kPixels = 83;  // 10 points at 600 per inch

class TextMeasure : public ::testing::Test {
 protected:
  void SetUp() override {
    Font.SetName(QStringLiteral("DejaVu Sans"));
    Measure.SetFont(Font, kPixels);
  }
  // The advance of Text as a whole in the measuring font.
  double Advance(const QString& text) {
    QFont f = Font.ToQFont(kPixels);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(f).horizontalAdvance(text);
  }
  TFont Font;
  TkboTextMeasure Measure;
};

TEST_F(TextMeasure, OneAdvanceACodePointAndClustersOnTheirLast) {
  const double a = Advance(QStringLiteral("a"));
  const struct {
    QStringView Text;
    std::vector<double> Expected;
  } cases[] = {
      {u"a\t\x01", {a, Advance(QStringLiteral(" ")), 0}},
      {u"e\u0301a", {0, Advance(QStringLiteral("e\u0301")), a}},
      {u"\U0001D400a", {Advance(QStringLiteral("\U0001D400")), a}},
      {u"a\U0001F44D\U0001F3FD", {a, 0, Advance(QStringLiteral("\U0001F44D\U0001F3FD"))}},
      // an unpaired surrogate takes a mark as any character does
      {u"\xD800\u0301", {0, Advance(QString::fromUtf16(u"\xD800\u0301"))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.toString().toStdString());
    // the second time from the cache; entries past the text's code points are 0
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<double> out(c.Expected.size() + 2, -1.0);
      Measure.Advances(c.Text, out);
      for (size_t k = 0; k < c.Expected.size(); ++k) EXPECT_DOUBLE_EQ(out[k], c.Expected[k]) << pass << k;
      EXPECT_EQ(out[c.Expected.size()], 0);
      EXPECT_EQ(out.back(), 0);
    }
  }
  // A span shorter than the text gets its own entries only.
  for (QStringView text : {QStringView(u"abc"), QStringView(u"ab\u0301c")}) {
    std::vector<double> out(3, -1.0);
    Measure.Advances(text, std::span(out).first(2));
    EXPECT_DOUBLE_EQ(out[0], a);
    EXPECT_EQ(out[2], -1.0);
  }
}

}  // namespace
