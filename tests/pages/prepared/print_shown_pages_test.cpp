// Printing a prepared report from a file prints what the preview shows: a
// page that names objects missing from the file prints without them, and a
// page that cannot be built prints as the blank sheet the preview shows.
#include <gtest/gtest.h>

#include "model/report/kboPrintOptions.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/ui/kboDialogs.h"
#include "tests/pages/prepared/preview_pages_fixture.h"

namespace {

bool HasInk(const QImage& sheet) {
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x)
      if (qGray(sheet.pixel(x, y)) < 128) return true;
  return false;
}

class PrintShownPages : public PreviewPagesTest {
 protected:
  void SetUp() override {
    PreviewPagesTest::SetUp();
    auto backend = std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office");
    backend->DPI = 30;
    backend->Margin = 0;
    Backend = backend.get();
    kboSetPrinterBackend(std::move(backend));
    report->EngineOptions()->SetUnattended(true);
    report->PrintOptions()->ShowDialog = false;
  }
  void TearDown() override { kboSetPrinterBackend(nullptr); }

  TestDialogService Dialogs;
  TkboRecordingPrinterBackend* Backend = nullptr;
};

// In every print mode a sheet for each page shown, as the preview shows it:
// the pages that could be built carry their object, the others are blank.
TEST_F(PrintShownPages, EveryPageShownIsPrinted) {
  // Seven pages of one source page: two sound, three that name objects the
  // file lacks (a dictionary entry naming no object, one naming a page the
  // file has not, a key of no entry), and two of no source page.
  ASSERT_TRUE(pages->LoadFromFile(QStringLiteral(KBO_TEST_DATA "/kbv/damaged_pages.kbv"), true));
  ASSERT_EQ(pages->Count(), 7);
  const bool inked[] = {true, true, true, false, true, false, true};
  for (const TkboPrintMode mode : {pmDefault, pmSplit, pmJoin, pmScale}) {
    SCOPED_TRACE(mode);
    report->PrintOptions()->PrintMode = mode;
    Backend->Documents.clear();
    ASSERT_TRUE(pages->Print());
    ASSERT_EQ(Backend->Documents.size(), 1u);
    const std::vector<QImage>& sheets = Backend->Documents[0];
    EXPECT_EQ(sheets.size(), 7u);
    if (sheets.size() != 7u) continue;
    for (size_t i = 0; i < sheets.size(); ++i) EXPECT_EQ(HasInk(sheets[i]), inked[i]) << "page " << i + 1;
  }
}

}  // namespace
