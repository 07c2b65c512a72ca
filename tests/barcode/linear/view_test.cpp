// The barcode object with the real generator: drawn on an image and read
// back, and through a template file and back.
#include <gtest/gtest.h>

#include "model/objects/kboBarcode.h"
#include "model/report/kboReport.h"
#include "pages/vector/lmf4.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/barcode/barcode_testutil.h"
#include "tests/barcode/report_testutil.h"

namespace {

using ReportWithBarcode = kbotest::ReportWith<TkboBarCodeView>;

// The view drawn at scale 1 on a white image with room around it.
QImage Render(TkboBarCodeView* view) {
  const QRectF bounds = view->GetRealBounds();
  kbotest::Surface s(int(bounds.right()) + 40, int(bounds.bottom()) + 20);
  view->Draw(s.Canvas.get(), 1, 1, 0, 0);
  s.Canvas->ReleaseHandle();
  return s.Image;
}

// The texts the view records when drawn, joined by spaces, or "symbol" when
// it records any part of a symbol (a bar, or the picture of its text).
QString RecordedMessage(TkboBarCodeView* view) {
  TlmfImage image;
  {
    TlmfCanvas canvas(&image);
    view->Draw(&canvas, 1, 1, 0, 0);
  }
  QStringList texts;
  for (int i = 0; i < image.Records()->Count(); ++i) {
    TlmfObject* record = image.Records()->Items(i);
    if (kbo::As<TlmfPolygon>(record) || kbo::As<TlmfGraph>(record)) return QStringLiteral("symbol");
    if (auto* text = kbo::As<TlmfText>(record)) texts << text->Text();
  }
  return texts.join(u' ');
}

}  // namespace

TEST(BarcodeViewDrawing, AReaderReadsTheDrawnSymbol) {
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "libzxing-dev is not installed: the ZXing reads are skipped";
  struct Case {
    TkboBarcodeType typ;
    const char* text;
    bool checksum;
    int rotation;
    const char* format;
    const char* read;
  };
  const Case cases[] = {
      {bcCode128, "View 128", false, 0, "Code128", "View 128"},
      {bcCode39, "VIEW-39", false, 90, "Code39", "VIEW-39"},
      {bcCodeEAN13, "590123412345", true, 0, "EAN13", "5901234123457"},
      {bcCodeUPC_A, "03600029145", true, 180, "UPCA", "036000291452"},
      {bcCodeEAN8, "5512345", true, 270, "EAN8", "55123457"},
  };
  for (const Case& c : cases) {
    ReportWithBarcode r;
    r.View->SetBarType(c.typ);
    r.View->SetText(QString::fromLatin1(c.text));
    r.View->SetCalcCheckSum(c.checksum);
    r.View->SetRotation(c.rotation);
    r.View->SetZoom(2);
    EXPECT_EQ(kbotest::ReadZXing(Render(r.View), c.format), c.read) << c.text;
  }
}

TEST(BarcodeViewDrawing, ATemplateKeepsTheSymbol) {
  ReportWithBarcode saved;
  saved.View->SetBarType(bcCodeEAN13);
  saved.View->SetText("400638133393");
  saved.View->SetCalcCheckSum(true);
  saved.View->SetZoom(1.5);
  saved.View->SetRotation(180);
  saved.View->SetHAlign(haCenter);
  saved.View->SetWideBarRatio(2.5);
  saved.View->SetShowText(false);
  saved.View->Font()->SetSize(8);
  TMemoryStream stream;
  saved.Band->SaveToStream(stream);
  EXPECT_TRUE(stream.Data().contains("BarType=\"bcCodeEAN13\"")) << stream.Data().constData();

  // Into the band of another report, whose barcode goes first.
  kbo::RegisterClass(kbotest::TBarcodeBand::StaticClassInfo());
  const auto unregister =
      kbo::ScopeGuard([] { kbo::UnRegisterClass(kbotest::TBarcodeBand::StaticClassInfo()); });
  ReportWithBarcode loaded;
  TObject::Free(loaded.View);
  stream.SetPosition(0);
  loaded.Band->LoadFromStream(stream);
  auto* view = kbo::As<TkboBarCodeView>(loaded.Report->FindObject("Barcode1"));
  ASSERT_NE(view, nullptr) << loaded.Report->Errors().Text().toStdString();
  EXPECT_EQ(view->Text(), "400638133393");
  EXPECT_EQ(view->Font()->Size(), 8);
  const QImage before = Render(saved.View), after = Render(view);
  EXPECT_EQ(after, before);
  if (kbotest::HaveZXing()) {
    EXPECT_EQ(kbotest::ReadZXing(after, "EAN13"), "4006381333931");
  }
}

TEST(BarcodeViewDrawing, TheErrorTextIsRecordedAsPlainText) {
  ReportWithBarcode r;
  r.View->SetBarType(bcCodeEAN13);
  r.View->SetText("no digits");
  EXPECT_EQ(RecordedMessage(r.View), "Barcode must be numeric");
  // The width of "12345678" as EAN-13 (95 modules) and the room of its
  // first digit.
  EXPECT_EQ(r.View->Width(), 103);
}

// A symbol wider than the drawing can place, or one squeezed so thin that its
// bars would stand longer than that, draws its message instead.
TEST(BarcodeViewDrawing, ASymbolTooBigToDrawShowsWhy) {
  struct Case {
    double Ratio, Zoom, Height;
    qsizetype Letters;
    const char* Says;
  };
  for (const Case& c : {Case{10000, 1, 50, 100000, "TkboBarcode: the symbol is too wide"},
                        Case{2, 0.0001, 100000, 1000, "TkboBarcode: the symbol is too big to draw"}}) {
    ReportWithBarcode r;
    r.View->SetBarType(bcCode128B);
    r.View->SetText(QString(c.Letters, u'x'));
    r.View->SetWideBarRatio(c.Ratio);
    r.View->SetZoom(c.Zoom);
    r.View->SetHeight(c.Height);
    EXPECT_EQ(RecordedMessage(r.View), QString::fromLatin1(c.Says));
  }
}
