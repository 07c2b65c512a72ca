// The PDF417 generator: its segments and codewords, the shape and level it
// chooses, its failures, and its symbols read back by ZXing and compared
// module by module with zint's.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <set>

#include "barcode/twod/kboBarcodePDF417.h"
#include "tests/barcode/barcode_testutil.h"
#include "tests/barcode/twod/twod_testutil.h"
#include "tests/exception_message.h"

using PDF417 = kbotest::Generator2D<TkboBarcodePDF417>;

namespace {

QString KindsOf(const QByteArray& bytes, PDF417CompactionMode mode = AutoCompaction) {
  QString kinds;
  for (const kbo::pdf417::Segment& s : kbo::pdf417::Segments(bytes, mode)) kinds += QLatin1Char(s.Kind);
  return kinds;
}

// The data codewords after the length descriptor, up to the padding.
std::vector<int> DataCodewords(const TkboBarcodePDF417* g) {
  const std::vector<int>& all = g->Codewords();
  std::vector<int> data(all.begin() + 1, all.begin() + all[0]);
  while (!data.empty() && data.back() == 900) data.pop_back();
  return data;
}

std::string Read(TkboBarcodePDF417* g, double scale = 1, int rotation = 0) {
  return kbotest::ReadZXing(kbotest::RenderSymbol2D(g, scale, rotation), "PDF417");
}

}  // namespace

