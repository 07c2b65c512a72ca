// What drawing and printing a page costs when a file or a script declares
// far more than the page shows: each input drawn at 96 dpi into a window's
// worth of pixels and printed at 300 and 1200 dpi through the recording
// printer stays within a CPU and memory bound (measured from outside the
// program's code), or is refused with a clear message. The second part
// draws ordinary cases beside the way they were drawn before (a bitmap of
// the whole view, a whole copy of the picture per view): the same pixels.
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/objects/kboFill.h"
#include "model/objects/kboPictureView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboGraphicUtils.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboKeyedImages.h"
#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboPixelBudget.h"
#include "platform/io/kboStreams.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/model/run_script.h"
#include "tests/model/test_doubles.h"
#include "tests/pages/printer/recorded_print.h"
#include "tests/raster_inputs.h"
#include "tests/resource_use.h"

// Named, so that what it declares stays out of the other files of the
// program's unity batches.
namespace draw_cost {
namespace {

// ---------------------------------------------------------------------------
// Inputs

// A PNG of 3000 x 3000 (9 million pixels, 36 MB decoded): white with a
// band of each of three colours.
QByteArray LargePng() {
  QImage image(3000, 3000, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(0, 0, 1500, 500, Qt::red);
  p.fillRect(600, 1200, 1800, 600, Qt::blue);
  p.fillRect(2400, 0, 300, 3000, Qt::darkGreen);
  p.end();
  return raster_inputs::Encoded(image, "PNG", 100);  // least compression: made fast
}

// A vector picture with nothing in it whose header says Width x Height.
QByteArray EmptyVectorPicture(int32_t width, int32_t height) {
  const auto name = [](const QByteArray& text) { return char(text.size()) + text; };
  const auto int32 = [&name](const QByteArray& prop, int32_t value) {
    return name(prop) + '\x04' + QByteArray(reinterpret_cast<const char*>(&value), 4);
  };
  return "TPF0" + name("TlmfList") + name("") + int32("Width", width) + int32("Height", height) +
         QByteArray(2, '\0');
}

void LoadPicture(TPicture& picture, const QByteArray& bytes) {
  TMemoryStream stream(bytes);
  picture.LoadFromStream(stream);
}

// ---------------------------------------------------------------------------
// The table

// Where a page goes: a window at 96 dpi, or paper at a printer's resolution.
enum class Way { Screen96, Print300, Print1200 };

int DpiOf(Way way) { return way == Way::Screen96 ? 96 : way == Way::Print300 ? 300 : 1200; }

// The page of a report with its views, and its script's error.
struct PageUnderTest {
  TTestReport* Report = nullptr;
  TkboReportPage* Page = nullptr;
  std::vector<TkboView*> Views;
  QString ScriptError;
};

struct CostRow {
  std::string Name;
  // Puts the views on the page; what must be made before (a picture read)
  // is not measured.
  std::function<void(PageUnderTest&)> Build;
  // A script of the report run before the page is drawn, measured with it.
  QString Script;
  // What the script's error says; empty for none.
  QString Refusal;
  double CpuSeconds = 2;
  double MemoryMB = 256;
};

void PrintTo(const CostRow& row, std::ostream* os) { *os << row.Name; }

TkboPictureView* AddView(PageUnderTest& page, double left, double top, double width, double height) {
  auto* view = kbo::Create<TkboPictureView>(page.Page);
  view->SetName(QStringLiteral("P%1").arg(page.Views.size() + 1));
  view->SetBounds(left, top, width, height);
  page.Views.push_back(view);
  return view;
}

void Gradient(TkboPictureView* view, TkboGradientStyle style) {
  view->SetFillType(ftGradient);
  auto* fill = kbo::As<TkboGradientFill>(view->Fill());
  fill->SetStartColor(clYellow);
  fill->SetEndColor(clNavy);
  fill->SetGradientStyle(style);
}

// The large picture, read once for the whole table.
kbo::Owned<TPicture>& SharedPictureRead() {
  static kbo::Owned<TPicture> picture;
  return picture;
}

// The large picture shown by 40 views of 90 x 110 pixels, Shape sets each
// view.
std::function<void(PageUnderTest&)> SharedPicture(const std::function<void(TkboPictureView*)>& shape) {
  return [shape](PageUnderTest& page) {
    for (int i = 0; i < 40; ++i) {
      TkboPictureView* view = AddView(page, 10 + 95 * (i % 8), 10 + 115 * (i / 8), 90, 110);
      view->SetStretched(true);
      view->Picture()->Assign(SharedPictureRead().get());
      shape(view);
    }
  };
}

// A shape view of that kind, filled and outlined by a one-pixel pen.
TkboShapeView* AddShape(PageUnderTest& page, TkboShapeKind kind, double width, double height) {
  auto* shape = kbo::Create<TkboShapeView>(page.Page);
  shape->SetName(QStringLiteral("S%1").arg(page.Views.size() + 1));
  shape->SetBounds(0, 0, width, height);
  shape->SetShape(kind);
  shape->SetColor(clYellow);
  page.Views.push_back(shape);
  return shape;
}

// A row whose page is only drawn.
CostRow Drawn(std::string name, std::function<void(PageUnderTest&)> build) {
  return {std::move(name), std::move(build), QString(), QString()};
}

std::vector<CostRow> CostRows() {
  return {
      // A memo-sized view of 20,000 x 20,000 pixels with an elliptic
      // gradient, of which a window shows a corner.
      Drawn("HugeEllipticGradient",
            [](PageUnderTest& p) { Gradient(AddView(p, 0, 0, 20000, 20000), gsElliptic); }),
      // A full A4 page of gradient: at 1200 dpi a bitmap of the page would
      // be 139 million pixels.
      Drawn("PageEllipticGradient",
            [](PageUnderTest& p) { Gradient(AddView(p, 0, 0, 794, 1123), gsElliptic); }),
      // A gradient from both sides to the centre has a band a pixel: a
      // hundred million of them across, of which a window shows 800.
      Drawn("WideCentredGradient",
            [](PageUnderTest& p) { Gradient(AddView(p, -50'000'000, 0, 100'000'000, 500), gsHorizCenter); }),
      // An ellipse and a rounded rectangle ten million pixels high, of which
      // a window shows the top: the outline is found for the rows shown, in
      // far less than the outline of the whole height would take (a table
      // of 10 million rows, 80 MB).
      {"TallEllipse", [](PageUnderTest& p) { AddShape(p, skEllipse, 500, 10'000'000); }, QString(), QString(),
       0.25, 64},
      {"WideTallRoundRectangle",
       [](PageUnderTest& p) { AddShape(p, skRoundRectangle, 10'000'000, 10'000'000); }, QString(), QString(),
       0.25, 64},
      Drawn("SharedPicturePlain", SharedPicture([](TkboPictureView*) {})),
      Drawn("SharedPictureTransparent", SharedPicture([](TkboPictureView* v) {
              v->SetTransparent(true);
              v->SetTransparentColor(clWhite);
            })),
      Drawn("SharedPictureMirrored",
            SharedPicture([](TkboPictureView* v) { v->SetBounds(v->Left() + 90, v->Top(), -90, 110); })),
      // A script draws a vector picture that says it is 12,000 x 12,000
      // into a bitmap of that size: 576 MB asked for.
      {"VectorPictureIntoABitmap",
       [](PageUnderTest& p) {
         LoadPicture(*AddView(p, 0, 0, 50, 50)->Picture(), EmptyVectorPicture(12000, 12000));
       },
       "var B: TBitmap; begin B := TBitmap.Create; try B.Assign(P1.Picture) finally B.Free end end.",
       "The picture of 12000 x 12000 pixels has more than the 40 million a picture may have"},
  };
}

QString RunScript(TkboReport& report, const QString& text) {
  report.GetScriptText()->SetText(text);
  return kbotest::RunReportScript(report);
}

// Draws every view of the page as the window or the printer does.
void DrawPage(const PageUnderTest& page, Way way) {
  const auto drawViews = [&page](TCanvas& canvas, double scale) {
    for (TkboView* view : page.Views) kbotest::DrawAsPagesDo(view, canvas, scale);
  };
  if (way != Way::Screen96) {
    kbotest::PrintRecorded(DpiOf(way), drawViews);
    return;
  }
  QImage window(800, 600, QImage::Format_RGB32);
  window.fill(Qt::white);
  TCanvas canvas(&window);
  drawViews(canvas, 1);
}

class DrawCost : public ::testing::TestWithParam<std::tuple<Way, CostRow>> {
 protected:
  static void SetUpTestSuite() {
    SharedPictureRead() = kbo::MakeOwned<TPicture>();
    LoadPicture(*SharedPictureRead(), LargePng());
  }
  static void TearDownTestSuite() { SharedPictureRead().reset(); }
  void SetUp() override { kbo::ClearKeyedCache(); }
  void TearDown() override { kbo::ClearKeyedCache(); }
};

TEST_P(DrawCost, DrawingAndPrintingStayWithinTheirBounds) {
  const Way way = std::get<Way>(GetParam());
  const CostRow& row = std::get<CostRow>(GetParam());
  PageUnderTest page;
  kbo::Owned<TTestReport> report(kbo::Create<TTestReport>(nullptr));
  page.Report = report.get();
  page.Page = kbo::Create<TkboReportPage>(page.Report);
  page.Page->SetName(QStringLiteral("Page1"));
  row.Build(page);

  const TResourceUse use;
  ASSERT_TRUE(use.Measures()) << "the resident memory's high-water mark cannot be reset";
  if (!row.Script.isEmpty()) page.ScriptError = RunScript(*page.Report, row.Script);
  DrawPage(page, way);
  const double cpu = use.CpuSecondsUsed(), memory = use.PeakGrowthMB();

  EXPECT_TRUE(page.ScriptError.contains(row.Refusal)) << page.ScriptError.toStdString();
  EXPECT_EQ(page.ScriptError.isEmpty(), row.Refusal.isEmpty()) << page.ScriptError.toStdString();
  const bool sanitized = TResourceUse::Sanitized();
  EXPECT_LE(memory, sanitized ? 2 * row.MemoryMB + 64 : row.MemoryMB);
  EXPECT_LE(cpu, sanitized ? 10 * row.CpuSeconds : row.CpuSeconds);
}

std::string CostRowName(const ::testing::TestParamInfo<std::tuple<Way, CostRow>>& row) {
  static const char* const ways[] = {"Screen96", "Print300", "Print1200"};
  return std::string(ways[int(std::get<Way>(row.param))]) + std::get<CostRow>(row.param).Name;
}

INSTANTIATE_TEST_SUITE_P(EachWay, DrawCost,
                         ::testing::Combine(::testing::Values(Way::Screen96, Way::Print300, Way::Print1200),
                                            ::testing::ValuesIn(CostRows())),
                         CostRowName);

// ---------------------------------------------------------------------------
// The same pixels as before

// A canvas of 400 x 300, white, with the clip Clip (none when empty).
struct DrawSurface {
  explicit DrawSurface(const TRect& clip = TRect()) : Image(400, 300, QImage::Format_RGB32), Canvas(&Image) {
    Image.fill(Qt::white);
    if (!clip.IsEmpty()) Canvas.SetClipRect(clip);
  }
  QImage Image;
  TCanvas Canvas;
};

// How many pixels differ: none for the same drawing.
int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// The elliptic gradient as it was drawn: on a bitmap of the whole rectangle.
void OldEllipticGradient(TCanvas* canvas, const TRect& rect, TColor start, TColor end) {
  const int w = rect.Width(), h = rect.Height();
  TBitmap bitmap(w, h);
  TCanvas* bc = bitmap.Canvas();
  bc->Pen()->SetStyle(psClear);
  bc->Brush()->SetStyle(bsSolid);
  double l = -w / 4.0, t = -h / 4.0, r = w + w / 4.0, b = h + h / 4.0;
  const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
  const auto trunc = [](double v) { return int(v); };
  for (int i = 0; i <= 155; ++i) {
    l += dx;
    r -= dx;
    t += dy;
    b -= dy;
    bc->Brush()->SetColor(kboGradientStep(start, end, i, 155));
    bc->Ellipse(trunc(l), trunc(t), trunc(r), trunc(b));
  }
  canvas->Draw(rect.Left, rect.Top, &bitmap);
}

TEST(DrawnAsBefore, AnEllipticGradientShowsTheSamePixelsWhereverItIsCut) {
  const struct {
    const char* Name;
    TRect Rect;
    TRect Clip;
  } cases[] = {
      {"inside", TRect(17, 23, 317, 223), TRect()},
      {"past the edges", TRect(-150, -40, 330, 420), TRect()},
      {"clipped", TRect(5, 5, 395, 295), TRect(100, 60, 250, 170)},
      {"narrow", TRect(30, 30, 32, 230), TRect()},
      {"around the middle", TRect(-600, -450, 1000, 750), TRect()},
      {"at a corner", TRect(-50, -50, 1200, 1200), TRect()},
      {"a few pixels of it", TRect(-500, -500, 900, 800), TRect(203, 151, 206, 153)},
  };
  for (const auto& c : cases) {
    DrawSurface before(c.Clip), after(c.Clip);
    OldEllipticGradient(&before.Canvas, c.Rect, clYellow, clNavy);
    kboDrawGradient(&after.Canvas, c.Rect.Left, c.Rect.Top, c.Rect.Right, c.Rect.Bottom, clYellow, clNavy,
                    gsElliptic);
    EXPECT_EQ(DifferentPixels(after.Image, before.Image), 0) << c.Name;
    EXPECT_EQ(after.Canvas.GetClipRgn().Region, before.Canvas.GetClipRgn().Region) << c.Name;
  }
}

// A gradient from both sides to the centre as it was drawn: every band.
void OldCentredGradient(TCanvas* canvas, const TRect& r, TColor start, TColor end, bool across) {
  const int size = across ? r.Width() : r.Height(), half = size / 2;
  canvas->Brush()->SetStyle(bsSolid);
  for (int i = 0; i <= half; ++i) {
    canvas->Brush()->SetColor(kboGradientStep(start, end, i, half));
    if (across) {
      canvas->FillRect(r.Left + i, r.Top, r.Left + i + 1, r.Bottom);
      canvas->FillRect(r.Left + size - i - 1, r.Top, r.Left + size - i, r.Bottom);
    } else {
      canvas->FillRect(r.Left, r.Top + i, r.Right, r.Top + i + 1);
      canvas->FillRect(r.Left, r.Top + size - i - 1, r.Right, r.Top + size - i);
    }
  }
}

TEST(DrawnAsBefore, ACentredGradientShowsTheSamePixelsWhereverItIsCut) {
  const TRect rects[] = {TRect(17, 23, 317, 223), TRect(17, 23, 318, 224), TRect(-900, -700, 330, 420),
                         TRect(-300, 250, 2000, 900), TRect(5, 5, 395, 295)};
  const TRect clips[] = {TRect(), TRect(100, 60, 250, 170), TRect(380, 0, 400, 300)};
  for (const bool across : {true, false})
    for (const TRect& rect : rects)
      for (const TRect& clip : clips) {
        DrawSurface before(clip), after(clip);
        OldCentredGradient(&before.Canvas, rect, clYellow, clNavy, across);
        kboDrawGradient(&after.Canvas, rect.Left, rect.Top, rect.Right, rect.Bottom, clYellow, clNavy,
                        across ? gsHorizCenter : gsVertCenter);
        EXPECT_EQ(DifferentPixels(after.Image, before.Image), 0)
            << (across ? "across " : "down ") << rect.Left << "," << rect.Top << " clip " << clip.Left;
      }
}

// A picture of 64 x 48 with a white background, colour bands and, for
// Alpha, half-transparent pixels.
QImage Sample(bool alpha) {
  QImage image(64, 48, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(5, 3, 30, 10, Qt::red);
  p.fillRect(20, 20, 40, 20, Qt::blue);
  for (int i = 0; i < 48; i += 3) p.fillRect(i, i, 2, 2, QColor(0, 128, 0, alpha ? 128 : 255));
  return image;
}

TEST(DrawnAsBefore, APictureShowsTheSamePixelsTransparentMirroredAndPrinted) {
  const TRect rects[] = {TRect(10, 10, 74, 58), TRect(10, 10, 138, 106), TRect(10, 10, 42, 34),
                         TRect(-20, 250, 380, 550)};
  for (const bool alpha : {false, true}) {
    TBitmap bitmap;
    bitmap.SetImage(Sample(alpha));
    const QImage& image = bitmap.Image();
    for (const TRect& rect : rects) {
      const std::string name = std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()) +
                               (alpha ? " with alpha" : " opaque");
      {
        // Transparent: the whole picture copied with its white left out.
        DrawSurface before, after;
        QImage masked = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < masked.height(); ++y)
          for (int x = 0; x < masked.width(); ++x)
            if ((masked.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) masked.setPixel(x, y, 0);
        before.Canvas.StretchDrawImage(rect, masked);
        kboDrawGraphic(&after.Canvas, rect, &bitmap, false, false, true, clWhite);
        EXPECT_EQ(DifferentPixels(after.Image, before.Image), 0) << "transparent " << name;
      }
      {
        // Mirrored: the whole picture copied mirrored.
        DrawSurface before, after;
        before.Canvas.StretchDrawImage(rect, image.mirrored(true, false));
        kboDrawGraphic(&after.Canvas, TRect(rect.Right, rect.Top, rect.Left, rect.Bottom), &bitmap, false);
        EXPECT_EQ(DifferentPixels(after.Image, before.Image), 0) << "mirrored " << name;
      }
      {
        // Printed: the picture copied onto white in 32 bits, then smoothed.
        DrawSurface before, after;
        TBitmap copy(image.width(), image.height());
        copy.SetPixelFormat(pf32bit);
        copy.Canvas()->Draw(0, 0, &bitmap);
        kboHalftoneStretch(&before.Canvas, rect, copy);
        kboDrawGraphic(&after.Canvas, rect, &bitmap, true);
        EXPECT_EQ(DifferentPixels(after.Image, before.Image), 0) << "printed " << name;
      }
    }
  }
}

// A picture shown transparent by many views is keyed once, and the copy
// counts in the pixel account while it is kept.
TEST(DrawnAsBefore, ATransparentPictureIsKeyedOnceForAllItsViews) {
  kbo::ClearKeyedCache();
  TBitmap shared;
  shared.SetImage(Sample(false));
  const int made = kbo::KeyedCopiesMade();
  const int64_t held = kbo::ProcessPixelAccount()->Held();
  DrawSurface surface;
  for (int i = 0; i < 10; ++i) {
    TBitmap view;
    view.Assign(&shared);
    kboDrawGraphic(&surface.Canvas, TRect(10 * i, 0, 10 * i + 64, 48), &view, false, false, true, clWhite);
  }
  EXPECT_EQ(kbo::KeyedCopiesMade(), made + 1);
  EXPECT_EQ(kbo::ProcessPixelAccount()->Held(), held + 64 * 48);
  kbo::ClearKeyedCache();
  EXPECT_EQ(kbo::ProcessPixelAccount()->Held(), held);
}

}  // namespace
}  // namespace draw_cost
