// The two-dimensional barcode object: its size and rotation after drawing,
// the kinds of BarType, its files (settings that must land in the right
// generator, sizes from outside held within their limits, failures that
// show their message), copies, its registrations and its script names.
#include <gtest/gtest.h>

#include "barcode/twod/kboBarcode2D.h"
#include "barcode/twod/kboQRProperties.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/barcode/barcode_testutil.h"
#include "tests/barcode/report_testutil.h"
#include "tests/barcode/twod/twod_testutil.h"
#include "tests/barcode/twod/view_testutil.h"

namespace {

// A stand-in for a second kind: a 1 x 1 symbol, with one setting of its own.
class TOneModule : public TkboBarcode2DBase {
  KBO_CLASS(TOneModule, TkboBarcode2DBase)
 public:
  // The base part is set up first and the symbol encoded after it, so a TOneModule has its module
  // as soon as it is created, before any text is set.
  void AfterConstruction() override {
    TkboBarcode2DBase::AfterConstruction();
    Reencode();
  }

 protected:
  // The text is not looked at, so no text can make this kind fail: the image is cleared to one
  // column and one row, and its only module, at index 0, 0, is made dark.
  void Encode() override {
    ClearImage(1, 1);
    SetDark(0, 0);
  }
};

class TOneModuleProperties : public TkboBarcode2DProperties {
  KBO_CLASS(TOneModuleProperties, TkboBarcode2DProperties)
};

}  // namespace

KBO_CLASS_INFO(TOneModule, c) {}
KBO_CLASS_INFO(TOneModuleProperties, c) {}

namespace {

using kbotest::Reloaded;
using kbotest::Render;
using kbotest::ReportWith2D;
using kbotest::Saved;

// A second kind registered for QR while a test runs; QR comes back after it.
struct SecondKind {
  SecondKind() {
    // The generator and its properties are registered as a pair, because a view that changes its
    // kind gets both new. Registering a kind again replaces what it had.
    kbo::RegisterBarcode2DKind(
        bcCodeQR, {[]() -> TkboBarcode2DBase* { return kbo::Create<TOneModule>(); },
                   []() -> TkboBarcode2DProperties* { return kbo::Create<TOneModuleProperties>(); }});
  }
  // The registry outlives the test, so the real QR kind must come back for the tests that run
  // later. The tests declare this guard before their reports, so the views are destroyed first,
  // and it runs after a failed assertion too.
  ~SecondKind() { kbo::RegisterBarcodeQR(); }
};

}  // namespace

TEST(Barcode2DView, DrawingSnapsTheRotationToARightAngle) {
  // The angles stand on both sides of each border: 44 goes to 0 but 45 to 90, 135 to 90 but 136 to
  // 180, 224 to 180 but 225 to 270, 315 to 270 but 316 to 0. A tie thus goes to the sideways
  // position. -30 and 330 are the same angle and must both give 0.
  const std::pair<int, int> cases[] = {{100, 90},  {-30, 0},   {330, 0},   {44, 0},    {45, 90}, {135, 90},
                                       {136, 180}, {224, 180}, {225, 270}, {315, 270}, {316, 0}};
  for (const auto& [given, snapped] : cases) {
    // A new report for each angle, since drawing overwrites the rotation that was set.
    ReportWith2D r;
    r.View->SetRotation(given);
    Render(r.View);
    EXPECT_EQ(r.View->Rotation(), snapped) << given;
  }
}