TEST(PDF417Segments, RunsOfDigitsTextAndBytesAreCutAndMerged) {
  struct Case {
    QByteArray Bytes;
    const char* Kinds;
  };
  const Case cases[] = {
      {"12345678", "N"},             // all digits: numeric
      {"1234567", "T"},              // too short for numeric
      {"ab1234567890123cd", "TNT"},  // 13 digits
      {"ab123456789012cd", "T"},     // 12 digits stay text
      {QByteArray("AB\x80"
                  "CD"),
       "T"},  // one byte between text
      {QByteArray("A\x80"
                  "B"),
       "B"},                                      // text too short around it
      {QByteArray(12, '\x90'), "B"},              // bytes
      {QByteArray("hello\x01\x02world"), "TBT"},  // two bytes stay bytes
      {QByteArray("\x01\x02"
                  "abcd\x03"),
       "B"},  // short text joins the bytes
      {"1234567890123", "N"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KindsOf(c.Bytes), QString::fromLatin1(c.Kinds)) << c.Bytes.toHex().data();
  // A forced mode makes one segment; numeric holds digits only.
  EXPECT_EQ(KindsOf("abc", Binary), QStringLiteral("B"));
  EXPECT_EQ(KindsOf("123", TextComp), QStringLiteral("T"));
  EXPECT_EQ(KindsOf("123", Numeric), QStringLiteral("N"));
  EXPECT_EQ(KindsOf("12a", Numeric), QStringLiteral("T"));
}

TEST(PDF417Codewords, CompactionWritesTheStandardsCodewords) {
  struct Case {
    const char* Text;
    std::vector<int> Data;
  };
  const Case cases[] = {
      // 112345678 in base 900: 138, 628, 478.
      {"12345678", {902, 138, 628, 478}},
      // Alpha pairs: A=0 B=1; lower latch 27; space 26.
      {"AB", {1}},
      {"ABc", {1, 27 * 30 + 2}},
      {"A b", {0 * 30 + 26, 27 * 30 + 1}},
      // A lone punctuation mark is shifted (29), a run latches (28, 25).
      {"A;", {0 * 30 + 29, 0 * 30 + 29}},
      // Mixed latch 28 then digits 1, 2, padded with 29.
      {"A12", {0 * 30 + 28, 1 * 30 + 2}},
  };
  for (const Case& c : cases) {
    PDF417 g;
    g->SetText(QString::fromLatin1(c.Text));
    EXPECT_EQ(DataCodewords(g.G), c.Data) << c.Text;
  }
  // A byte between text goes through the byte shift 913 (after the ECI
  // that names ISO 8859-1).
  PDF417 g;
  g->SetText(
      QString::fromLatin1("AB\x80"
                          "CD"));
  EXPECT_EQ(DataCodewords(g.G), (std::vector<int>{927, 3, 1, 913, 0x80, 2 * 30 + 3}));
  // Six bytes latch with 924 into five codewords, others with 901.
  g->SetCompactionMode(Binary);
  g->SetText(QStringLiteral("abcdefghijkl"));
  EXPECT_EQ(g->Codewords()[1], 924);
  g->SetText(QStringLiteral("abcdefghijklm"));
  EXPECT_EQ(g->Codewords()[1], 901);
  EXPECT_EQ(DataCodewords(g.G).size(), 1u + 5 + 5 + 1);
}

TEST(PDF417Codewords, ReedSolomonOfTheStandardsExample) {
  // The standard's example: "PDF417" in 3 x 3 codewords at level 1.
  PDF417 g;
  g->SetText(QStringLiteral("PDF417"));
  g->SetErrorCorrection(Level1);
  g->SetColumns(3);
  g->SetRows(3);
  EXPECT_EQ(g->ErrorLevel(), 1);
  EXPECT_EQ(g->Codewords(), (std::vector<int>{5, 453, 178, 121, 239, 452, 327, 657, 619}));
  EXPECT_EQ(kbo::pdf417::ErrorCorrection({5, 453, 178, 121, 239}, 4), (std::vector<int>{452, 327, 657, 619}));
}

TEST(PDF417Shape, AutomaticAndFixedShapes) {
  PDF417 automatic, columnsOnly;
  const QString text(300, u'x');
  automatic->SetText(text);
  columnsOnly->SetText(text);
  columnsOnly->SetColumns(5);
  // A single Columns or Rows is no fixed shape.
  EXPECT_EQ(columnsOnly->CodeColumns(), automatic->CodeColumns());
  EXPECT_EQ(columnsOnly->RowCount(), automatic->RowCount());

  PDF417 fixed;
  fixed->SetText(QString(100, u'x'));
  fixed->SetColumns(2);
  fixed->SetRows(3);
  EXPECT_EQ(fixed->RowCount(), 3);
  EXPECT_GT(fixed->CodeColumns(), 2);
  EXPECT_LE(fixed->CodeColumns(), 30);
  EXPECT_GE(fixed->RowCount() * fixed->CodeColumns(), int(fixed->Codewords().size()));

  PDF417 exact;
  exact->SetColumns(4);
  exact->SetRows(10);
  EXPECT_EQ(exact->CodeColumns(), 4);
  EXPECT_EQ(exact->RowCount(), 10);
  EXPECT_EQ(exact->ColumnCount(), 17 * 4 + 69);

  PDF417 ratio;
  ratio->SetAspectRatio(0);
  EXPECT_EQ(ratio->AspectRatio(), 0.001);

  // More than 928 codewords take the largest square shape.
  struct Big {
    int Columns, Rows, SquareColumns, SquareRows;
  };
  for (const Big& b : {Big{30, 90, 29, 32}, Big{20, 90, 16, 58}}) {
    PDF417 big;
    big->SetColumns(b.Columns);
    big->SetRows(b.Rows);
    EXPECT_EQ(int(big->Codewords().size()), 928);
    EXPECT_EQ(big->CodeColumns(), b.SquareColumns);
    EXPECT_EQ(big->RowCount(), b.SquareRows);
  }
}

TEST(PDF417Failures, MessagesClearTheSymbolAndShowTheError) {
  PDF417 g;
  EXPECT_EQ(MessageOf<Exception>([&] { g->SetText(QString()); }), QStringLiteral("Text cannot be null."));
  EXPECT_EQ(g->RowCount(), 0);
  EXPECT_EQ(g->ErrorText(), QStringLiteral("Text cannot be null."));
  EXPECT_EQ(MessageOf<Exception>([&] { g->SetText(QString(5421, u'a')); }),
            QStringLiteral("The text is too big."));
  EXPECT_EQ(MessageOf<Exception>([&] { g->SetText(QString(2000, u'a')); }),
            QStringLiteral("The text is too big."));
  EXPECT_EQ(MessageOf<Exception>([&] { g->SetText(QString(2800, u'7')); }),
            QStringLiteral("The text is too big."));
  g->SetText(QStringLiteral("short"));
  g->SetCompactionMode(Binary);
  EXPECT_EQ(MessageOf<Exception>([&] { g->SetText(QString(1200, u'b')); }),
            QStringLiteral("The text is too big."));
  EXPECT_EQ(g->Text(), QString(1200, u'b'));
  EXPECT_EQ(g->RowCount(), 0);
  g->SetText(QStringLiteral("fits"));
  EXPECT_TRUE(g->ErrorText().isEmpty());
  EXPECT_GT(g->RowCount(), 0);
}

TEST(PDF417Copy, AssignDrawsTheSourcesSymbol) {
  PDF417 source, copy;
  source->SetText(QStringLiteral("Copied symbol 12345678901234"));
  source->SetErrorCorrection(Level4);
  source->SetCompactionMode(TextComp);
  source->SetAspectRatio(2);
  copy->Assign(source.G);
  EXPECT_EQ(kbotest::ModuleRows(copy.G), kbotest::ModuleRows(source.G));
  // The settings equal, only the text differs: still the source's symbol.
  PDF417 sameSettings, other;
  other->SetText(QStringLiteral("other"));
  sameSettings->Assign(other.G);
  EXPECT_EQ(kbotest::ModuleRows(sameSettings.G), kbotest::ModuleRows(other.G));
  // A failing source's message comes over, with no symbol.
  PDF417 failing, copyOfFailing;
  EXPECT_ANY_THROW(failing->SetText(QString()));
  copyOfFailing->Assign(failing.G);
  EXPECT_EQ(copyOfFailing->ErrorText(), QStringLiteral("Text cannot be null."));
  EXPECT_EQ(copyOfFailing->RowCount(), 0);
}

TEST(PDF417Decode, EveryLevelReadsBack) {
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "libzxing-dev is not installed: the ZXing reads are skipped";
  const QString text = QStringLiteral("Level test: PDF417 1234567890123456 done.");
  for (int level = 0; level <= 8; ++level) {
    // A fixed shape that leaves just the room of the level.
    PDF417 g;
    g->SetText(text);
    g->SetErrorCorrection(Level0);
    bool found = false;
    for (int columns = 1; columns <= 30 && !found; ++columns)
      for (int rows = 3; rows <= 90 && !found; ++rows) {
        g->SetColumns(columns);
        g->SetRows(rows);
        found = g->ErrorLevel() == level && g->CodeColumns() == columns && g->RowCount() == rows;
      }
    ASSERT_TRUE(found) << level;
    EXPECT_EQ(Read(g.G), text.toStdString()) << "level " << level;
    // Asking for the level gives at least it, whatever fits.
    PDF417 asked;
    asked->SetText(text);
    asked->SetErrorCorrection(PDF417ErrorCorrection(Level0 + level));
    EXPECT_GE(asked->ErrorLevel(), level);
    EXPECT_EQ(Read(asked.G), text.toStdString()) << "asked level " << level;
  }
}

TEST(PDF417Decode, TextsShapesAndAnglesReadBack) {
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "libzxing-dev is not installed: the ZXing reads are skipped";
  struct Case {
    QString Text;
    PDF417CompactionMode Mode;
    int Columns, Rows;
    double AspectRatio;
  };
  QString digits;
  for (int i = 0; i < 100; ++i) digits += QChar(u'0' + (i * 7 + 3) % 10);
  const Case cases[] = {
      {QStringLiteral("12345678"), AutoCompaction, 0, 0, 0.5},
      {QStringLiteral("Mixed Text; with punctuation!? and lower-case, UPPER & 0123 digits."), AutoCompaction,
       0, 0, 0.5},
      {QStringLiteral("tab\tCR\rLF\nend ~`{}|'\"<>@[]\\_^"), AutoCompaction, 3, 0, 0.5},
      {digits, AutoCompaction, 0, 0, 0.5},  // 45-digit groups in base 900
      {QStringLiteral("text 1234567890123456789 more text 98765432109876543"), AutoCompaction, 6, 8, 0.5},
      {QStringLiteral("Forced text compaction 42"), TextComp, 0, 0, 2},
      {QStringLiteral("Forced binary"), Binary, 0, 0, 0.1},
      {QStringLiteral("4711471147114711471147114711"), Numeric, 1, 0, 10},
      {QString(400, u'W'), AutoCompaction, 30, 3, 0.5},
      // Numeric compaction holds no letters: they are cut as usual.
      {QStringLiteral("Numeric mode 12 ab"), Numeric, 0, 0, 0.5},
  };
  for (const Case& c : cases) {
    PDF417 g;
    g->SetText(c.Text);
    g->SetCompactionMode(c.Mode);
    g->SetColumns(c.Columns);
    g->SetRows(c.Rows);
    g->SetAspectRatio(c.AspectRatio);
    EXPECT_EQ(Read(g.G), c.Text.toStdString()) << c.Text.toStdString();
  }
  PDF417 g;
  g->SetText(QStringLiteral("Every angle"));
  for (int rotation : {0, 90, 180, 270}) EXPECT_EQ(Read(g.G, 1, rotation), "Every angle") << rotation;
  EXPECT_EQ(Read(g.G, 1.5), "Every angle");
  // Below scale 1 through the bitmap.
  g->SetPixelWidth(4);
  g->SetPixelHeight(12);
  EXPECT_EQ(Read(g.G, 0.5), "Every angle");
}

TEST(PDF417Decode, CharacterSetsAreNamedAndReadBack) {
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "libzxing-dev is not installed: the ZXing reads are skipped";
  struct Case {
    QString Text;
    int CodePage;
    std::vector<int> Start;  // the first data codewords
  };
  const Case cases[] = {
      {QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln"), 437, {927, 3}},
      {QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln"), 1252, {927, 3}},
      {QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln"), kboCodePageUTF8, {927, 26}},
      {QStringLiteral("\u20ac and \u0416"), 437, {927, 26}},
      {QStringLiteral("plain ascii"), 437, {}},
  };
  for (const Case& c : cases) {
    PDF417 g;
    g->SetCodePage(c.CodePage);
    g->SetText(c.Text);
    const std::vector<int> data = DataCodewords(g.G);
    if (c.Start.empty())
      EXPECT_NE(data.front(), 927);
    else
      EXPECT_EQ(std::vector<int>(data.begin(), data.begin() + 2), c.Start) << c.CodePage;
    EXPECT_EQ(Read(g.G), c.Text.toStdString()) << c.CodePage;
  }
  // Latin-1 bytes: one codeword per letter outside ASCII.
  PDF417 latin, utf8;
  latin->SetText(QStringLiteral("\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc"));
  utf8->SetCodePage(kboCodePageUTF8);
  utf8->SetText(latin->Text());
  EXPECT_LT(DataCodewords(latin.G).size(), DataCodewords(utf8.G).size());
}

TEST(PDF417Tables, EveryPatternMatchesZintsSymbols) {
  if (!kbotest::HaveProgram("zint")) GTEST_SKIP() << "zint is not installed";
  // Bytes of 128 and above are byte compaction for both encoders, named as
  // ISO 8859-1 by an ECI. 148 groups of six bytes give 744 data codewords:
  // 16 columns of 47 rows leave exactly the room of level 2, so both symbols
  // must be equal module for module.
  QRandomGenerator random(417);
  std::set<std::pair<int, int>> seen;  // (cluster, codeword)
  for (int symbol = 0; symbol < 40; ++symbol) {
    QByteArray bytes;
    for (int i = 0; i < 6 * 148; ++i) bytes += char(128 + random.bounded(128));
    PDF417 g;
    g->SetText(QString::fromLatin1(bytes));
    g->SetErrorCorrection(Level2);
    g->SetColumns(16);
    g->SetRows(47);
    ASSERT_EQ(g->ErrorLevel(), 2);
    const std::vector<QString> zint =
        kbotest::ZintMatrix(55,
                            {QStringLiteral("--binary"), QStringLiteral("--cols=16"),
                             QStringLiteral("--secure=2"), QStringLiteral("--eci=3")},
                            bytes);
    ASSERT_FALSE(zint.empty()) << "zint failed";
    const std::vector<QString> ours = kbotest::ModuleRows(g.G);
    ASSERT_EQ(ours.size(), zint.size()) << symbol;
    for (size_t r = 0; r < ours.size(); ++r)
      EXPECT_EQ(ours[r], zint[r].left(ours[r].size())) << symbol << " row " << r;
    for (size_t i = 0; i < g->Codewords().size(); ++i) seen.insert({int(i / 16) % 3, g->Codewords()[i]});
  }
  int below900 = 0;
  for (const auto& entry : seen) below900 += entry.second < 900;
  EXPECT_EQ(below900, 3 * 900);
}
