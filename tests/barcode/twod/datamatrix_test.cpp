// The Data Matrix generator: the codewords of its encodations, the sizes it
// takes, its failures, FNC1, and every size and encodation read back by
// ZXing and dmtxread.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "barcode/twod/kboBarcode2D.h"
#include "barcode/twod/kboBarcodeDataMatrix.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/barcode/barcode_testutil.h"
#include "tests/barcode/report_testutil.h"
#include "tests/barcode/twod/twod_testutil.h"
#include "tests/platform/canvas_testutil.h"

using DataMatrix = kbotest::Generator2D<TkboBarcodeDataMatrix>;

namespace {

// The data codewords before the padding.
std::vector<int> Unpadded(const TkboBarcodeDataMatrix* g) {
  // Cuts at the first 129, wherever it stands. ASCII digit pairs take 130 to 229 and can't be
  // mistaken for it, but packed C40, text or X12 data may hold 129 as a value, so a new case must
  // avoid such a text. Without padding nothing is erased.
  std::vector<int> data = g->DataCodewords();
  const auto pad = std::find(data.begin(), data.end(), 129);
  data.erase(pad, data.end());
  return data;
}

// Changes the generator's own quiet zone and leaves it so; the white border is there for the
// readers to find the symbol's edges.
QImage Render(TkboBarcodeDataMatrix* g) {
  g->SetQuietZone(8);
  return kbotest::RenderSymbol2D(g);
}

// Hands the image to dmtxread as a PNG in a temporary directory that goes away with the function.
// A failed save, a missing program or a minute without an end all give an empty string, which
// fails the caller's comparison because no text read back here is empty.
std::string ReadDmtx(const QImage& image) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("symbol.png"));
  if (!image.save(file)) return std::string();
  QProcess dmtx;
  dmtx.start(QStringLiteral("dmtxread"), {QStringLiteral("--stop-after=1"), file});
  if (!dmtx.waitForFinished(60000)) return std::string();
  return dmtx.readAllStandardOutput().toStdString();
}

}  // namespace

TEST(DataMatrixCodewords, EncodationsWriteTheStandardsCodewords) {
  struct Case {
    const char* Text;
    DatamatrixEncoding Encoding;
    std::vector<int> Data;
    int Size;
  };
  // ASCII writes a digit pair as 130 plus its value (12 gives 142) and a character as its code
  // plus 1 (A gives 66). C40, text and X12 pack three values into two codewords: ABC is 14, 15,
  // 16, and 1600*14 + 40*15 + 16 + 1 = 23017 = 89*256 + 233. The latches are 230, 239 and 238, and
  // 254 returns to ASCII for letters that fill no triplet, as G (72) in the X12 row.
  const Case cases[] = {
      {"", Auto, {}, Size10x10},
      {"12345678", Auto, {142, 164, 186, 208}, Size12x12},
      {"AB", C40, {230, 254, 66, 67}, Size12x12},
      {"ABCDE", X12, {66, 67, 68, 69, 70}, Size12x12},
      {"ABCDEFG", X12, {238, 89, 233, 109, 36, 254, 72}, Size14x14},
      {"abc", Txt, {239, 89, 233, 254}, Size12x12},
      {"ABC", C40, {230, 89, 233, 254}, Size12x12},
  };
  for (const Case& c : cases) {
    DataMatrix g;
    g->SetEncoding(c.Encoding);
    g->SetText(QString::fromLatin1(c.Text));
    EXPECT_EQ(Unpadded(g.G), c.Data) << c.Text;
    EXPECT_EQ(g->SizeIndex(), c.Size) << c.Text;
    EXPECT_TRUE(g->ErrorText().isEmpty());
  }
  // Padding: 129, then the randomised pad by place.
  DataMatrix empty;
  empty->SetText(QString());
  // The smallest symbol holds three codewords. The pad at place p is 129 + (149*p mod 253) + 1,
  // less 254 when above 254: place 2 gives 129 + 46 = 175, place 3 gives 129 + 195 = 324, so 70.
  EXPECT_EQ(empty->DataCodewords(), (std::vector<int>{129, 175, 70}));
  EXPECT_EQ(empty->RowCount(), 10);
  EXPECT_EQ(empty->ColumnCount(), 10);
}

