// The barcode object over a generator double: its size from the symbol at
// Zoom, the digit room of EAN and UPC, the alignment, the error text, the
// font clamp, its data and its bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "model/objects/kboBarcode.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboMath.h"
#include "tests/model/objects/draw_log.h"
#include "tests/model/objects/view_fixture.h"
#include "tests/platform/canvas_testutil.h"

namespace {

// Eight modules a character. Letters can't be encoded; nothing can in MSI.
// Records what it is asked to draw and the settings it has then.
class TTestBarcode : public TkboCustomBarcode {
  KBO_CLASS(TTestBarcode, TkboCustomBarcode)
 public:
  using TkboCustomBarcode::TkboCustomBarcode;
  struct Call {
    TRect Rect;
    bool ShowText;
    QString Text;
  };
  int GetWidth() override {
    if (Typ() == bcCodeMSI) throw Exception(QStringLiteral("TTestBarcode: wrong BarcodeType"));
    for (QChar c : Text())
      if (c.isLetter()) throw Exception(QStringLiteral("Barcode must be numeric"));
    return 8 * int(Text().size());
  }
  void DrawBarcode(TCanvas*, const TRect& rect, bool showText) override {
    Calls.push_back({rect, showText, Text()});
  }
  std::vector<Call> Calls;
};

}  // namespace

KBO_CLASS_INFO(TTestBarcode, c) {}

namespace {

// Views made while it lives get the double as their generator.
class TTestBarcodeClass {
 public:
  TTestBarcodeClass()
      : FSaved(std::exchange(kboBarcodeClass, [](TComponent* owner) -> TkboCustomBarcode* {
          return kbo::Create<TTestBarcode>(owner);
        })) {}
  ~TTestBarcodeClass() { kboBarcodeClass = FSaved; }
  TTestBarcodeClass(const TTestBarcodeClass&) = delete;
  TTestBarcodeClass& operator=(const TTestBarcodeClass&) = delete;

 private:
  TkboBarcodeClass FSaved;
};

class BarcodeView : public ::testing::Test {
 protected:
  void SetUp() override {
    view = kbo::Create<TkboBarCodeView>(nullptr);
    view->SetBounds(10, 20, 30, 50);
    view->Frame()->SetTyp({});
  }
  void TearDown() override { TObject::Free(view); }
  TTestBarcode* Generator() const { return static_cast<TTestBarcode*>(view->Barcode()); }
  // Draws the view at Scale on a recording canvas.
  void Draw(TDrawLog& log, double scale = 1) { view->Draw(&log, scale, scale, 0, 0); }
  TTestBarcodeClass generatorClass;
  TkboBarCodeView* view = nullptr;
};

}  // namespace

TEST_F(BarcodeView, Defaults) {
  EXPECT_EQ(view->BarType(), bcCode39);
  EXPECT_EQ(view->Text(), "12345678");
  EXPECT_TRUE(view->ShowText());
  EXPECT_EQ(view->WideBarRatio(), 2);
  EXPECT_EQ(view->Zoom(), 1);
  EXPECT_EQ(view->Font()->Name(), "Arial");
  EXPECT_EQ(view->Font()->Size(), 9);
  EXPECT_EQ(view->GetDescription(), "Barcode object");
  ASSERT_NE(Generator(), nullptr);
}

TEST_F(BarcodeView, TheSymbolSetsTheSizeAtZoomWithRoomForTheDigits) {
  struct Case {
    TkboBarcodeType typ;
    double zoom;
    int rotation;
    double width, height;
    int left, right;  // of the rectangle the symbol is drawn in, at scale 2
  };
  // "12345678" is 64 modules; the view starts 30 x 50 at (10, 20), drawn
  // from (20, 40). EAN-13 and UPC-A keep 8 modules on the left, UPC-A and
  // UPC-E 9 on the right.
  const Case cases[] = {
      {bcCode39, 1, 0, 64, 50, 20, 148},
      {bcCode39, 2.5, 0, 160, 50, 20, 340},
      {bcCodeEAN13, 1, 0, 72, 50, 36, 164},
      {bcCodeEAN13, 2, 180, 144, 50, 36, 308},
      {bcCodeUPC_A, 1, 0, 81, 50, 36, 164},
      {bcCodeUPC_A, 1.5, 0, 121.5, 50, 36, 245},
      {bcCodeUPC_E0, 1, 0, 73, 50, 20, 148},
      {bcCodeUPC_E1, 1, 0, 73, 50, 20, 148},
      // on its side the height follows the symbol
      {bcCode39, 1, 90, 30, 64, 20, 80},
      {bcCodeEAN13, 2, 270, 30, 144, 36, 80},
  };
  for (const Case& c : cases) {
    view->SetBounds(10, 20, 30, 50);
    view->SetBarType(c.typ);
    view->SetZoom(c.zoom);
    view->SetRotation(c.rotation);
    Generator()->Calls.clear();
    TDrawLog log;
    Draw(log, 2);
    EXPECT_DOUBLE_EQ(view->Width(), c.width) << c.typ << " at " << c.zoom << ", " << c.rotation;
    EXPECT_DOUBLE_EQ(view->Height(), c.height) << c.typ << " at " << c.zoom << ", " << c.rotation;
    EXPECT_EQ(view->Left(), 10);
    ASSERT_EQ(Generator()->Calls.size(), 1u);
    EXPECT_EQ(Generator()->Calls[0].Rect, TRect(c.left, 40, c.right, int(Round(40 + 2 * c.height))))
        << c.typ << " at " << c.zoom << ", " << c.rotation;
    EXPECT_TRUE(log.Texts.empty());
  }
}