TEST(Barcode2DView, DrawingSizesTheViewToTheSymbol) {
  ReportWith2D r;
  TkboBarcode2DBase* g = r.View->Generator();
  // Without the text the height is that of the modules alone.
  r.View->SetShowText(false);
  Render(r.View);
  EXPECT_EQ(r.View->Width(), g->ColumnCount() * g->PixelWidth());
  EXPECT_EQ(r.View->Height(), g->RowCount() * g->PixelHeight());
  // An unscaled text keeps its height at any zoom.
  r.View->SetShowText(true);
  // The zoom of 2 must then multiply only the modules: the text height is added once, outside the
  // product.
  r.View->SetFontScaled(false);
  r.View->SetZoom(2);
  Render(r.View);
  EXPECT_EQ(r.View->Height(), 2 * g->RowCount() * g->PixelHeight() + g->GetTextHeight());
  EXPECT_EQ(r.View->Width(), 2 * g->ColumnCount() * g->PixelWidth());
  // On its side the text lies beside the symbol.
  r.View->SetRotation(90);
  Render(r.View);
  // At 90 degrees the rows are counted across the page, so the sum that was the height is now the
  // width. Zoom and text are still as set above.
  EXPECT_EQ(r.View->Width(), 2 * g->RowCount() * g->PixelHeight() + g->GetTextHeight());
  // The quiet zone on both sides.
  r.View->SetRotation(0);
  r.View->SetShowText(false);
  r.View->SetQuietZone(10);
  Render(r.View);
  // A quiet zone of 10 on each side makes 20, and the zoom of 2 applies to it as well: the view is
  // 40 pixels wider than its modules.
  EXPECT_EQ(r.View->Width(), 2 * (g->ColumnCount() * g->PixelWidth() + 20));
}

TEST(Barcode2DView, TheDrawnSymbolReadsBackAtEveryAngleAndScale) {
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "libzxing-dev is not installed: the ZXing reads are skipped";
  for (int rotation : {0, 90, 180, 270})
    for (double scale : {0.5, 1.0, 2.0}) {
      ReportWith2D r;
      r.View->SetText(QStringLiteral("View at an angle"));
      r.View->SetRotation(rotation);
      // Barcode readers need a light margin around the symbol to find its edges.
      r.View->SetQuietZone(6);
      auto* props = kbo::As<TkboPDF417Properties>(r.View->BarProperties());
      // Large modules keep the smallest scale readable: at 0.5 a module of 4 by 12 still covers 2
      // by 6 pixels.
      props->SetPixelWidth(4);
      props->SetPixelHeight(12);
      EXPECT_EQ(kbotest::ReadZXing(Render(r.View, scale), "PDF417"), "View at an angle")
          << rotation << " degrees at " << scale;
    }
}

TEST(Barcode2DView, ChangingBarTypeStartsTheNewKindWithItsDefaults) {
  SecondKind second;
  ReportWith2D r;
  // Text, zoom and columns all leave their defaults here, so that the checks after the return to
  // PDF417 can tell a new generator from one that was kept.
  r.View->SetText(QStringLiteral("changed"));
  r.View->SetZoom(3);
  kbo::As<TkboPDF417Properties>(r.View->BarProperties())->SetColumns(7);
  r.View->SetBarType(bcCodeQR);
  EXPECT_NE(kbo::As<TOneModule>(r.View->Generator()), nullptr);
  EXPECT_NE(kbo::As<TOneModuleProperties>(r.View->BarProperties()), nullptr);
  // The new properties must work on the new generator, not on the one it replaced.
  EXPECT_EQ(r.View->BarProperties()->Generator(), r.View->Generator());
  r.View->SetBarType(bcCodePDF417);
  // Coming back to PDF417 does not bring the earlier settings back: "changed", 3 and 7 are gone
  // and the defaults stand in their place.
  EXPECT_EQ(r.View->Text(), QStringLiteral("12345678"));
  EXPECT_EQ(r.View->Zoom(), 1);
  EXPECT_EQ(kbo::As<TkboPDF417Properties>(r.View->BarProperties())->Columns(), 0);
  // Kinds without a generator, and values past the last, change nothing.
  kbo::RegisterBarcode2DKind(bcCodeQR, {});
  // QR now has an empty pair of factories. The view must keep its PDF417 generator rather than end
  // up with none; the destructor of SecondKind registers the real QR again.
  r.View->SetBarType(bcCodeQR);
  r.View->SetBarType(TkboBarcode2DType(7));
  EXPECT_EQ(r.View->BarType(), bcCodePDF417);
  EXPECT_NE(kbo::As<TkboBarcodePDF417>(r.View->Generator()), nullptr);
}