TEST(DataMatrixSizes, FixedAndAutomaticSizes) {
  DataMatrix g;
  g->SetSymbolSize(Size10x10);
  // The pairs 12 and 34 and the letter A make three codewords, exactly what 10 x 10 holds.
  g->SetText(QStringLiteral("1234A"));
  EXPECT_TRUE(g->ErrorText().isEmpty());
  EXPECT_EQ(g->RowCount(), 10);
  g->SetText(QStringLiteral("ABCDEFG"));
  // The message for a fixed size begins with a space, the one for the automatic size below
  // doesn't; both are compared exactly.
  EXPECT_EQ(g->ErrorText(), QStringLiteral(" The text is too big."));
  EXPECT_EQ(g->RowCount(), 0);
  EXPECT_EQ(g->ColumnCount(), 0);
  EXPECT_TRUE(g->ModuleImage().isEmpty());
  // The refused text is still stored, so changing the size alone encodes it again and clears the
  // error.
  g->SetSymbolSize(AutoSize);
  EXPECT_TRUE(g->ErrorText().isEmpty());
  // Even at three letters in two codewords this needs 2000, and the largest symbol holds 1558.
  g->SetText(QString(3000, u'A'));
  EXPECT_EQ(g->ErrorText(), QStringLiteral("The text is too big."));
  EXPECT_EQ(g->RowCount(), 0);
  // A text with FNC1 that fills a size exactly takes it; one more the next.
  g->SetText(QStringLiteral("&1;12345678"));
  EXPECT_EQ(g->SizeIndex(), Size12x12);
  EXPECT_EQ(g->DataCodewords().front(), 232);
  g->SetText(QStringLiteral("&1;1234567890"));
  EXPECT_EQ(g->SizeIndex(), Size14x14);
}

TEST(DataMatrixFnc1, TheStoredTextKeepsWhatTheUserWrote) {
  DataMatrix g;
  g->SetText(QStringLiteral("&1;01095011010209&1;17"));
  EXPECT_EQ(g->Text(), QStringLiteral("&1;01095011010209&1;17"));
  const std::vector<int> data = Unpadded(g.G);
  EXPECT_EQ(data.front(), 232);
  // Only the leading &1; becomes the FNC1 codeword 232. A later one becomes character 29, which
  // ASCII writes as its code plus 1.
  EXPECT_NE(std::find(data.begin(), data.end(), 29 + 1), data.end()) << "the group separator";

  // A view with FNC1 saves the same bytes after a reload.
  kbotest::ReportWith<TkboBarcode2DView> saved;
  saved.View->SetBarType(bcCodeDataMatrix);
  saved.View->SetText(QStringLiteral("&1;0101234567890128&1;10ABC"));
  TMemoryStream first;
  saved.Band->SaveToStream(first);
  kbo::RegisterClass(kbotest::TBarcodeBand::StaticClassInfo());
  const auto unregister =
      kbo::ScopeGuard([] { kbo::UnRegisterClass(kbotest::TBarcodeBand::StaticClassInfo()); });
  kbotest::ReportWith<TkboBarcode2DView> loaded;
  // The new report's own barcode must go first, or the second save would hold it beside the loaded
  // one. View dangles from here on, so only Band is used.
  TObject::Free(loaded.View);
  first.SetPosition(0);
  loaded.Band->LoadFromStream(first);
  TMemoryStream second;
  loaded.Band->SaveToStream(second);
  EXPECT_EQ(second.Data(), first.Data());
}

TEST(DataMatrixCopy, AssignDrawsTheSourcesSymbol) {
  DataMatrix source, copy;
  source->SetText(QStringLiteral("copied text"));
  source->SetEncoding(Txt);
  source->SetSymbolSize(Size26x26);
  copy->Assign(source.G);
  // The base's Assign copies the text without encoding it, so equal settings alone would not show
  // that the copy has new modules.
  EXPECT_EQ(kbotest::ModuleRows(copy.G), kbotest::ModuleRows(source.G));
  EXPECT_EQ(copy->SymbolSize(), Size26x26);
}

