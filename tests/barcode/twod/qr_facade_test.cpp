// The QR facade: its settings, when it encodes again, the quiet zone in
// modules, and the error text in place of a symbol it cannot build.
#include <gtest/gtest.h>

#include "barcode/twod/kboTesselQRCode.h"

namespace {

TEST(QRFacade, DefaultsAndTheQuietZoneInModules) {
  TTesselQRCode qr;
  EXPECT_EQ(qr.SymbolSize(), 0);
  EXPECT_EQ(qr.QuietZone(), 4);
  EXPECT_EQ(qr.Encoding(), qrAuto);
  EXPECT_EQ(qr.ErrorLevels(), ecL);
  qr.SetText(QStringLiteral("12345678"));
  EXPECT_EQ(qr.SymbolSize(), 29);
  for (int i = 0; i < 29; ++i) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_FALSE(qr.IsDark(k, i) || qr.IsDark(28 - k, i) || qr.IsDark(i, k) || qr.IsDark(i, 28 - k)) << i;
    }
  }
  EXPECT_TRUE(qr.IsDark(4, 4));  // the finder's corner
  EXPECT_FALSE(qr.IsDark(-1, 5));
  EXPECT_FALSE(qr.IsDark(5, 100));
  qr.SetQuietZone(0);
  EXPECT_EQ(qr.SymbolSize(), 21);
  EXPECT_TRUE(qr.IsDark(0, 0));
}

TEST(QRFacade, QuietZoneOutsideZeroToHundredIsIgnored) {
  TTesselQRCode qr;
  qr.SetText(QStringLiteral("1"));
  const int builds = qr.Builds();
  for (int bad : {101, -1}) {
    qr.SetQuietZone(bad);
    EXPECT_EQ(qr.QuietZone(), 4);
    EXPECT_EQ(qr.SymbolSize(), 29);
  }
  EXPECT_EQ(qr.Builds(), builds);
  qr.SetQuietZone(100);
  EXPECT_EQ(qr.SymbolSize(), 221);
}

TEST(QRFacade, EncodesAgainOnlyOnAChangeExceptForTheLevel) {
  TTesselQRCode qr;
  qr.SetText(QStringLiteral("ABC"));
  int builds = qr.Builds();
  qr.SetText(QStringLiteral("ABC"));
  qr.SetEncoding(qrAuto);
  qr.SetCodepage(0);
  qr.SetQuietZone(4);
  EXPECT_EQ(qr.Builds(), builds);
  qr.SetErrorLevels(ecL);
  EXPECT_EQ(qr.Builds(), ++builds);
  qr.SetEncoding(qrISO88591);
  qr.SetCodepage(1251);
  qr.SetQuietZone(2);
  qr.SetText(QStringLiteral("ABD"));
  EXPECT_EQ(qr.Builds(), builds + 4);
}

TEST(QRFacade, ShowsWhyItBuiltNoSymbol) {
  // Numeric mode keeps no letter: the symbol would say "1234".
  TTesselQRCode qr;
  qr.SetEncoding(qrNumeric);
  qr.SetText(QStringLiteral("12AB34"));
  EXPECT_EQ(qr.ErrorText().toStdString(), "The character \"A\" (U+0041) cannot be encoded in numeric mode.");
  EXPECT_EQ(qr.SymbolSize(), 8);  // the quiet zone alone
  EXPECT_FALSE(qr.IsDark(4, 4));
  TTesselQRCode big;
  big.SetErrorLevels(ecH);
  big.SetText(QString(1274, u'a'));
  EXPECT_EQ(big.ErrorText(), QStringLiteral("The text is too big."));
  // A text that fits again clears the error.
  big.SetText(QString(1273, u'a'));
  EXPECT_TRUE(big.ErrorText().isEmpty());
  EXPECT_EQ(big.SymbolSize(), 177 + 8);
}

}  // namespace
