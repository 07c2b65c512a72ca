// The two-dimensional base with a small generator of its own: sizes with
// text and quiet zone, the four rotations, the bitmap path below scale 1,
// the limits of the sizes, copying, and what a failed encoding leaves.
#include <gtest/gtest.h>

#include "barcode/twod/kboBarcode2DBase.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/exception_message.h"
#include "tests/platform/canvas_testutil.h"

namespace {

// Two rows by three columns per letter of the text: the top-left module and
// the whole second row dark, so that every rotation shows where the corner
// went. The text "fail" can't be encoded.
class TCornerGenerator : public TkboBarcode2DBase {
  KBO_CLASS(TCornerGenerator, TkboBarcode2DBase)
 public:
  TCornerGenerator() { SetText(QStringLiteral("A")); }
  void AfterConstruction() override {
    TkboBarcode2DBase::AfterConstruction();
    Reencode();
  }
  void SetText(const QString& value) override {
    if (value == Text()) return;
    SetTextField(value);
    if (Encodings >= 0) Reencode();
  }
  int Encodings = -1;

 protected:
  void Encode() override {
    ++Encodings;
    if (Text() == QLatin1String("fail")) throw Exception(QStringLiteral("cannot"));
    const int columns = 3 * int(Text().size());
    ClearImage(2, columns);
    SetDark(0, 0);
    for (int c = 0; c < columns; ++c) SetDark(1, c);
  }
};

}  // namespace

KBO_CLASS_INFO(TCornerGenerator, c) {}

namespace {

struct Generator {
  TCornerGenerator* G = kbo::Create<TCornerGenerator>();
  Generator() {
    G->Encodings = 0;
    G->SetShowText(false);
  }
  ~Generator() { TObject::Free(G); }
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;
  TCornerGenerator* operator->() const { return G; }
};

// The symbol drawn at (X, Y) on a white image of W x H pixels.
QString Drawn(TCornerGenerator* g, int w, int h, double scale = 1, int x = 0, int y = 0) {
  kbotest::Surface s(w, h);
  g->Draw(s.Canvas.get(), scale, scale, x, y);
  return s.Rows();
}

}  // namespace

TEST(Barcode2DBase, SizesCountQuietZoneAndTextButNeverTheTextInTheWidth) {
  Generator g;
  g->SetPixelWidth(4);
  g->SetPixelHeight(5);
  EXPECT_EQ(g->GetWidth(), 3 * 4);
  EXPECT_EQ(g->GetHeight(), 2 * 5);
  g->SetShowText(true);
  ASSERT_EQ(g->Font()->Height(), -12);
  EXPECT_EQ(g->GetTextHeight(), 15);
  EXPECT_EQ(g->GetHeight(), 2 * 5 + 15);
  EXPECT_EQ(g->GetWidth(), 3 * 4);
  g->SetQuietZone(10);
  EXPECT_EQ(g->GetWidth(), 3 * 4 + 20);
  EXPECT_EQ(g->GetHeight(), 2 * 5 + 15 + 20);
}

TEST(Barcode2DBase, EveryRightAngleTurnsTheModulesCounterClockwise) {
  struct Case {
    int Rotation;
    QString Picture;
  };
  const Case cases[] = {
      {0, kbotest::Pic({"#....", "###..", ".....", "....."})},
      {90, kbotest::Pic({".#...", ".#...", "##...", "....."})},
      {180, kbotest::Pic({"###..", "..#..", ".....", "....."})},
      {270, kbotest::Pic({"##...", "#....", "#....", "....."})},
      {45, kbotest::Pic({".....", ".....", ".....", "....."})},
  };
  for (const Case& c : cases) {
    Generator g;
    g->SetPixelWidth(1);
    g->SetPixelHeight(1);
    g->SetRotation(c.Rotation);
    EXPECT_EQ(Drawn(g.G, 5, 4), c.Picture) << c.Rotation;
  }
}

TEST(Barcode2DBase, QuietZoneAndZoomMoveAndScaleTheModules) {
  Generator g;
  g->SetPixelWidth(1);
  g->SetPixelHeight(1);
  g->SetQuietZone(1);
  g->SetZoom(2);
  EXPECT_EQ(Drawn(g.G, 9, 7), kbotest::Pic({".........", ".........", "..##.....", "..##.....", "..######.",
                                            "..######.", "........."}));
  // The scale of the canvas multiplies with the zoom, the quiet zone too.
  EXPECT_EQ(Drawn(g.G, 16, 12, 2).count(u'#'), 4 * 4 + 12 * 4);
  EXPECT_EQ(Drawn(g.G, 16, 12, 2).split(u'\n')[4], QStringLiteral("....####........"));
}