TEST(DataMatrixDecode, EverySizeReadsBack) {
  const bool zxing = kbotest::HaveZXing(), dmtx = kbotest::HaveProgram("dmtxread");
  if (!zxing && !dmtx) GTEST_SKIP() << "neither libzxing-dev nor dmtxread (dmtx-utils) is installed";
  // Relies on the size enumerators being consecutive, as the same number also picks the row of the
  // symbol table.
  for (int size = Size10x10; size <= Size144x144; ++size) {
    DataMatrix g;
    g->SetSymbolSize(DatamatrixSymbolSize(size));
    g->SetPixelSize(3);
    // Digit pairs fill the size, one codeword left for a letter.
    const int capacity = kbo::datamatrix::Symbol(size).DataCodewords;
    QString text;
    // With a capacity of 3 this gives 0741 and then Z: two pairs and a letter, three codewords. A
    // full symbol has no padding, so the automatic choice could not have taken a smaller one.
    for (int i = 0; i < 2 * (capacity - 1); ++i) text += QChar(u'0' + (i * 7) % 10);
    text += u'Z';
    g->SetText(text);
    ASSERT_TRUE(g->ErrorText().isEmpty()) << size;
    ASSERT_EQ(g->SizeIndex(), size);
    const QImage image = Render(g.G);
    if (zxing) {
      EXPECT_EQ(kbotest::ReadZXing(image, "DataMatrix"), text.toStdString()) << "ZXing, size " << size;
    }
    // libdmtx interleaves the error codewords of 144 x 144 its own way and
    // reads no other encoder's symbol of that size; zint's is compared below.
    if (dmtx && size != Size144x144) {
      EXPECT_EQ(ReadDmtx(image), text.toStdString()) << "dmtxread, size " << size;
    }
  }
}

TEST(DataMatrixDecode, EveryEncodationReadsBack) {
  const bool zxing = kbotest::HaveZXing(), dmtx = kbotest::HaveProgram("dmtxread");
  if (!zxing && !dmtx) GTEST_SKIP() << "neither libzxing-dev nor dmtxread (dmtx-utils) is installed";
  struct Case {
    DatamatrixEncoding Encoding;
    const char* Text;
    bool Dmtx = true;  // libdmtx reads a pair after the C40 latch before it looks for the unlatch
  };
  // The texts also hold characters outside the set of their encodation, such as lower case in
  // EDIFACT, so the encoder has to shift or leave it midway.
  const Case cases[] = {
      {Ascii, "Ascii 1234 text"},
      {C40, "C40 TEXT WITH SHIFTS: a-b!"},
      {C40, "AB", false},
      {Txt, "text set with Upper and 123 {x}"},
      {Base256, "bytes \x01\x02 and text"},
      {X12, "X12*ABC>DEF 123\rGHIJ"},
      {X12, "ABCDEFG"},
      {Edifact, "EDIFACT:TEST/123?"},
      {Edifact, "EDI lower x"},
      {Auto, "Automatic choice of the encodation 1234567890"},
      {Auto, "&1;0101234567890128"},
  };
  for (const Case& c : cases) {
    DataMatrix g;
    g->SetEncoding(c.Encoding);
    g->SetText(QString::fromLatin1(c.Text));
    ASSERT_TRUE(g->ErrorText().isEmpty()) << c.Text;
    std::string expected = c.Text;
    // The readers' text is expected without the leading FNC1, which is a mark and not a character
    // of the data.
    if (expected.rfind("&1;", 0) == 0) expected.erase(0, 3);
    const QImage image = Render(g.G);
    if (zxing) {
      EXPECT_EQ(kbotest::ReadZXing(image, "DataMatrix"), expected) << "ZXing: " << c.Text;
    }
    if (dmtx && c.Dmtx) {
      EXPECT_EQ(ReadDmtx(image), expected) << "dmtxread: " << c.Text;
    }
  }
}