TEST_F(BarcodeView, TheGeneratorTakesTheViewsSettings) {
  view->SetBarType(bcCodeEAN8);
  view->SetRotation(180);
  view->SetCalcCheckSum(true);
  view->SetWideBarRatio(2.5);
  view->SetShowText(false);
  view->SetText("5512345");
  view->Font()->SetStyle({fsBold});
  TDrawLog log;
  Draw(log);
  TTestBarcode* g = Generator();
  EXPECT_EQ(g->Typ(), bcCodeEAN8);
  EXPECT_EQ(g->Angle(), 180);
  EXPECT_TRUE(g->Checksum());
  EXPECT_EQ(g->Ratio(), 2.5);
  EXPECT_TRUE(g->Font()->Equals(*view->Font()));
  // Without a colour the spaces are white.
  EXPECT_EQ(g->Color(), clWhite);
  ASSERT_EQ(g->Calls.size(), 1u);
  EXPECT_EQ(g->Calls[0].Text, "5512345");
  EXPECT_FALSE(g->Calls[0].ShowText);
  view->SetColor(clYellow);
  Draw(log);
  EXPECT_EQ(g->Color(), clYellow);
}

TEST_F(BarcodeView, HAlignKeepsTheRightEdgeOrTheCentre) {
  struct Case {
    TkboHAlign align;
    double left;
  };
  // 200 wide at 100, 64 after drawing.
  const Case cases[] = {{haLeft, 100}, {haRight, 236}, {haCenter, 168}, {haBlock, 100}};
  for (const Case& c : cases) {
    view->SetBounds(100, 0, 200, 50);
    view->SetHAlign(c.align);
    TDrawLog log;
    Draw(log);
    EXPECT_DOUBLE_EQ(view->Left(), c.left) << c.align;
    EXPECT_DOUBLE_EQ(view->Width(), 64);
  }
}

TEST_F(BarcodeView, AnUnencodableTextIsSizedAsTheStandInAndShowsTheMessageInRed) {
  struct Case {
    TkboBarcodeType typ;
    double scale;
    int dpi;  // of a printer's canvas; 0 for a screen's
    double width;
    int fontHeight;
    const char* message;
  };
  const Case cases[] = {
      // 8 points at 96 per inch: 11 pixels, at scale 2 MulDiv(16, 96, 72) = 21
      {bcCode39, 1, 0, 64, -11, "Barcode must be numeric"},
      {bcCode39, 2, 0, 64, -21, "Barcode must be numeric"},
      // a printer's scale holds its resolution already: 8 points at 600 dpi
      // are 67 pixels (50 points there would be 417)
      {bcCode39, 6.25, 600, 64, -67, "Barcode must be numeric"},
      // not even the stand-in: the size stays
      {bcCodeMSI, 1, 0, 30, -11, "TTestBarcode: wrong BarcodeType"},
  };
  for (const Case& c : cases) {
    view->SetBounds(10, 20, 30, 50);
    view->SetBarType(c.typ);
    view->SetText("A1");
    Generator()->Calls.clear();
    TDrawLog log;
    log.Font()->BindToDevice(c.dpi);
    Draw(log, c.scale);
    EXPECT_DOUBLE_EQ(view->Width(), c.width) << c.message;
    EXPECT_EQ(view->Text(), "A1");
    EXPECT_TRUE(Generator()->Calls.empty());
    // Broken at the blanks to the width of the box.
    ASSERT_GT(log.Texts.size(), 1u);
    QStringList lines;
    for (const TDrawLog::Text& line : log.Texts) lines << line.Text;
    EXPECT_EQ(lines.join(u' '), c.message);
    const TDrawLog::Text& t = log.Texts[0];
    EXPECT_EQ(t.FontName, "Arial");
    EXPECT_EQ(t.FontColor, clRed);
    EXPECT_EQ(t.FontHeight, c.fontHeight) << c.scale;
    const int x = int(Round(10 * c.scale)), y = int(Round(20 * c.scale));
    EXPECT_EQ(t.Rect, TRect(x + 2, y + 2, int(Round((10 + c.width) * c.scale)), int(Round(70 * c.scale))));
  }
}

TEST_F(BarcodeView, AZoomBelowATenThousandthBecomesOne) {
  for (double zoom : {0.0, 0.00009, -3.0, std::nan(""), HUGE_VAL}) {
    view->SetZoom(zoom);
    TDrawLog log;
    Draw(log);
    EXPECT_EQ(view->Zoom(), 1) << zoom;
    EXPECT_DOUBLE_EQ(view->Width(), 64) << zoom;
  }
  view->SetZoom(0.0001);
  TDrawLog log;
  Draw(log);
  EXPECT_DOUBLE_EQ(view->Width(), 0.0064);
}