TEST(Barcode2DBase, BelowScaleOneTheSymbolIsStretchedFromAFullSizeBitmap) {
  Generator g;
  g->SetText(QStringLiteral("AAAA"));  // 12 x 2 modules
  g->SetPixelWidth(4);
  g->SetPixelHeight(4);
  g->SetQuietZone(4);
  kbotest::Surface s(40, 20);
  g->Draw(s.Canvas.get(), 0.5, 0.5, 3, 1);
  // 48 x 8 pixels at half size, behind a quiet zone of 2 pixels at the scale.
  EXPECT_EQ(s.Ink(TRect(0, 0, 40, 20)), TRect(5, 3, 29, 7));
  EXPECT_TRUE(g->ErrorText().isEmpty());
}

TEST(Barcode2DBase, SizesFromOutsideAreHeldWithinTheirLimits) {
  Generator g;
  struct Case {
    double Zoom;
    double Expected;
  };
  for (const Case& c : {Case{1e300, kboMax2DZoom}, Case{-3, 0}, Case{std::nan(""), 1}, Case{2.5, 2.5}}) {
    g->SetZoom(c.Zoom);
    EXPECT_EQ(g->Zoom(), c.Expected) << c.Zoom;
  }
  g->SetPixelWidth(2000000000);
  g->SetPixelHeight(-5);
  g->SetQuietZone(2000000000);
  EXPECT_EQ(g->PixelWidth(), kboMax2DModulePixels);
  EXPECT_EQ(g->PixelHeight(), 0);
  EXPECT_EQ(g->QuietZone(), kboMax2DQuietZone);
}

TEST(Barcode2DBase, ABitmapTooBigToMakeIsAnErrorTextUntilTakenBack) {
  Generator g;
  g->SetText(QString(300, u'A'));  // 900 x 2 modules
  g->SetPixelWidth(kboMax2DModulePixels);
  g->SetPixelHeight(kboMax2DModulePixels);
  kbotest::Surface s(50, 50);
  g->Draw(s.Canvas.get(), 0.01, 0.01, 0, 0);
  EXPECT_EQ(g->ErrorText(), QStringLiteral("The symbol is too big to draw."));
  EXPECT_EQ(s.Ink(TRect(0, 0, 50, 50)), TRect());
  g->TakeBackDrawError();
  EXPECT_TRUE(g->ErrorText().isEmpty());
  // A text typed into ErrorText is no drawing's to take back.
  g->SetErrorText(QStringLiteral("typed"));
  g->TakeBackDrawError();
  EXPECT_EQ(g->ErrorText(), QStringLiteral("typed"));
}

TEST(Barcode2DBase, AssignCopiesTheSettingsAndTheTextWithoutEncoding) {
  Generator source, copy;
  source->SetText(QStringLiteral("AB"));
  source->SetRotation(90);
  source->SetZoom(3);
  source->SetPixelWidth(7);
  source->SetPixelHeight(9);
  source->SetFontScaled(false);
  source->Font()->SetName(QStringLiteral("Courier"));
  source->SetColor(clRed);
  source->SetColorBar(clBlue);
  source->SetErrorText(QStringLiteral("shown"));
  source->SetQuietZone(6);
  const int encodings = copy->Encodings;
  copy->Assign(source.G);
  EXPECT_EQ(copy->Encodings, encodings);
  EXPECT_EQ(copy->Text(), QStringLiteral("AB"));
  EXPECT_EQ(copy->ColumnCount(), 3);  // the image of its own text stays
  EXPECT_EQ(copy->Rotation(), 90);
  EXPECT_EQ(copy->Zoom(), 3);
  EXPECT_EQ(copy->PixelWidth(), 7);
  EXPECT_EQ(copy->PixelHeight(), 9);
  EXPECT_FALSE(copy->FontScaled());
  EXPECT_EQ(copy->Font()->Name(), QStringLiteral("Courier"));
  EXPECT_EQ(copy->Color(), clRed);
  EXPECT_EQ(copy->ColorBar(), clBlue);
  EXPECT_EQ(copy->ErrorText(), QStringLiteral("shown"));
  EXPECT_EQ(copy->QuietZone(), 6);
}

TEST(Barcode2DBase, AFailedEncodingClearsTheSymbolAndShowsItsMessageUntilTheNextSuccess) {
  Generator g;
  g->SetText(QStringLiteral("AB"));
  EXPECT_EQ(MessageOf<Exception>([&] { g->SetText(QStringLiteral("fail")); }), QStringLiteral("cannot"));
  EXPECT_EQ(g->Text(), QStringLiteral("fail"));
  EXPECT_EQ(g->ErrorText(), QStringLiteral("cannot"));
  EXPECT_EQ(g->RowCount(), 0);
  EXPECT_EQ(Drawn(g.G, 8, 4).count(u'#'), 0);
  g->SetText(QStringLiteral("A"));
  EXPECT_TRUE(g->ErrorText().isEmpty());
  EXPECT_EQ(g->RowCount(), 2);
}