TEST(DataMatrixDecode, AnEdifactStretchEndsAnywhereInTheSymbol) {
  const bool zxing = kbotest::HaveZXing(), dmtx = kbotest::HaveProgram("dmtxread");
  if (!zxing && !dmtx) GTEST_SKIP() << "neither libzxing-dev nor dmtxread (dmtx-utils) is installed";
  // Every length, alone and followed by ASCII, so that the stretch ends in
  // every place of the symbols, the last two codewords of full ones included.
  const std::string edifact = "EDIFACT/0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // EDIFACT packs four characters into three codewords, so thirty lengths pass through each
  // remainder several times. Lower case and 0x7f lie outside its set and force the return to
  // ASCII.
  for (size_t n = 1; n <= 30; ++n)
    for (const char* after : {"", "a", "ab", "\x7f"}) {
      const std::string text = edifact.substr(0, n) + after;
      DataMatrix g;
      g->SetEncoding(Edifact);
      g->SetText(QString::fromLatin1(text));
      ASSERT_TRUE(g->ErrorText().isEmpty()) << text;
      const QImage image = Render(g.G);
      if (zxing) {
        EXPECT_EQ(kbotest::ReadZXing(image, "DataMatrix"), text) << "ZXing: " << text;
      }
      if (dmtx) {
        EXPECT_EQ(ReadDmtx(image), text) << "dmtxread: " << text;
      }
    }
  // Ending in the tail saves a codeword: "AB" fits the smallest symbol.
  DataMatrix small;
  small->SetEncoding(Edifact);
  small->SetText(QStringLiteral("AB"));
  // After the latch, two letters and an unlatch of six bits each would fill three more codewords,
  // four in all, where 10 x 10 holds three.
  EXPECT_EQ(kbotest::ModuleRows(small.G).size(), 10u);
}

TEST(DataMatrixDecode, TheLargestSizeMatchesZintsSymbol) {
  if (!kbotest::HaveProgram("zint")) GTEST_SKIP() << "zint is not installed";
  // Digit pairs are ASCII for both encoders, so the symbols must be equal
  // module for module, ten blocks of unequal length included.
  const QByteArray digits(2000, '0');
  DataMatrix g;
  g->SetSymbolSize(Size144x144);
  g->SetText(QString::fromLatin1(digits));
  const std::vector<QString> zint = kbotest::ZintMatrix(71, {QStringLiteral("--vers=24")}, digits);
  // Must stop the test on failure, since the loop below indexes zint's rows by ours.
  ASSERT_EQ(zint.size(), 144u);
  const std::vector<QString> ours = kbotest::ModuleRows(g.G);
  for (size_t r = 0; r < ours.size(); ++r) EXPECT_EQ(ours[r], zint[r].left(144)) << "row " << r;
}

TEST(DataMatrixView, AFailureIsDrawnAsErrorText) {
  kbotest::ReportWith<TkboBarcode2DView> r;
  r.View->SetBarType(bcCodeDataMatrix);
  // Fetched after SetBarType, because the cast succeeds only when the view holds the Data Matrix
  // properties.
  auto* props = kbo::As<TkboDataMatrixProperties>(r.View->BarProperties());
  ASSERT_NE(props, nullptr);
  props->SetPixelSize(1);
  // A module size below 2 is raised to 2.
  EXPECT_EQ(props->PixelSize(), 2);
  r.View->SetText(QString(3000, u'A'));  // never raises
  EXPECT_EQ(r.View->ErrorText(), QStringLiteral("The text is too big."));
  kbotest::Surface s(200, 100);
  r.View->SetBounds(0, 0, 200, 100);
  r.View->Draw(s.Canvas.get(), 1, 1, 0, 0);
  const QString pixels = s.Rows();
  // No module may be left from an earlier symbol; the message has to appear in the other marks
  // counted below.
  EXPECT_EQ(pixels.count(u'#'), 0);
  EXPECT_GT(pixels.count(u'r') + pixels.count(u'o'), 0);
}