TEST_F(BarcodeView, AFontOfTenPointsOrMoreBecomesNine) {
  struct Case {
    int size, result;
  };
  const Case cases[] = {{12, 9}, {10, 9}, {8, 8}, {9, 9}, {48, 9}};
  for (const Case& c : cases) {
    view->Font()->SetSize(c.size);
    EXPECT_EQ(view->Font()->Size(), c.result) << c.size;
    TFont font;
    font.SetName("Courier New");
    font.SetSize(c.size);
    view->SetFont(&font);
    EXPECT_EQ(view->Font()->Size(), c.result) << c.size;
    EXPECT_EQ(view->Font()->Name(), "Courier New");
  }
}

TEST(BarcodeViewWithoutGenerator, DrawsBackgroundAndFrameOnly) {
  ASSERT_EQ(kboBarcodeClass, nullptr);
  auto* view = kbo::Create<TkboBarCodeView>(nullptr);
  EXPECT_EQ(view->Barcode(), nullptr);
  view->SetBounds(1, 1, 8, 4);
  view->SetColor(clRed);
  view->Frame()->SetTyp({});
  kbotest::Surface s(10, 6);
  view->Draw(s.Canvas.get(), 1, 1, 0, 0);
  EXPECT_EQ(s.Rows(), kbotest::Pic({"..........",  //
                                    ".rrrrrrrr.",  //
                                    ".rrrrrrrr.",  //
                                    ".rrrrrrrr.",  //
                                    ".rrrrrrrr.",  //
                                    ".........."}));
  EXPECT_EQ(view->Width(), 8);
  TObject::Free(view);
}

TEST_F(BarcodeView, BoundsHoldTheTextBesideTheBars) {
  // A new bitmap's canvas has no width: any text stands out, by half its
  // width and 2.
  TCanvas measure;
  measure.Font()->Assign(view->Font());
  const double a = int(Round(measure.TextWidth("12345678") / 2.0)) + 2;
  ASSERT_GT(a, 2);
  struct Case {
    TkboBarcodeType typ;
    int rotation;
    double left, top, right, bottom;
  };
  // The view at (10, 20), 30 x 50; the symbol is 64 modules, 72 for EAN-13
  // and 81 for UPC-A.
  const Case cases[] = {
      {bcCode39, 0, 10 - a, 20, 74 + a, 70},
      {bcCode39, 180, 10 - a, 20, 74 + a, 70},
      {bcCodeEAN13, 0, 2, 20, 82 + a, 70},
      {bcCodeEAN13, 180, 10 - a, 20, 90, 70},
      {bcCodeUPC_A, 0, 2, 20, 99, 70},
      {bcCodeUPC_E0, 180, 2, 20, 83 + a, 70},
      // on its side the text is not measured
      {bcCode39, 90, 10, 20, 40, 84},
      {bcCodeEAN13, 90, 10, 20, 40, 100},
      {bcCodeEAN13, 270, 10, 12, 40, 92},
      {bcCodeUPC_A, 270, 10, 12, 40, 109},
      {bcCodeUPC_E1, 90, 10, 12, 40, 93},
      // other angles: the bounds as they are
      {bcCodeEAN13, 45, 10, 20, 40, 92},
  };
  for (const Case& c : cases) {
    view->SetBounds(10, 20, 30, 50);
    view->SetBarType(c.typ);
    view->SetRotation(c.rotation);
    const QRectF r = view->GetRealBounds();
    EXPECT_EQ(r, QRectF(QPointF(c.left, c.top), QPointF(c.right, c.bottom))) << c.typ << " at " << c.rotation;
  }
}

class BarcodeData : public FieldViewInReport<TkboBarCodeView> {};

TEST_F(BarcodeData, TextComesFromTheFieldElseTheExpression) {
  report->SetCalc("code", 4711);
  bound->SetExpression("code");
  bound->GetData();
  EXPECT_EQ(bound->Text(), "4711");

  bound->SetDataSet(dataSet);
  bound->SetDataField("F");
  const std::pair<Variant, const char*> cases[] = {{123, "123"}, {"ABC-1", "ABC-1"}, {Null(), ""}};
  for (const auto& [value, text] : cases) {
    field = value;
    bound->GetData();
    EXPECT_EQ(bound->Text(), text);
  }
  EXPECT_EQ(report->Calcs.count("code"), 1);

  // Neither: the text stays.
  bound->SetDataField("");
  bound->SetExpression("");
  bound->SetText("kept");
  bound->GetData();
  EXPECT_EQ(bound->Text(), "kept");
}

TEST_F(BarcodeData, TheFontIsItsOwnInABandOfAnother) {
  TFont big;
  big.SetName("Courier New");
  big.SetSize(20);
  band->SetFont(&big);
  auto* other = kbo::Create<TkboBarCodeView>(band);
  EXPECT_EQ(other->Font()->Name(), "Arial");
  EXPECT_EQ(other->Font()->Size(), 9);
  EXPECT_FALSE(other->ParentFont());
}
