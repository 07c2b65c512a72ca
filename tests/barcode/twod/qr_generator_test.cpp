// The QR generator on the two-dimensional base: its defaults, the facade's
// quiet zone in the module image, when it encodes, copying, the error text in
// place of a symbol, and the drawn symbol read back.
#include <gtest/gtest.h>

#include "barcode/twod/kboBarcodeQR.h"
#include "tests/barcode/barcode_testutil.h"
#include "tests/platform/canvas_testutil.h"

namespace {

// Each instance creates a new generator, so no test sees settings left by another.
struct QR {
  kbo::Owned<TkboBarcodeQR> G{kbo::Create<TkboBarcodeQR>()};
  TkboBarcodeQR* operator->() const { return G.get(); }
};

// Whether the image of the generator holds exactly the facade's modules.
bool ImageMatchesFacade(const TkboBarcodeQR* g) {
  // The sizes are compared first because the loop runs over the facade's size. Rows are packed
  // eight modules to a byte and rounded up: 21 modules take 3 bytes, so the image has 63.
  const int n = g->QRCode().SymbolSize();
  if (g->RowCount() != n || g->ColumnCount() != n || g->ModuleImage().size() != n * ((n + 7) / 8))
    return false;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      if (g->IsDark(r, c) != g->QRCode().IsDark(r, c)) return false;
    }
  }
  return true;
}

// The generator starts with no quiet zone, while a facade on its own starts with 4. That is why 21
// rows are expected and not 29, and why module (0, 0) is already the dark corner of a finder.
TEST(QRGenerator, NewGeneratorHoldsTheDefaultSymbol) {
  QR g;
  EXPECT_EQ(g->Text(), QStringLiteral("12345678"));
  EXPECT_EQ(g->RowCount(), 21);
  EXPECT_EQ(g->ColumnCount(), 21);
  EXPECT_EQ(g->PixelSize(), 4);
  EXPECT_EQ(g->PixelWidth(), 4);
  EXPECT_EQ(g->PixelHeight(), 4);
  EXPECT_EQ(g->QuietZone(), 0);
  EXPECT_EQ(g->Encoding(), qrAuto);
  EXPECT_EQ(g->ErrorLevels(), ecL);
  EXPECT_EQ(g->Codepage(), 0);
  EXPECT_TRUE(g->ErrorText().isEmpty());
  EXPECT_TRUE(ImageMatchesFacade(g.G.get()));
  EXPECT_TRUE(g->IsDark(0, 0));
  // The base's margin in pixels is another one, untouched.
  EXPECT_EQ(g->TkboBarcode2DBase::QuietZone(), 0);
}

TEST(QRGenerator, QuietZoneInModulesIsPartOfTheImage) {
  QR g;
  g->SetQuietZone(4);
  EXPECT_EQ(g->RowCount(), 29);
  EXPECT_TRUE(ImageMatchesFacade(g.G.get()));
  for (int i = 0; i < 29; ++i) {
    for (int k = 0; k < 4; ++k) {
      // The four terms cover the top, bottom, left and right strips, each four modules deep.
      EXPECT_FALSE(g->IsDark(k, i) || g->IsDark(28 - k, i) || g->IsDark(i, k) || g->IsDark(i, 28 - k)) << i;
    }
  }
  EXPECT_TRUE(g->IsDark(4, 4));
  for (int bad : {101, -1}) {
    g->SetQuietZone(bad);
    EXPECT_EQ(g->QuietZone(), 4);
    EXPECT_EQ(g->RowCount(), 29);
  }
  // The width is in pixels, so the quiet zone counts in it at 4 pixels a module.
  EXPECT_EQ(g->GetWidth(), 29 * 4);
}

TEST(QRGenerator, SameTextRefreshesWithoutEncoding) {
  QR g;
  const int builds = g->QRCode().Builds();
  g->SetText(QStringLiteral("12345678"));
  EXPECT_EQ(g->QRCode().Builds(), builds);
  EXPECT_TRUE(ImageMatchesFacade(g.G.get()));
  // Setting the level encodes even when the level is unchanged, unlike setting the text. This adds
  // the first build, and the new text below the second.
  g->SetErrorLevels(ecL);
  EXPECT_EQ(g->QRCode().Builds(), builds + 1);
  g->SetText(QStringLiteral("HELLO"));
  EXPECT_EQ(g->QRCode().Builds(), builds + 2);
  EXPECT_EQ(g->QRCode().Text(), QStringLiteral("HELLO"));
}

