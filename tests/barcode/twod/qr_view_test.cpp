// The two-dimensional barcode object with BarType QR: its generator and
// property object, the settings in files, the two quiet zones, the drawn
// symbol read back, and the error text in place of a symbol.
#include <gtest/gtest.h>

#include "barcode/twod/kboQRProperties.h"
#include "tests/barcode/barcode_testutil.h"
#include "tests/barcode/twod/twod_testutil.h"
#include "tests/barcode/twod/view_testutil.h"

using kbotest::Reloaded;
using kbotest::Render;
using kbotest::ReportWith2D;
using kbotest::Saved;

namespace {

// Both accessors ask the view again on each call, so they follow a generator or property object
// that the view has replaced.
struct QRReport : ReportWith2D {
  QRReport() { View->SetBarType(bcCodeQR); }
  TkboBarcodeQR* QR() const { return kbo::As<TkboBarcodeQR>(View->Generator()); }
  TkboQRProperties* Props() const { return kbo::As<TkboQRProperties>(View->BarProperties()); }
};

TEST(QRView, BarTypeQRMakesTheQRGeneratorWithItsDefaults) {
  QRReport r;
  ASSERT_NE(r.QR(), nullptr);
  ASSERT_NE(r.Props(), nullptr);
  // The property object works on the view's own generator, not on a copy, so settings made through
  // it reach the symbol.
  EXPECT_EQ(r.Props()->Generator(), r.View->Generator());
  EXPECT_EQ(r.View->Text(), QStringLiteral("12345678"));
  EXPECT_EQ(r.QR()->RowCount(), 21);
  EXPECT_EQ(r.Props()->PixelSize(), 4);
  EXPECT_EQ(r.Props()->QuietZone(), 0);
  // Designer insertion with the flags of the QR entry.
  ReportWith2D inserted;
  // No bar type is set here: the flags alone must select the QR generator.
  inserted.View->SetDesignFlags(2);
  EXPECT_NE(kbo::As<TkboBarcodeQR>(inserted.View->Generator()), nullptr);
}

TEST(QRView, PropertiesClampPixelSizeAndCopyAllButIt) {
  QRReport a, b;
  // A pixel size of 1 is raised to 2, for the width and the height alike.
  a.Props()->SetPixelSize(1);
  EXPECT_EQ(a.QR()->PixelWidth(), 2);
  EXPECT_EQ(a.QR()->PixelHeight(), 2);
  a.Props()->SetPixelSize(7);
  a.Props()->SetEncoding(qrAlphanumeric);
  a.Props()->SetQuietZone(3);
  a.Props()->SetErrorLevels(ecM);
  a.Props()->SetCodePage(1252);
  // The view takes over the values and not the object. The pixel size is left out, so b keeps its
  // default 4 although a has 7.
  b.View->SetBarProperties(a.View->BarProperties());
  EXPECT_EQ(b.Props()->Encoding(), qrAlphanumeric);
  EXPECT_EQ(b.Props()->QuietZone(), 3);
  EXPECT_EQ(b.Props()->ErrorLevels(), ecM);
  EXPECT_EQ(b.Props()->CodePage(), 1252);
  EXPECT_EQ(b.Props()->PixelSize(), 4);
  // From another kind nothing is copied.
  ReportWith2D pdf;
  b.View->SetBarProperties(pdf.View->BarProperties());
  EXPECT_EQ(b.Props()->Encoding(), qrAlphanumeric);
}

TEST(QRView, AFileKeepsTheSettingsAndBothQuietZones) {
  QRReport saved;
  saved.View->SetText(QStringLiteral("SAVED 123"));
  saved.Props()->SetEncoding(qrAlphanumeric);
  saved.Props()->SetErrorLevels(ecH);
  saved.Props()->SetQuietZone(2);
  saved.Props()->SetPixelSize(3);
  saved.View->SetQuietZone(5);  // the base's, in pixels
  // The enumerated settings are expected in the file by name, not by number.
  const QByteArray band = Saved(saved.Band);
  EXPECT_TRUE(band.contains("BarProperties.Encoding=\"qrAlphanumeric\"")) << band.constData();
  EXPECT_TRUE(band.contains("BarProperties.ErrorLevels=\"ecH\"")) << band.constData();
  EXPECT_TRUE(band.contains("BarProperties.QuietZone=\"2\"")) << band.constData();

  Reloaded loaded(band);
  ASSERT_NE(loaded.View, nullptr) << loaded.Report->Errors().Text().toStdString();
  auto* qr = kbo::As<TkboBarcodeQR>(loaded.View->Generator());
  ASSERT_NE(qr, nullptr);
  EXPECT_EQ(qr->Encoding(), qrAlphanumeric);
  EXPECT_EQ(qr->ErrorLevels(), ecH);
  EXPECT_EQ(qr->QuietZone(), 2);
  EXPECT_EQ(qr->PixelSize(), 3);
  EXPECT_EQ(loaded.View->QuietZone(), 5);
  // Equal modules show that the loaded object encoded its text with the loaded settings. The nine
  // characters fit version 1 at level H, which holds ten alphanumeric ones, so the symbol has the
  // 21 modules used in the width below.
  EXPECT_EQ(kbotest::ModuleRows(qr), kbotest::ModuleRows(saved.View->Generator()));
  // Modules and margin: (21 + 2 * 2) modules of 3 pixels, 5 pixels each side.
  EXPECT_EQ(qr->GetWidth(), 25 * 3 + 10);
  // The pictures also cover what the modules cannot show, such as pixel size and margin.
  EXPECT_EQ(Render(loaded.View), Render(saved.View));
}

TEST(QRView, TheDrawnObjectReadsBack) {
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "no ZXing";
  QRReport r;
  r.View->SetShowText(false);
  r.View->SetText(
      QString::fromUtf8("Stra\xC3\x9F"
                        "e 12"));
  // Gives the reader the light border it needs, since the default quiet zone is 0.
  r.Props()->SetQuietZone(4);
  for (double scale : {1.0, 2.0}) {
    // U+00DF is at most U+00FF, so it is encoded as one ISO 8859-1 byte; the reader returns it as
    // two bytes of UTF-8.
    EXPECT_EQ(kbotest::ReadZXing(Render(r.View, scale), "QRCode"),
              "Stra\xC3\x9F"
              "e 12")
        << scale;
  }
}

TEST(QRView, ATextTheEncodingCannotCarryShowsTheErrorInRed) {
  QRReport r;
  // The default text is all digits, so this step raises no error by itself; the letters set next
  // do.
  r.Props()->SetEncoding(qrNumeric);
  r.View->SetText(QStringLiteral("12AB34"));  // no exception
  EXPECT_EQ(r.View->ErrorText().toStdString(),
            "The character \"A\" (U+0041) cannot be encoded in numeric mode.");
  EXPECT_TRUE(kbotest::DrawsOnlyItsErrorText(r.View, 300, 100));
}

}  // namespace
