// Printing prepared pages through both printer backends, to PDF files and to
// the test server's cups-pdf queue, read back with poppler's tools. Each page
// draws a marker with its number where the page's top left corner lands, so
// the order, the sheets and the cells of a job can be read from the PDF.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "cups_testutil.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "pages/prepared/kboPreviewPages.h"
#include "pages/printer/kboPrinter.h"
#include "tests/pages/prepared/print_testutil.h"

using namespace kbotest;

namespace {

class TMarkerPages : public TkboPreviewPages {
 public:
  using TkboPreviewPages::TkboPreviewPages;
  void DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                double offsetY) override {
    canvas->Font()->SetName(QStringLiteral("Liberation Sans"));
    canvas->Font()->SetSize(20);
    canvas->TextOut(int(offsetX + 60 * scaleX), int(offsetY + 60 * scaleY),
                    QStringLiteral("PAGE%1").arg(index + 1));
  }
};

class CupsPrintJobs : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (CupsPdfFolder().isEmpty()) GTEST_SKIP() << SkipReason().toStdString();
    kboSetPrinterBackend(MakeBackend(GetParam()));
    FPagesClass =
        std::exchange(kboPreviewPagesClass, [](TkboReport* r) -> kbo::Owned<TkboCustomPreviewPages> {
          return kbo::Owned<TkboCustomPreviewPages>(kbo::Create<TMarkerPages>(r));
        });
    Report = kbo::Create<TkboReport>(nullptr);
    Pages = kbo::As<TkboPreviewPages>(Report->PreviewPages());
    Report->EngineOptions()->SetUnattended(true);
    Options().ShowDialog = false;
    Title = UniqueTitle(QStringLiteral("job"));
    Report->ReportOptions()->Name = Title;
  }
  void TearDown() override {
    if (Report) TObject::Free(Report);
    if (FPagesClass) kboPreviewPagesClass = FPagesClass;
    kboSetPrinterBackend(nullptr);
  }

  TkboPrintOptions& Options() { return *Report->PrintOptions(); }
  // Prepared pages of these papers (a negative id: that paper in landscape).
  void Prepare(const std::vector<int>& papers) {
    std::vector<TkboReportPage*> templates;
    for (int paper : papers)
      templates.push_back(MakeTemplatePage(Report, std::abs(paper), paper < 0 ? poLandscape : poPortrait));
    PreparePages(*Pages, templates);
  }
  // The PDF the queue made of the job, which must be the only one of its title.
  PdfInfo PrintedJob() {
    QString error;
    const QString file = WaitForCupsPdf(Title, &error);
    EXPECT_FALSE(file.isEmpty()) << error.toStdString();
    EXPECT_EQ(JobCount(Title), 1);
    return file.isEmpty() ? PdfInfo() : ReadPdf(file);
  }
  // Prints to a PDF file and reads it back.
  PdfInfo PrintToFile() {
    Options().OutputFile = Dir.filePath(QStringLiteral("job.pdf"));
    EXPECT_TRUE(Pages->Print());
    return ReadPdf(Options().OutputFile);
  }

  // A report whose store draws its pages itself instead of markers.
  void UseRealDrawing() {
    TObject::Free(Report);
    const auto markers = std::exchange(kboPreviewPagesClass, FPagesClass);
    Report = kbo::Create<TkboReport>(nullptr);
    kboPreviewPagesClass = markers;
    Report->EngineOptions()->SetUnattended(true);
    Options().ShowDialog = false;
    Pages = kbo::As<TkboPreviewPages>(Report->PreviewPages());
  }

  QTemporaryDir Dir;
  TkboReport* Report = nullptr;
  TkboPreviewPages* Pages = nullptr;
  QString Title;

 private:
  TkboPreviewPagesClass FPagesClass = nullptr;
};