// The pixel size matters only for drawing, so the modules already encoded are kept.
TEST(QRGenerator, PixelSizeSetsBothPixelSizesWithoutEncoding) {
  QR g;
  const int builds = g->QRCode().Builds();
  g->SetPixelSize(3);
  EXPECT_EQ(g->PixelWidth(), 3);
  EXPECT_EQ(g->PixelHeight(), 3);
  EXPECT_EQ(g->QRCode().Builds(), builds);
}

TEST(QRGenerator, ShowsWhyItHasNoSymbolAndTakesItBack) {
  struct Case {
    const char* Text;
    TQRCodeEncoding Encoding;
    const char* Error;
  } cases[] = {
      {"12AB34", qrNumeric, "The character \"A\" (U+0041) cannot be encoded in numeric mode."},
      {"\xE6\x97\xA5"
       "A",
       qrShift_JIS, "The character \"A\" (U+0041) cannot be encoded in Kanji mode."},
  };
  for (const Case& c : cases) {
    QR g;
    g->SetEncoding(c.Encoding);
    g->SetText(QString::fromUtf8(c.Text));  // no exception: the failure stays in the generator
    EXPECT_EQ(g->ErrorText().toStdString(), c.Error);
    EXPECT_EQ(g->RowCount(), 0);
    // Changing the encoding encodes the refused text again. In automatic mode both texts fit
    // version 1, so the error goes and 21 rows return.
    g->SetEncoding(qrAuto);
    EXPECT_TRUE(g->ErrorText().isEmpty());
    EXPECT_EQ(g->RowCount(), 21);
  }
  QR big;
  big->SetErrorLevels(ecH);
  // One byte more than the 1273 that version 40 holds at level H.
  big->SetText(QString(1274, u'a'));
  EXPECT_EQ(big->ErrorText(), QStringLiteral("The text is too big."));
  EXPECT_EQ(big->RowCount(), 0);
  // A text typed into ErrorText is the object's own and stays.
  QR typed;
  typed->SetErrorText(QStringLiteral("mine"));
  // This build succeeds, and a successful build must clear only an error that came from encoding.
  typed->SetText(QStringLiteral("ABC"));
  EXPECT_EQ(typed->ErrorText(), QStringLiteral("mine"));
}

TEST(QRGenerator, AssignCopiesTheSettingsAndEncodesTheCopiedText) {
  QR source;
  source->SetText(QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8"));
  source->SetCodepage(1251);
  source->SetErrorLevels(ecQ);
  source->SetQuietZone(2);
  source->SetPixelSize(6);
  QR copy;
  copy->Assign(source.G.get());
  EXPECT_EQ(copy->Text(), source->Text());
  EXPECT_EQ(copy->Codepage(), 1251);
  EXPECT_EQ(copy->ErrorLevels(), ecQ);
  EXPECT_EQ(copy->QuietZone(), 2);
  EXPECT_EQ(copy->PixelSize(), 6);
  // Equal properties alone would not show that the copy encoded anything, so the facade's text and
  // the module image are compared too.
  EXPECT_EQ(copy->QRCode().Text(), source->Text());
  EXPECT_EQ(copy->ModuleImage(), source->ModuleImage());
  EXPECT_TRUE(ImageMatchesFacade(copy.G.get()));
}

TEST(QRGenerator, DrawnSymbolReadsBack) {
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "no ZXing";
  QR g;
  g->SetShowText(false);
  g->SetText(QStringLiteral("Drawn by the base"));
  g->SetPixelSize(3);
  // The qualified call reaches the base's margin in pixels; the generator's own SetQuietZone
  // counts modules. Twelve pixels at 3 a module give the four light modules a QR reader expects
  // around the symbol.
  g->TkboBarcode2DBase::SetQuietZone(12);
  for (int rotation : {0, 90, 180, 270}) {
    g->SetRotation(rotation);
    QImage image(g->GetWidth() + 20, g->GetHeight() + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The inner block destroys the canvas before the image is read, so nothing is still painting
      // on it.
      TCanvas canvas(&image);
      g->Draw(&canvas, 1, 1, 10, 10);
    }
    EXPECT_EQ(kbotest::ReadZXing(image, "QRCode"), "Drawn by the base") << rotation;
  }
}

}  // namespace
