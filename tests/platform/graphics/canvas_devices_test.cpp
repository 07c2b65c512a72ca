// The canvas on the other paint devices: PDF writer, printer (to a PDF
// file), a widget being painted, and the resolution each reports.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include "tests/platform/canvas_testutil.h"

namespace {
// Font and pen are sized from the resolution, so they look alike on each device: at 600 pixels per
// inch the font height is -100, a sixth of an inch, and the pen is 6 pixels wide. The coordinates
// are plain device pixels and do not scale.
void DrawSample(TCanvas* c) {
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-c->PixelsPerInchY() / 6);
  c->Brush()->SetStyle(bsCross);
  c->Brush()->SetColor(clBlue);
  c->Pen()->SetWidth(c->PixelsPerInchY() / 96);
  c->Rectangle(100, 100, 2000, 1000);
  // Set after the rectangle, because realising a brush sets the background mode too. It also
  // leaves the gaps of the dashed line below unpainted.
  c->SetBkMode(TRANSPARENT);
  c->TextOut(150, 150, QStringLiteral("PDF text \u00e9"));
  c->Pen()->SetStyle(psDash);
  c->Line(100, 1200, 2000, 1200);
}
}  // namespace

TEST(CanvasDevices, PdfWriterCanvas) {
  QTemporaryDir dir;
  const QString file = dir.filePath("out.pdf");
  {
    QPdfWriter writer(file);
    writer.setResolution(600);
    TCanvas canvas(&writer);
    canvas.SetPrinterCanvas(true);
    EXPECT_TRUE(canvas.IsPrinterCanvas());
    EXPECT_EQ(canvas.PixelsPerInchX(), 600);
    EXPECT_EQ(canvas.PixelsPerInchY(), 600);
    // At 600 pixels per inch this asks for a drawing area of more than 6.67 inches.
    EXPECT_GT(canvas.DeviceWidth(), 4000);
    DrawSample(&canvas);
    // Ends the painting while the writer still exists. The file is read only after the block has
    // closed the writer.
    canvas.ReleaseHandle();
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // The signature alone would pass for a file with nothing drawn; the size asks for more.
  EXPECT_GT(bytes.size(), 1000);
}

TEST(CanvasDevices, PrinterToPdfFileThroughAPainterOfTheCaller) {
  QTemporaryDir dir;
  const QString file = dir.filePath("print.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QPainter painter(&printer);
    TCanvas canvas;
    canvas.SetPainter(&painter);
    // The printer chooses its own resolution, so the canvas is compared with the printer and not
    // with a fixed number.
    EXPECT_EQ(canvas.PixelsPerInchY(), printer.resolution());
    DrawSample(&canvas);
    // The page is turned on the printer while the painter stays active, and the canvas goes on
    // drawing through the same painter.
    printer.newPage();
    canvas.TextOut(100, 100, "page 2");
    canvas.SetPainter(nullptr);
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

namespace {
// Qt lets a painter work on a widget only during its paint event, so the canvas borrows one made
// there and lets it go before the event returns.
class PaintedWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TCanvas canvas;
    canvas.SetPainter(&painter);
    canvas.Brush()->SetColor(clRed);
    canvas.Pen()->SetStyle(psClear);
    canvas.Rectangle(10, 10, 31, 21);  // without a pen: 10..29 by 10..19
    canvas.SetPainter(nullptr);
  }
};
}  // namespace

TEST(CanvasDevices, WidgetPaintedThroughItsPaintEvent) {
  PaintedWidget w;
  w.resize(50, 40);
  // Grabbing renders the widget through its paint event without showing it on a screen. The checks
  // take the first and last pixels inside the figure and the nearest ones past its right and
  // bottom edges.
  const QImage image = w.grab().toImage();
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(29, 19), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(30, 19), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(29, 20), QColor(Qt::red));
}

TEST(CanvasDevices, HatchesGrowOnFinerDevices) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  // 7559 x 0.0254 is 191.9986, which rounds to 192, twice the usual 96.
  image.setDotsPerMeterX(7559);  // 192 pixels per inch
  image.setDotsPerMeterY(7559);
  TCanvas canvas(&image);
  EXPECT_EQ(canvas.PixelsPerInchY(), 192);
  canvas.Brush()->SetStyle(bsHorizontal);
  canvas.Brush()->SetColor(clBlack);
  canvas.FillRect(TRect(0, 0, 40, 40));
  // Finishes the canvas's drawing before the image is read directly.
  canvas.ReleaseHandle();
  // row 3 of each 8-pixel cell, now two rows (6, 7) of each 16
  EXPECT_EQ(image.pixel(0, 6) & 0xFFFFFF, 0u);
  EXPECT_EQ(image.pixel(0, 7) & 0xFFFFFF, 0u);
  EXPECT_EQ(image.pixel(0, 8) & 0xFFFFFF, 0xFFFFFFu);
  // Row 22 is 16 + 6, the same line in the next cell, so the spacing has doubled along with the
  // thickness.
  EXPECT_EQ(image.pixel(0, 22) & 0xFFFFFF, 0u);
}