// The sheet of a PDF page in points, short side first, and whether it lies wide.
std::tuple<int, int, bool> Sheet(const PdfPage& page) {
  return {int(std::lround(std::min(page.Width, page.Height))),
          int(std::lround(std::max(page.Width, page.Height))), page.Landscape};
}
constexpr std::tuple<int, int, bool> A4 = {595, 842, false}, A4Wide = {595, 842, true},
                                     A5 = {420, 595, false}, A5Wide = {420, 595, true},
                                     Letter = {612, 792, false};

void ExpectSheets(const PdfInfo& pdf, const std::vector<std::tuple<int, int, bool>>& sheets) {
  ASSERT_EQ(pdf.Pages, int(sheets.size()));
  for (size_t i = 0; i < sheets.size(); ++i) {
    const auto [shortSide, longSide, wide] = Sheet(pdf.PageSizes[i]);
    EXPECT_NEAR(shortSide, std::get<0>(sheets[i]), 2) << "sheet " << i + 1;
    EXPECT_NEAR(longSide, std::get<1>(sheets[i]), 2) << "sheet " << i + 1;
    EXPECT_EQ(wide, std::get<2>(sheets[i])) << "sheet " << i + 1;
  }
}

}  // namespace

TEST_P(CupsPrintJobs, MixedPapersGoToOneFileEachOnItsSheet) {
  Prepare({9, -11, 1, 9});
  const PdfInfo pdf = PrintToFile();
  ExpectSheets(pdf, {A4, A5Wide, Letter, A4});
  EXPECT_EQ(pdf.Texts, QStringList({"PAGE1", "PAGE2", "PAGE3", "PAGE4"}));
}

TEST_P(CupsPrintJobs, ReverseOrientationsGoOnTheSheetOfTheirKind) {
  TkboReportPage* custom = MakeTemplatePage(Report, 256, poReverseLandscape);
  custom->SetPaperWidth(150);
  custom->SetPaperHeight(100);
  PreparePages(*Pages, {MakeTemplatePage(Report, 9, poReversePortrait), custom,
                        MakeTemplatePage(Report, 11, poReverseLandscape)});
  const PdfInfo pdf = PrintToFile();
  constexpr std::tuple<int, int, bool> CustomWide = {283, 425, true};  // 100 x 150 mm
  ExpectSheets(pdf, {A4, CustomWide, A5Wide});
  EXPECT_EQ(pdf.Texts, QStringList({"PAGE1", "PAGE2", "PAGE3"}));
}

// A file holds one copy: uncollated copies are pages of their own in it.
TEST_P(CupsPrintJobs, UncollatedCopiesToAFileAreAllInIt) {
  Prepare({9, 9});
  Options().Collate = false;
  Options().Copies = 3;
  EXPECT_EQ(PrintToFile().Texts, QStringList({"PAGE1", "PAGE1", "PAGE1", "PAGE2", "PAGE2", "PAGE2"}));
}

TEST_P(CupsPrintJobs, PrintModesLayPagesOnTheSheet) {
  struct Case {
    const char* What;
    TkboPrintMode Mode;
    int Sheet;
    std::vector<int> Papers;
    std::vector<std::tuple<int, int, bool>> Sheets;
    QStringList Texts;
  };
  const Case cases[] = {
      // The marker stands on the first piece only.
      {"an A3 page split over A4", pmSplit, 9, {8}, {A4Wide, A4Wide}, {"PAGE1", ""}},
      {"A5 pages joined on A4", pmJoin, 9, {11, 11, 11}, {A4Wide, A4Wide}, {"PAGE1 PAGE2", "PAGE3"}},
      {"an A4 page scaled to A5", pmScale, 11, {9}, {A5}, {"PAGE1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Prepare(c.Papers);
    Options().PrintMode = c.Mode;
    Options().PrintOnSheet = c.Sheet;
    const PdfInfo pdf = PrintToFile();
    ExpectSheets(pdf, c.Sheets);
    EXPECT_EQ(pdf.Texts, c.Texts);
  }
}

TEST_P(CupsPrintJobs, TheOptionsChooseThePagesAndTheirOrder) {
  struct Case {
    const char* PageNumbers;
    TkboPrintPages Pages;
    bool Reverse;
    QStringList Texts;
  };
  const Case cases[] = {
      {"1,3", ppAll, true, {"PAGE3", "PAGE1"}},
      {"", ppEven, false, {"PAGE2", "PAGE4"}},
      {"2-3", ppAll, false, {"PAGE2", "PAGE3"}},
  };
  Prepare({9, 9, 9, 9, 9});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.PageNumbers);
    Options().PageNumbers = QString::fromLatin1(c.PageNumbers);
    Options().PrintPages = c.Pages;
    Options().Reverse = c.Reverse;
    EXPECT_EQ(PrintToFile().Texts, c.Texts);
  }
}