TEST(Barcode2DView, BarPropertiesCopyFromTheSameKindOnly) {
  SecondKind second;
  ReportWith2D a, b, other;
  kbo::As<TkboPDF417Properties>(a.View->BarProperties())->SetColumns(5);
  kbo::As<TkboPDF417Properties>(a.View->BarProperties())->SetPixelWidth(3);
  b.View->SetBarProperties(a.View->BarProperties());
  // Read from the generator and not from the properties: the copied values must have reached the
  // object that encodes.
  EXPECT_EQ(kbo::As<TkboBarcodePDF417>(b.View->Generator())->Columns(), 5);
  EXPECT_EQ(b.View->Generator()->PixelWidth(), 3);
  other.View->SetBarType(bcCodeQR);
  // Properties of another kind are passed over without an exception, and the 5 columns copied
  // before stay.
  b.View->SetBarProperties(other.View->BarProperties());
  EXPECT_EQ(kbo::As<TkboBarcodePDF417>(b.View->Generator())->Columns(), 5);
}

TEST(Barcode2DView, AFileKeepsTheSymbolAndItsSettings) {
  ReportWith2D saved;
  saved.View->SetText(QStringLiteral("Saved and loaded"));
  auto* props = kbo::As<TkboPDF417Properties>(saved.View->BarProperties());
  props->SetColumns(4);
  props->SetRows(12);
  props->SetErrorCorrection(Level3);
  props->SetCompactionMode(TextComp);
  props->SetPixelHeight(6);
  saved.View->SetQuietZone(3);
  saved.View->SetRotation(180);
  const QByteArray band = Saved(saved.Band);
  // An enumerated setting is stored by its name, not by its number.
  EXPECT_TRUE(band.contains("BarProperties.ErrorCorrection=\"Level3\"")) << band.constData();
  // The order in the file matters. Setting BarType starts a kind with new default properties, so
  // settings read before it would be lost or go to the wrong generator.
  EXPECT_LT(band.indexOf("BarType="), band.indexOf("BarProperties."));

  Reloaded loaded(band);
  ASSERT_NE(loaded.View, nullptr) << loaded.Report->Errors().Text().toStdString();
  EXPECT_EQ(loaded.View->Text(), QStringLiteral("Saved and loaded"));
  EXPECT_EQ(loaded.View->QuietZone(), 3);
  EXPECT_EQ(kbotest::ModuleRows(loaded.View->Generator()), kbotest::ModuleRows(saved.View->Generator()));
  // The images also cover what the modules do not show, here the rotation of 180 and the pixel
  // height of 6.
  EXPECT_EQ(Render(loaded.View), Render(saved.View));
}

TEST(Barcode2DView, ACopyDrawsTheSourcesSymbol) {
  ReportWith2D source, copy;
  source.View->SetText(QStringLiteral("copy me"));
  // Set on the source alone, so that equal modules show that the properties came over along with
  // the text.
  kbo::As<TkboPDF417Properties>(source.View->BarProperties())->SetColumns(3);
  kbo::As<TkboPDF417Properties>(source.View->BarProperties())->SetRows(9);
  copy.View->Assign(source.View);
  EXPECT_EQ(kbotest::ModuleRows(copy.View->Generator()), kbotest::ModuleRows(source.View->Generator()));
}

TEST(Barcode2DView, AFailedEncodingInAFileShowsItsMessageAndNoSymbol) {
  ReportWith2D saved;
  // The saved bytes are edited because SetText with an empty text raises for PDF417, as the end of
  // this test shows.
  const QByteArray band = Saved(saved.Band).replace("Text=\"12345678\"", "Text=\"\"");
  // replace changes nothing when it finds no match, and the test would then load a good symbol
  // without noticing.
  ASSERT_TRUE(band.contains("Text=\"\"")) << band.constData();
  Reloaded loaded(band);
  ASSERT_NE(loaded.View, nullptr);
  // The failure stays with the view: loading goes on, and the report lists no error for it.
  EXPECT_EQ(loaded.Report->Errors().Count(), 0) << loaded.Report->Errors().Text().toStdString();
  EXPECT_EQ(loaded.View->ErrorText(), QStringLiteral("Text cannot be null."));
  EXPECT_EQ(loaded.View->Generator()->RowCount(), 0);
  EXPECT_TRUE(kbotest::DrawsOnlyItsErrorText(loaded.View, 200, 100));
  // Outside a file the failure reaches the caller, and is shown too.
  EXPECT_ANY_THROW(saved.View->SetText(QString()));
  EXPECT_EQ(saved.View->ErrorText(), QStringLiteral("Text cannot be null."));
}

