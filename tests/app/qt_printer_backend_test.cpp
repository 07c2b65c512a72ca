// The Qt printer backend's settings on the Qt printer (no printer needed: a
// job with a file name goes to Qt's PDF output).
#include <gtest/gtest.h>

#include "app/qtprinter/kboQtPrinterBackend.h"

namespace {

TkboJobSettings FileJob(int paper, double width, double height, TPrinterOrientation orientation,
                        int duplex = 1) {
  TkboJobSettings job;
  job.Page = {paper, width, height, orientation};
  job.FileName = QStringLiteral("/nonexistent/never-written.pdf");
  return job;
}

}  // namespace

TEST(QtPrinterBackend, DuplexCodesMapToTheirBindingEdge) {
  // Qt's PDF output keeps no duplex, so the mapping is asked directly; the
  // CUPS tests see it reach a real job.
  EXPECT_EQ(TkboQtPrinterBackend::QtDuplex(1), QPrinter::DuplexNone);
  EXPECT_EQ(TkboQtPrinterBackend::QtDuplex(2), QPrinter::DuplexLongSide);
  EXPECT_EQ(TkboQtPrinterBackend::QtDuplex(3), QPrinter::DuplexShortSide);
  EXPECT_EQ(TkboQtPrinterBackend::QtDuplex(0), QPrinter::DuplexNone);
}

TEST(QtPrinterBackend, StandardPapersAreQtsStandardSizes) {
  TkboQtPrinterBackend backend;
  struct Case {
    int Paper;
    double Width, Height;
    TPrinterOrientation Orientation;
    QPageSize::PageSizeId Id;
  };
  for (const Case& c :
       {Case{9, 210, 297, poPortrait, QPageSize::A4}, Case{11, 148, 210, poLandscape, QPageSize::A5},
        Case{1, 215.9, 279.4, poPortrait, QPageSize::Letter},
        Case{5, 215.9, 355.6, poPortrait, QPageSize::Legal},
        Case{256, 100, 150, poLandscape, QPageSize::Custom}}) {
    backend.SetJobSettings(FileJob(c.Paper, c.Width, c.Height, c.Orientation));
    const QPageLayout layout = backend.Printer().pageLayout();
    EXPECT_EQ(layout.pageSize().id(), c.Id) << c.Paper;
    EXPECT_EQ(layout.orientation(),
              c.Orientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(size.width(), c.Width, 0.5) << c.Paper;
    EXPECT_NEAR(size.height(), c.Height, 0.5) << c.Paper;
  }
}

TEST(QtPrinterBackend, CopiesAndOutputFile) {
  TkboQtPrinterBackend backend;
  TkboJobSettings job = FileJob(9, 210, 297, poPortrait);
  job.Copies = 3;
  backend.SetJobSettings(job);
  EXPECT_EQ(backend.Printer().copyCount(), 3);
  EXPECT_EQ(backend.Printer().outputFormat(), QPrinter::PdfFormat);
  // A file that can't be made gives no painter (and so the layer's error).
  EXPECT_EQ(backend.BeginDoc(QStringLiteral("x")), nullptr);
}