TEST_P(CupsPrintJobs, CollatedDuplexCopiesStartOnTheirOwnSheet) {
  Prepare({9, 9, 9});
  Options().Duplex = dmVertical;
  Options().Collate = true;
  Options().Copies = 2;
  const PdfInfo pdf = PrintToFile();
  EXPECT_EQ(pdf.Pages, 8);
  EXPECT_EQ(pdf.Texts, QStringList({"PAGE1", "PAGE2", "PAGE3", "", "PAGE1", "PAGE2", "PAGE3", ""}));
}

TEST_P(CupsPrintJobs, UncollatedCopiesAndDuplexReachTheQueue) {
  Prepare({9, 9});
  Options().Duplex = dmVertical;
  Options().Collate = false;
  Options().Copies = 2;
  EXPECT_TRUE(Pages->Print());
  const PdfInfo pdf = PrintedJob();
  EXPECT_EQ(JobAttribute(Title, "copies"), "2");
  EXPECT_EQ(JobAttribute(Title, "sides"), "two-sided-long-edge");
  // The copies are the queue's to make (two-sided, CUPS keeps each copy on
  // sheets of its own).
  EXPECT_EQ(pdf.Pages, 4);
  EXPECT_EQ(pdf.Texts.count("PAGE1"), 2);
}

TEST_P(CupsPrintJobs, ACancelledJobLeavesNoJob) {
  Prepare({9, 9, 9});
  Report->OnPrintPage = [this](TkboReportPage*, int) { Report->SetTerminated(true); };
  EXPECT_TRUE(Pages->Print());
  EXPECT_FALSE(HasJob(Title));
}

INSTANTIATE_TEST_SUITE_P(Both, CupsPrintJobs, ::testing::Values(Kind::Qt, Kind::Cups), KindName);

// A prepared report from a file, drawn by the store itself: every page on its
// own sheet with its own text, in one PDF.
TEST_P(CupsPrintJobs, TheMixedPaperSamplePrintsEachPageOnItsSheet) {
  UseRealDrawing();
  ASSERT_TRUE(Pages->LoadFromFile(QStringLiteral(KBO_TEST_DATA "/kbv/mixed_paper.kbv"), true));
  const PdfInfo pdf = PrintToFile();
  constexpr std::tuple<int, int, bool> Custom = {227, 342, true};  // 120.5 x 80.25 mm
  ExpectSheets(pdf, {A4, A5Wide, Letter, Custom});
  EXPECT_EQ(pdf.Texts, QStringList({"A4: 210 x 297 mm", "A5Landscape: 210 x 148 mm",
                                    "Letter: 215.9 x 279.4 mm", "Custom: 120.5 x 80.25 mm"}));
}

// One Print is one job for the printer, whatever the papers of its pages.
TEST_P(CupsPrintJobs, TheMixedPaperSampleIsOneJob) {
  UseRealDrawing();
  ASSERT_TRUE(Pages->LoadFromFile(QStringLiteral(KBO_TEST_DATA "/kbv/mixed_paper.kbv"), true));
  Report->ReportOptions()->Name = Title;
  EXPECT_TRUE(Pages->Print());
  const PdfInfo pdf = PrintedJob();
  EXPECT_EQ(pdf.Texts, QStringList({"A4: 210 x 297 mm", "A5Landscape: 210 x 148 mm",
                                    "Letter: 215.9 x 279.4 mm", "Custom: 120.5 x 80.25 mm"}));
}