// Loading brings a failure's message back with the failure: it is not
// stored, so that a second load and save gives the text of the first; a
// typed ErrorText is stored as typed, failure or not.
TEST(Barcode2DView, AFileSavesTheSameTextHoweverOftenItIsLoadedAndSaved) {
  struct Case {
    TkboBarcode2DType Kind;
    QString Text;
    const char* Typed;  // ErrorText typed before saving
    const char* Shown;
  };
  const QString bad = QStringLiteral("ABC");
  // The long texts are past what the largest symbols hold: 2335 letters for Data Matrix and 2953
  // bytes for QR, whose lower-case letters need byte mode. The last case has a good text, so its
  // message can come only from typing.
  const Case cases[] = {
      {bcCodePDF417, QString(), "", "Text cannot be null."},
      {bcCodeDataMatrix, QString(3000, u'A'), "", "The text is too big."},
      {bcCodeQR, QString(8000, u'a'), "", "The text is too big."},
      {bcCodePDF417, QString(), "mine", "mine"},
      {bcCodeQR, QStringLiteral("fine"), "mine", "mine"},
  };
  for (const Case& c : cases) {
    ReportWith2D r;
    r.View->SetBarType(c.Kind);
    try {
      r.View->SetText(c.Text);
    } catch (const Exception&) {  // PDF417 raises, and shows it too
    }
    // Typing comes after the text, so that it meets a failure already shown. An empty typed text
    // must leave that failure's message visible, while "mine" takes its place.
    r.View->SetErrorText(QString::fromUtf8(c.Typed));
    EXPECT_EQ(r.View->ErrorText(), QString::fromUtf8(c.Shown)) << c.Shown;
    const QByteArray first = Saved(r.Band);
    // The attribute is expected exactly when something was typed; a message that comes from the
    // encoding alone must not reach the file.
    EXPECT_EQ(first.contains("ErrorText="), *c.Typed != 0) << first.constData();
    Reloaded once(first);
    ASSERT_NE(once.View, nullptr);
    EXPECT_EQ(once.View->ErrorText(), QString::fromUtf8(c.Shown)) << c.Shown;
    const QByteArray second = Saved(once.Band);
    // Compared byte for byte, so a message that turned into a stored one while loading would show
    // up here.
    EXPECT_EQ(second, first);
    Reloaded twice(second);
    EXPECT_EQ(Saved(twice.Band), first);
  }
}

TEST(Barcode2DView, HugeSizesFromAFileAreHeldAndDrawWithoutRunningAway) {
  ReportWith2D saved;
  QByteArray band = Saved(saved.Band);
  for (const char* name : {"BarProperties.PixelWidth", "BarProperties.PixelHeight", "QuietZone", "Zoom"}) {
    // The search includes the equals sign and the quote, and each of the four settings must be in
    // the file even at its default, or there would be nothing to change.
    const qsizetype at = band.indexOf(QByteArray(name) + "=\"");
    ASSERT_GE(at, 0) << name;
    // Skips the name, the equals sign and the opening quote: for Zoom the value starts 4 + 2 = 6
    // bytes after the match. It ends before the next quote.
    const qsizetype start = at + qsizetype(strlen(name)) + 2, end = band.indexOf('"', start);
    // 2000000000 still fits a 32-bit int, whose largest value is 2147483647, so it is the limits
    // that are tested and not the reading of numbers. Zoom is a floating-point value and gets a
    // far larger one.
    band.replace(start, end - start, name[0] == 'Z' ? "1e300" : "2000000000");
  }
  Reloaded loaded(band);
  ASSERT_NE(loaded.View, nullptr);
  TkboBarcode2DBase* g = loaded.View->Generator();
  EXPECT_EQ(g->PixelWidth(), kboMax2DModulePixels);
  EXPECT_EQ(g->PixelHeight(), kboMax2DModulePixels);
  EXPECT_EQ(g->QuietZone(), kboMax2DQuietZone);
  EXPECT_EQ(g->Zoom(), kboMax2DZoom);
  // At a small scale the bitmap would be too big: its message, this time.
  loaded.View->SetZoom(0.001);
  kbotest::Surface s(100, 100);
  loaded.View->Draw(s.Canvas.get(), 1, 1, 0, 0);
  // A bitmap too big for one drawing says nothing about the text, so its message must not stay in
  // ErrorText.
  EXPECT_TRUE(loaded.View->ErrorText().isEmpty());
  loaded.View->SetZoom(1);
  // Has only to return: module size and quiet zone are still at their limits.
  loaded.View->GetRealBounds();
}

