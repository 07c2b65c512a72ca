// New report pages take the paper of the current printer through the seam
// the pages layer installs at start-up.
#include <gtest/gtest.h>

#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"

namespace {

struct PaperCase {
  const char* What;
  bool Printer;
  TPrinterOrientation Orientation;
  int Size;
  double Width, Height;
};

TEST(PrinterPaper, DefaultsOfNewPagesFollowTheCurrentPrinter) {
  const PaperCase cases[] = {
      // The virtual printer has set up no paper yet: its default, A4.
      {"no printer", false, poPortrait, 9, 210, 297},
      {"landscape printer", true, poLandscape, 9, 297, 210},
      {"portrait printer", true, poPortrait, 9, 210, 297},
  };
  for (const PaperCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto backend = std::make_unique<TkboRecordingPrinterBackend>(
        c.Printer ? QStringList{"Office"} : QStringList{}, c.Printer ? "Office" : "");
    backend->PrinterDefaults.Orientation = c.Orientation;
    kboSetPrinterBackend(std::move(backend));
    auto* report = kbo::Create<TkboReport>(nullptr);
    auto* page = kbo::Create<TkboReportPage>(report);
    page->SetDefaults();
    EXPECT_EQ(page->Orientation(), c.Orientation);
    EXPECT_EQ(page->PaperSize(), c.Size);
    EXPECT_EQ(page->PaperWidth(), c.Width);
    EXPECT_EQ(page->PaperHeight(), c.Height);
    EXPECT_EQ(page->LeftMargin, 10);
    TObject::Free(report);
  }
  kboSetPrinterBackend(nullptr);
}

}  // namespace