TEST(Barcode2DView, PrintingTakesTheTextOfTheBoundField) {
  ReportWith2D r;
  Variant field = QStringLiteral("from the field");
  auto* dataSet = kbo::Create<TkboUserDataSet>(r.Report);
  // The handler holds field by reference, so assigning to field changes what the next GetData
  // reads. Other names leave the value as it was.
  dataSet->OnGetValue = [&](const QString& name, Variant& value) {
    if (name == QLatin1String("F")) value = field;
  };
  r.View->SetDataSet(dataSet);
  r.View->SetDataField(QStringLiteral("F"));
  r.View->GetData();
  EXPECT_EQ(r.View->Text(), QStringLiteral("from the field"));
  // PDF417 raises to the print run; Data Matrix keeps its failure.
  field = Null();
  EXPECT_ANY_THROW(r.View->GetData());
  EXPECT_EQ(r.View->ErrorText(), QStringLiteral("Text cannot be null."));
  // The binding belongs to the view and outlives the change of kind: GetData still reads F.
  r.View->SetBarType(bcCodeDataMatrix);
  field = QString(3000, u'A');
  r.View->GetData();
  EXPECT_EQ(r.View->ErrorText(), QStringLiteral("The text is too big."));
}

TEST(Barcode2DView, RegistrationsAndScriptNames) {
  QStringList hints;
  for (int i = 0; i < kboObjects().Count(); ++i) {
    TkboObjectItem* item = kboObjects().Items(i);
    // The registry is shared by all object kinds, so the items of this class are picked out. Flags
    // carries the BarType the button creates, 0 to 2.
    if (item->ClassRef == &TkboBarcode2DView::StaticClassInfo())
      hints << item->ButtonHint + u'=' + QString::number(item->Flags);
  }
  EXPECT_EQ(hints.join(u' '), QStringLiteral("PDF417=0 DataMatrix=1 QRCode=2"));
  kbo::Owned<TkboComponent> made(
      TkboComponent::CreateForDesigner(TkboBarcode2DView::StaticClassInfo(), nullptr, 0x0100));
  EXPECT_EQ(kbo::As<TkboBarcode2DView>(made.get())->BarType(), bcCodePDF417);
  // The result is an index, so 0 or more means that an editor was found.
  EXPECT_GE(kboPropertyEditors().GetPropertyEditor(QStringLiteral("TkboBarcode2DProperties"), made.get(),
                                                   QStringLiteral("BarProperties")),
            0);

  auto script = kbo::MakeOwned<TzqScript>(nullptr);
  script->AddRTTI();
  struct Case {
    const char* Expression;
    int Value;
  };
  // Each name must evaluate to the number of its enumeration value. bcCodeEAN128C is a linear kind
  // and is checked beside the two-dimensional ones.
  for (const Case& c : {Case{"bcCodeQR", 2}, Case{"Level3", 4}, Case{"Binary", 3}, Case{"ecH", 3},
                        Case{"Size144x144", 30}, Case{"qrShift_JIS", 6}, Case{"bcCodeEAN128C", 24}}) {
    QString error;
    EXPECT_EQ(script->Evaluate(QLatin1String(c.Expression), error).AsInteger(), c.Value)
        << c.Expression << " " << error.toStdString();
  }
  for (const char* name :
       {"TkboBarcode2DView", "TkboPDF417Properties", "TkboBarcode2DProperties", "TkboBarCodeView"})
    EXPECT_NE(script->FindClass(QLatin1String(name)), nullptr) << name;
}
