// Printing the prepared pages on the recording printer: the order of the
// pages, copies and collation, bins, duplex, the four print modes with their
// scales, offsets and clips, cancelling and failures. The pages draw nothing:
// a store whose DrawPage records what it was asked to draw stands in.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTemporaryDir>

#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReportOptions.h"
#include "pages/prepared/kboPreviewPages.h"
#include "pages/printer/kboPrintDialog.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/ui/kboDialogs.h"
#include "tests/exception_message.h"
#include "tests/model/test_doubles.h"
#include "tests/pages/prepared/print_testutil.h"
#include "ui_kboPrintDialog.h"

namespace {

// A type of its own, so that the test of failing pages catches exactly what DrawPage threw and no
// error of the printing code.
KBO_EXCEPTION(EPageFailed, Exception);

// What one DrawPage call was asked.
struct Drawn {
  // Counts from 0; DrawnPages adds one to compare with page numbers as a user writes them.
  int Index;
  double ScaleX, ScaleY, OffsetX, OffsetY;
  // The copy being printed, from 1 during a job and 0 outside one.
  int CopyNo;
  double PrintScale;
  // The canvas's clip at the time of the call, in device pixels, with right and bottom just
  // outside the area.
  TRect Clip;
};

// Replaces only the drawing of a page. The choice of pages, copies, sheets, scales and offsets is
// the store's own, and each call it makes is kept with the copy number and scale in force at that
// moment.
class TRecordingPages : public TkboPreviewPages {
 public:
  using TkboPreviewPages::TkboPreviewPages;
  void DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                double offsetY) override {
    // Thrown before the call is recorded, so a failed page is not in Calls. FailAt counts from 0,
    // the message from 1.
    if (index == FailAt) throw EPageFailed(QStringLiteral("page %1 failed").arg(index + 1));
    const QRect clip = canvas->GetClipRgn().Region.boundingRect();
    // QRect's right and bottom name the last pixel inside, TRect's the first one outside, hence
    // the + 1: a clip 100 pixels wide from 0 has right 99 here and 100 there.
    Calls.push_back({index, scaleX, scaleY, offsetX, offsetY, CopyNo(), PrintScale(),
                     TRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1)});
  }
  std::vector<Drawn> Calls;
  // No page has index -1, so nothing fails unless a test asks for it.
  int FailAt = -1;
};

// Page coordinates are at 96 dots an inch, so a page printed at its own size has scale 300 / 96 =
// 3.125.
constexpr int DPI = 300;

// Gives each test a report whose engine and page store are test classes, and a recording printer
// at 300 dpi without margins. Tests set Options, call Print on Pages, then read Pages->Calls for
// what was drawn, Backend for what the printer was told, Service for messages and Events for the
// report's events.
class PrintTest : public ::testing::Test {
 protected:
  // std::exchange puts the test's factories in place and keeps the old ones for the destructor.
  // This happens in the initializers because the report created in the body gets its page store
  // from these factories.
  PrintTest()
      : FEngineClass(std::exchange(kboEngineClass,
                                   [](TkboReport* r) -> kbo::Owned<TkboCustomEngine> {
                                     return kbo::Owned<TkboCustomEngine>(kbo::Create<TTestEngine>(r));
                                   })),
        FPagesClass(
            std::exchange(kboPreviewPagesClass, [](TkboReport* r) -> kbo::Owned<TkboCustomPreviewPages> {
              return kbo::Owned<TkboCustomPreviewPages>(kbo::Create<TRecordingPages>(r));
            })) {
    auto backend = std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office");
    backend->DPI = DPI;
    backend->Margin = 0;
    // The pointer is taken before the backend is moved away. From then on the fixture only looks
    // at it, and it is good until another backend is set.
    Backend = backend.get();
    kboSetPrinterBackend(std::move(backend));
    Report = kbo::Create<TTestReport>(nullptr);
    // The cast relies on the factory set above, which makes nothing but TRecordingPages.
    Pages = static_cast<TRecordingPages*>(Report->PreviewPages());
    Report->EngineOptions()->SetUnattended(true);
    Options().ShowDialog = false;
    Report->OnPrintReport = [this](TObject*) { Events << "PrintReport"; };
    Report->OnAfterPrintReport = [this](TObject*) { Events << "AfterPrintReport"; };
  }
  // The report goes first, while its printer and factories are still in place. The globals are
  // then put back, as tests that run later in the same process use them too.
  ~PrintTest() override {
    TObject::Free(Report);
    kboSetPrinterBackend(nullptr);
    kboEngineClass = FEngineClass;
    kboPreviewPagesClass = FPagesClass;
  }

  TkboPrintOptions& Options() { return *Report->PrintOptions(); }
  TkboReportPage* Template(int paper, TPrinterOrientation orientation = poPortrait) {
    return kbotest::MakeTemplatePage(Report, paper, orientation);
  }
  void Prepare(const std::vector<TkboReportPage*>& pages) { kbotest::PreparePages(*Pages, pages); }
  void PrepareA4(int count) {
    TkboReportPage* a4 = Template(9);
    // The same template pointer several times over: one source page with that many prepared pages.
    Prepare(std::vector<TkboReportPage*>(size_t(count), a4));
  }
  std::vector<int> DrawnPages() const {
    std::vector<int> pages;
    for (const Drawn& d : Pages->Calls) pages.push_back(d.Index + 1);
    return pages;
  }
  std::vector<int> CopyNumbers() const {
    std::vector<int> copies;
    for (const Drawn& d : Pages->Calls) copies.push_back(d.CopyNo);
    return copies;
  }
  // The job's calls to the backend, without the device queries.
  QStringList JobCalls() const {
    QStringList calls;
    // Device queries and printer selection may come at different points and are not what these
    // tests are about. Without them JobCalls()[0] is the first SetJobSettings of the job, which
    // many tests read.
    for (const QString& call : Backend->Calls)
      if (!call.startsWith(QLatin1String("DeviceCaps")) && !call.startsWith(QLatin1String("SelectPrinter")))
        calls << call;
    return calls;
  }
  // Millimetres to device pixels, unrounded, at 25.4 mm an inch: Px(25.4) is 300, Px(5) about
  // 59.06.
  static double Px(double mm) { return mm * DPI / 25.4; }

  TestDialogService Service;
  TkboRecordingPrinterBackend* Backend;
  TTestReport* Report;
  TRecordingPages* Pages;
  QStringList Events;

 private:
  TkboEngineClass FEngineClass;
  TkboPreviewPagesClass FPagesClass;
};

TEST_F(PrintTest, PagesPrintInTheOrderTheOptionsSelect) {
  struct Case {
    const char* PageNumbers;
    TkboPrintPages Pages;
    bool Reverse;
    std::vector<int> Printed;
  };
  // A range is cut to the pages there are, so 4-9 of five pages gives 4 and 5. A page named twice
  // prints twice. Odd and even look at the page number, not at the place in the list: from 4,2
  // both are kept, and the list as written is then reversed to 2, 4.
  const Case cases[] = {
      {"1,3", ppAll, false, {1, 3}},
      {"1,3", ppAll, true, {3, 1}},
      {"2-", ppAll, false, {2, 3, 4, 5}},
      {"4-9", ppAll, false, {4, 5}},
      // No page of the report: nothing prints, and that is said.
      {"0", ppAll, false, {}},
      {"7", ppAll, false, {}},
      {"6-9", ppAll, false, {}},
      {"", ppOdd, false, {1, 3, 5}},
      {"", ppEven, false, {2, 4}},
      {"", ppAll, true, {5, 4, 3, 2, 1}},
      {"2,2", ppAll, false, {2, 2}},
      {"1-3-5", ppAll, false, {3, 4, 5}},
      {"7-5", ppAll, false, {}},
      {"4,2", ppEven, true, {2, 4}},
  };
  PrepareA4(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.PageNumbers);
    Pages->Calls.clear();
    Options().PageNumbers = QString::fromLatin1(c.PageNumbers);
    Options().PrintPages = c.Pages;
    Options().Reverse = c.Reverse;
    Service.Messages.clear();
    // Print returns false when the options leave no page to print.
    EXPECT_EQ(Pages->Print(), !c.Printed.empty());
    EXPECT_EQ(DrawnPages(), c.Printed);
    // An assertion, because the message is read by index below.
    ASSERT_EQ(Service.Messages.size(), c.Printed.empty() ? 1u : 0u);
    if (c.Printed.empty()) {
      EXPECT_EQ(
          Service.Messages[0].Text,
          QStringLiteral("The report has no page in the range \"%1\" (pages 1 to 5): nothing is printed.")
              .arg(QLatin1String(c.PageNumbers)));
    }
  }
  // The options hold for one job only.
  EXPECT_EQ(Options().PageNumbers, "4,2");
}

TEST_F(PrintTest, CopiesArePassesWhenCollated) {
  struct Case {
    bool Collate;
    int Copies;
    std::vector<int> Printed, CopyNo;
    const char* Sent;
  };
  // For collated copies the program runs through the pages once per copy and asks the printer for
  // one. For uncollated ones it draws each page once and passes the count on, held to 1 at least
  // and 1000 at most.
  const Case cases[] = {
      {true, 2, {1, 2, 1, 2}, {1, 1, 2, 2}, "copies=1"},
      {false, 2, {1, 2}, {1, 1}, "copies=2"},
      // Copies are held to what the dialog offers, whoever set them.
      {false, 5000, {1, 2}, {1, 1}, "copies=1000"},
      {false, 0, {1, 2}, {1, 1}, "copies=1"},
  };
  PrepareA4(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sent);
    Pages->Calls.clear();
    // Cleared for each case, so that the first call read below belongs to this job.
    Backend->Calls.clear();
    Options().Collate = c.Collate;
    Options().Copies = c.Copies;
    EXPECT_TRUE(Pages->Print());
    EXPECT_EQ(DrawnPages(), c.Printed);
    EXPECT_EQ(CopyNumbers(), c.CopyNo);
    EXPECT_TRUE(JobCalls()[0].contains(c.Sent)) << JobCalls()[0].toStdString();
    // The limit applies to the job alone: after asking for 5000 and sending 1000, the options
    // still say 5000.
    EXPECT_EQ(Options().Copies, c.Copies);
    EXPECT_EQ(Pages->CopyNo(), 0);
  }
}

// A file holds one copy: the program makes uncollated copies itself, of
// each sheet in turn (a duplex front with its back, a page's pieces), and
// asks the printer for one.
TEST_F(PrintTest, UncollatedCopiesToAFileAreMadeByTheProgram) {
  struct Case {
    const char* What;
    TkboPrintMode Mode;
    int Paper, Count;
    TkboDuplexMode Duplex;
    std::vector<int> Printed, CopyNo;
    size_t Sheets;
  };
  // Split: one A3 page makes two A4 pieces, and both are drawn before the next copy, 2 x 3 = 6.
  // Duplex: sheet 1/2 three times is 6 sides; page 3 three times with a blank back between the
  // copies is 3 + 2 = 5, and the last needs none after it, so 11 in all.
  const Case cases[] = {
      {"a page a sheet", pmDefault, 9, 2, dmNone, {1, 1, 1, 2, 2, 2}, {1, 2, 3, 1, 2, 3}, 6},
      {"scaled", pmScale, 9, 2, dmNone, {1, 1, 1, 2, 2, 2}, {1, 2, 3, 1, 2, 3}, 6},
      {"split in two pieces", pmSplit, 8, 1, dmNone, {1, 1, 1, 1, 1, 1}, {1, 1, 2, 2, 3, 3}, 6},
      // the last front gets its blank back before its copy
      {"duplex", pmDefault, 9, 3, dmVertical, {1, 2, 1, 2, 1, 2, 3, 3, 3}, {1, 1, 2, 2, 3, 3, 1, 2, 3}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TkboReportPage* page = Template(c.Paper);
    Prepare(std::vector<TkboReportPage*>(size_t(c.Count), page));
    Pages->Calls.clear();
    Backend->Calls.clear();
    Backend->Documents.clear();
    // The output file is what makes the program repeat the sheets itself; on a printer the same
    // options would send copies=3.
    Options().OutputFile = "/tmp/copies.pdf";
    Options().PrintMode = c.Mode;
    Options().PrintOnSheet = 9;
    Options().Duplex = c.Duplex;
    Options().Collate = false;
    Options().Copies = 3;
    EXPECT_TRUE(Pages->Print());
    EXPECT_EQ(DrawnPages(), c.Printed);
    EXPECT_EQ(CopyNumbers(), c.CopyNo);
    EXPECT_TRUE(JobCalls()[0].contains("copies=1")) << JobCalls()[0].toStdString();
    ASSERT_EQ(Backend->Documents.size(), 1u);
    // Blank backs count here although they never reach DrawPage, which is why duplex has 9 drawn
    // pages and 11 sheets.
    EXPECT_EQ(Backend->Documents[0].size(), c.Sheets);
  }
}

TEST_F(PrintTest, DefaultModeSetsEachPagesPaperAndBin) {
  TkboReportPage* a4 = Template(9);
  // A page's Bin serves the first page that asks for it in a job. A later page asking for the same
  // bin takes its BinOtherPages, even if it comes from another template.
  a4->Bin = 2;
  TkboReportPage* a5 = Template(11, poLandscape);
  a5->Bin = 2;  // used already: its bin for other pages
  a5->BinOtherPages = 3;
  Prepare({a4, a4, a5});
  Report->ReportOptions()->Name = "Sales";
  EXPECT_TRUE(Pages->Print());
  // One job, each page's settings set inside it.
  const QStringList expected{
      "SetJobSettings paper=9 210x297 portrait bin=2 duplex=1 copies=1 file=",
      "BeginDoc Sales",
      // the second A4 page used its bin for other pages: new settings
      "SetJobSettings paper=9 210x297 portrait bin=7 duplex=1 copies=1 file=",
      "NewPage",
      "SetJobSettings paper=11 148x210 landscape bin=3 duplex=1 copies=1 file=",
      "NewPage",
      "EndDoc",
  };
  // The whole list is compared because the order matters: settings must reach the printer before
  // the BeginDoc or NewPage that starts the sheet they are for.
  EXPECT_EQ(JobCalls(), expected);
  ASSERT_EQ(Backend->Documents.size(), 1u);
  EXPECT_EQ(Backend->Documents[0].size(), 3u);
  ASSERT_EQ(Pages->Calls.size(), 3u);
  for (const Drawn& d : Pages->Calls) {
    // The default mode prints at full size whatever the paper, so the A5 page has the same scale
    // as the A4 pages.
    EXPECT_DOUBLE_EQ(d.ScaleX, DPI / 96.0);
    EXPECT_DOUBLE_EQ(d.ScaleY, DPI / 96.0);
  }
  EXPECT_EQ(Events, QStringList({"PrintReport", "AfterPrintReport"}));
}

// The reverse orientations print on the sheet of their kind, a custom size
// as it lies, and scale onto a sheet that lies as they do.
TEST_F(PrintTest, ReverseOrientationsPrintOnTheSheetOfTheirKind) {
  TkboReportPage* custom = Template(256, poReverseLandscape);
  // Wider than high, as the page lies. The printer is told the sides the upright way round,
  // 100x150, with landscape as the orientation.
  custom->SetPaperWidth(150);
  custom->SetPaperHeight(100);
  const std::vector<TkboReportPage*> pages{Template(9, poReversePortrait), custom,
                                           Template(11, poReverseLandscape)};
  Prepare(pages);
  EXPECT_TRUE(Pages->Print());
  const QStringList expected{
      "SetJobSettings paper=9 210x297 portrait bin=7 duplex=1 copies=1 file=",
      "BeginDoc ",
      "SetJobSettings paper=256 100x150 landscape bin=7 duplex=1 copies=1 file=",
      "NewPage",
      "SetJobSettings paper=11 148x210 landscape bin=7 duplex=1 copies=1 file=",
      "NewPage",
      "EndDoc",
  };
  EXPECT_EQ(JobCalls(), expected);

  // On sheets of their own paper, the pages keep their proportions.
  struct Case {
    int Sheet;
    double Scale;
  };
  // A scale of 1 means the sheet was turned to lie as the page does. If a reverse orientation were
  // taken for the upright one, the two axes would be stretched by different amounts.
  const std::vector<Case> cases{{9, 1}, {256, 1}, {11, 1}};
  Options().PrintMode = pmScale;
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    // One page a job, because the sheet of this mode is chosen for the job and each of these pages
    // has a paper of its own.
    Prepare({pages[i]});
    Pages->Calls.clear();
    // A custom sheet is the printer's current one, upright.
    kboPrinters().Printer()->SetViewParams(256, 100, 150, poPortrait);
    Options().PrintOnSheet = cases[i].Sheet;
    EXPECT_TRUE(Pages->Print());
    ASSERT_EQ(Pages->Calls.size(), 1u);
    EXPECT_NEAR(Pages->Calls[0].ScaleX, DPI / 96.0 * cases[i].Scale, 1e-9);
    EXPECT_NEAR(Pages->Calls[0].ScaleY, DPI / 96.0 * cases[i].Scale, 1e-9);
  }
}

// The printer's current sheet of the modes other than the default is taken
// upright, however its last job left it.
TEST_F(PrintTest, ThePrintersOwnSheetIsTakenUpright) {
  Prepare({Template(9), Template(9, poLandscape)});
  kboPrinters().Printer()->SetViewParams(9, 0, 0, poLandscape);
  Options().PrintMode = pmScale;
  // As the sheet to print on, 256 means the one the printer is set to at the moment.
  Options().PrintOnSheet = 256;
  EXPECT_TRUE(Pages->Print());
  ASSERT_EQ(Pages->Calls.size(), 2u);
  // Taken as the landscape sheet it was left as, the upright page would be stretched to 297 / 210
  // across and 210 / 297 down.
  for (const Drawn& d : Pages->Calls) {
    EXPECT_DOUBLE_EQ(d.ScaleX, DPI / 96.0);
    EXPECT_DOUBLE_EQ(d.ScaleY, DPI / 96.0);
  }
  // The sheet is turned for the landscape page by orientation alone; its sides are still given as
  // 210x297.
  EXPECT_TRUE(
      JobCalls().contains("SetJobSettings paper=256 210x297 landscape bin=7 duplex=1 copies=1 file="));
}

TEST_F(PrintTest, PagesStartAtThePrintableCorner) {
  // Canvas coordinates start where the printer can print, 5 mm in from the paper's edges. The page
  // is therefore moved 5 mm, about 59 pixels, up and to the left, so that its own edges fall on
  // those of the paper.
  Backend->Margin = 5;
  PrepareA4(1);
  EXPECT_TRUE(Pages->Print());
  ASSERT_EQ(Pages->Calls.size(), 1u);
  EXPECT_DOUBLE_EQ(Pages->Calls[0].OffsetX, -Px(5));
  EXPECT_DOUBLE_EQ(Pages->Calls[0].OffsetY, -Px(5));
}

TEST_F(PrintTest, ScaleModeStretchesThePageOverTheSheet) {
  Prepare({Template(9)});
  Options().PrintMode = pmScale;
  Options().PrintOnSheet = 11;
  EXPECT_TRUE(Pages->Print());
  ASSERT_EQ(Pages->Calls.size(), 1u);
  const Drawn& d = Pages->Calls[0];
  // Each axis is fitted by itself: 148 / 210 is 0.705 across and 210 / 297 is 0.707 down, so the
  // page fills the sheet with a slight distortion. PrintScale reports the one across.
  EXPECT_DOUBLE_EQ(d.ScaleX, DPI / 96.0 * 148 / 210);
  EXPECT_DOUBLE_EQ(d.ScaleY, DPI / 96.0 * 210 / 297);
  EXPECT_DOUBLE_EQ(d.PrintScale, 148.0 / 210);
  // Unlike the copy number, the scale is still there after the job.
  EXPECT_DOUBLE_EQ(Pages->PrintScale(), 148.0 / 210);
  EXPECT_EQ(JobCalls()[0], "SetJobSettings paper=11 148x210 portrait bin=7 duplex=1 copies=1 file=");
}

TEST_F(PrintTest, SheetFitRoundsHalvesToEvenInsideTheTolerance) {
  struct Case {
    double A, B;
    int Count;
  };
  // 297/210 = 1.414: 1 x 210 misses 297 by 87, so two; 420/297: 123 over,
  // two; 210/148 misses by 62: two; 297/148 = 2.007 within 1 mm: Round, two;
  // 105 in 42 is 2.5 with 21 over: three; 2.5 with 5 over: Round gives 2.
  const Case cases[] = {{297, 210, 2}, {420, 297, 2}, {210, 148, 2}, {297, 148, 2},
                        {105, 42, 3},  {25, 10, 2},   {35, 10, 4},   {210, 297, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.A) + " / " + std::to_string(c.B));
    // Two rows not worked out above: 35 in pieces of 10 is 3.5, which rounds to the even 4; 210 in
    // 297 is 0.71 and gives 1.
    EXPECT_EQ(TkboPreviewPages::CalcFitCount(c.A, c.B), c.Count);
  }
  int c1 = 0, c2 = 0;
  bool rotate = false;
  // A5 pages on A4: 2 x 2 upright against 1 x 2 turned.
  TkboPreviewPages::CalcSheetFit(210, 297, 148, 210, c1, c2, rotate);
  // Upright, 210 / 148 and 297 / 210 count two each, so 4 in all; turned, 210 / 210 is one and 297
  // / 148 two, so 2. The arrangement with the smaller product is taken.
  EXPECT_EQ(std::tuple(c1, c2, rotate), std::tuple(1, 2, true));
  // An A3 page over A4 sheets less the overlap: one column of two turned sheets.
  TkboPreviewPages::CalcSheetFit(297, 420, 207, 297, c1, c2, rotate);
  // 207 is 210 less the 3 mm gap. Upright needs 2 x 2 sheets; turned, 297 / 297 is one and 420 /
  // 207 is 2.03, close enough to two.
  EXPECT_EQ(std::tuple(c1, c2, rotate), std::tuple(1, 2, true));
}

TEST_F(PrintTest, SplitModePrintsABigPageInClippedPieces) {
  Prepare({Template(8)});
  Options().PrintMode = pmSplit;
  Options().PrintOnSheet = 9;
  EXPECT_TRUE(Pages->Print());
  // One NewPage for two pieces: BeginDoc opens the first sheet itself.
  const QStringList expected{
      "SetJobSettings paper=9 210x297 landscape bin=7 duplex=1 copies=1 file=",
      "BeginDoc ",
      "NewPage",
      "EndDoc",
  };
  EXPECT_EQ(JobCalls(), expected);
  ASSERT_EQ(Pages->Calls.size(), 2u);
  // Landscape A4 pieces: 297 mm wide, 210 mm high, overlapping by the gap.
  const double step = Px(210) - Px(3);
  EXPECT_DOUBLE_EQ(Pages->Calls[0].OffsetY, 0);
  EXPECT_DOUBLE_EQ(Pages->Calls[1].OffsetY, -step);
  EXPECT_DOUBLE_EQ(Pages->Calls[1].OffsetX, 0);
  // 3.77953 is the number of pixels in a millimetre at 96 dpi. At a scale of 3.125 the A3 page is
  // 3507.9 by 4960.6 pixels, so the edges come to 3507 and 4960.
  const int right = int(std::nearbyint(Pages->Calls[0].ScaleX * 297 * 3.77953)) - 1;
  const int bottom = int(std::nearbyint(Pages->Calls[0].ScaleY * 420 * 3.77953)) - 1;
  EXPECT_EQ(Pages->Calls[0].Clip, TRect(0, 0, right, bottom));
  // The clip of the second piece starts below the common strip, at 35 pixels, so what the first
  // piece has printed there is not printed again.
  EXPECT_EQ(Pages->Calls[1].Clip, TRect(0, int(std::nearbyint(Px(3))), right, bottom));
}

TEST_F(PrintTest, JoinModePutsSmallPagesSideBySide) {
  struct Case {
    const char* What;
    bool Collate;
    int Copies;
    std::vector<int> Printed, CopyNo;
    size_t Sheets;
  };
  // Two cells a sheet: three pages need 2 sheets. Three copies in a row are 9 cells, so 5 sheets,
  // and copies of a page may share one. Collated passes each start on a new sheet, so two passes
  // of 2 sheets make 4.
  const Case cases[] = {
      {"one copy", true, 1, {1, 2, 3}, {1, 1, 1}, 2},
      {"copies in a row", false, 3, {1, 1, 1, 2, 2, 2, 3, 3, 3}, {1, 2, 3, 1, 2, 3, 1, 2, 3}, 5},
      {"collated passes", true, 2, {1, 2, 3, 1, 2, 3}, {1, 1, 1, 2, 2, 2}, 4},
  };
  TkboReportPage* a5 = Template(11);
  Prepare({a5, a5, a5});
  Options().PrintMode = pmJoin;
  Options().PrintOnSheet = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Pages->Calls.clear();
    Backend->Calls.clear();
    Backend->Documents.clear();
    Options().Collate = c.Collate;
    Options().Copies = c.Copies;
    EXPECT_TRUE(Pages->Print());
    EXPECT_EQ(DrawnPages(), c.Printed);
    EXPECT_EQ(CopyNumbers(), c.CopyNo);
    // One document, on landscape A4, two cells a sheet.
    EXPECT_EQ(JobCalls()[0], "SetJobSettings paper=9 210x297 landscape bin=7 duplex=1 copies=1 file=");
    // Copies must not become jobs of their own. The name ends in a blank because the report has no
    // title, and the entry is compared whole.
    EXPECT_EQ(JobCalls().count("BeginDoc "), 1);
    ASSERT_EQ(Backend->Documents.size(), 1u);
    EXPECT_EQ(Backend->Documents[0].size(), c.Sheets);
  }
}

TEST_F(PrintTest, JoinModeFillsCellsLeftToRight) {
  TkboReportPage* a5 = Template(11);
  Prepare({a5, a5});
  Options().PrintMode = pmJoin;
  Options().PrintOnSheet = 9;
  Options().Collate = false;
  Options().Copies = 3;
  // Six cells on three sheets. The second cell starts at the page's width, 148 mm, and not at half
  // of the 297 mm sheet, which would be 148.5.
  EXPECT_TRUE(Pages->Print());
  // Page 1 fills both cells of the first sheet and the first of the second.
  const std::vector<std::pair<int, double>> expected{{1, 0},       {1, Px(148)}, {1, 0},
                                                     {2, Px(148)}, {2, 0},       {2, Px(148)}};
  ASSERT_EQ(Pages->Calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Pages->Calls[i].Index + 1, expected[i].first);
    EXPECT_DOUBLE_EQ(Pages->Calls[i].OffsetX, expected[i].second);
  }
}

TEST_F(PrintTest, CollatedDuplexPassesOfOddLengthEndOnABlankSheet) {
  PrepareA4(3);
  Options().Duplex = dmVertical;
  Options().Collate = true;
  Options().Copies = 2;
  EXPECT_TRUE(Pages->Print());
  // The blank sides are not pages and are never drawn, so they show only in the number of sheets
  // below.
  EXPECT_EQ(DrawnPages(), std::vector<int>({1, 2, 3, 1, 2, 3}));
  ASSERT_EQ(Backend->Documents.size(), 1u);
  // 1 2 3 blank 1 2 3 blank: the second copy starts on a sheet of its own.
  EXPECT_EQ(Backend->Documents[0].size(), 8u);
  // The printer gets 2 for dmVertical and 1 for printing on one side.
  EXPECT_TRUE(JobCalls()[0].contains("duplex=2"));
}

TEST_F(PrintTest, CancellingMidJobDropsTheDocument) {
  PrepareA4(3);
  // A cancel button pressed while page 2 prints: page 3 finds it.
  Report->OnPrintPage = [this](TkboReportPage*, int) {
    // The event comes before the page is drawn, so one recorded call means that page 2 is next.
    // That page is still drawn, and the job stops before page 3.
    if (Pages->Calls.size() == 1) Report->SetTerminated(true);
  };
  // A cancelled job still counts as printed: false is kept for jobs that never start.
  EXPECT_TRUE(Pages->Print());
  EXPECT_EQ(DrawnPages(), std::vector<int>({1, 2}));
  EXPECT_TRUE(JobCalls().contains("Abort"));
  EXPECT_FALSE(JobCalls().contains("EndDoc"));
  EXPECT_TRUE(Backend->Documents.empty());
  // The closing event comes after a cancelled job too, so handlers can rely on the pair.
  EXPECT_EQ(Events, QStringList({"PrintReport", "AfterPrintReport"}));
}

TEST_F(PrintTest, APageThatFailsAbortsTheJobAndRestoresTheOptions) {
  struct Case {
    TkboPrintMode Mode;
    int Paper, Sheet;
  };
  // Split: A3 pages in two clipped pieces each; join: two A5 pages a sheet.
  const Case cases[] = {{pmDefault, 9, 9}, {pmScale, 9, 11}, {pmSplit, 8, 9}, {pmJoin, 11, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Mode));
    TkboReportPage* page = Template(c.Paper);
    Prepare({page, page, page});
    Backend->Calls.clear();
    Events.clear();
    // The second page fails, so the job is already open and page 1 is drawn: there is something to
    // abort.
    Pages->FailAt = 1;
    Options().PrintMode = c.Mode;
    Options().PrintOnSheet = c.Sheet;
    // Above the limit, so the job works with another number than the options hold. The exception
    // must not leave that number behind.
    Options().Copies = 5000;
    Options().Collate = false;
    EXPECT_EQ(MessageOf<EPageFailed>([&] { Pages->Print(); }), "page 2 failed");
    EXPECT_TRUE(JobCalls().contains("Abort"));
    EXPECT_TRUE(Backend->Documents.empty());
    // Cast to the concrete printer, since the checks below read its state directly. A printer
    // still printing or clipping would spoil the next job, which uses the same one.
    auto* printer = static_cast<TkboPrinter*>(kboPrinters().Printer());
    EXPECT_FALSE(printer->Printing);
    // The piece's clip is gone with it.
    EXPECT_FALSE(printer->Canvas->Clipping());
    EXPECT_EQ(Options().Copies, 5000);
    EXPECT_EQ(Pages->CopyNo(), 0);
    EXPECT_EQ(Events, QStringList({"PrintReport", "AfterPrintReport"}));
  }
}

// A range may name at most 100 times the report's pages: more prints
// nothing and says so, whatever the length of the text (the options hold
// texts no dialog has limited).
TEST_F(PrintTest, ARangeOfTooManyPagesPrintsNothingAndSaysSo) {
  // With five pages the limit is 500. The texts name 101 x 5 = 505 pages, 501 pages, and far more
  // than that. The message quotes the first 40 characters and an ellipsis, so a text of any length
  // stays readable.
  const struct {
    QString PageNumbers;
    const char* Quoted;
  } cases[] = {
      {QStringLiteral("1-5,").repeated(101), "1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,1-5,\u2026"},
      {QStringLiteral("3,").repeated(501), "3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,\u2026"},
      {QStringLiteral("1-10000,").repeated(4096), "1-10000,1-10000,1-10000,1-10000,1-10000,\u2026"},
  };
  PrepareA4(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Quoted);
    Service.Messages.clear();
    Events.clear();
    Options().PageNumbers = c.PageNumbers;
    // Counted before the job starts, so not even the pages within the limit are drawn.
    EXPECT_FALSE(Pages->Print());
    EXPECT_TRUE(Pages->Calls.empty());
    ASSERT_EQ(Service.Messages.size(), 1u);
    EXPECT_EQ(Service.Messages[0].Text,
              QStringLiteral("The range \"%1\" names more than 500 pages: a range may name at most 100 times "
                             "the pages of the report.")
                  .arg(QString::fromUtf8(c.Quoted)));
    EXPECT_EQ(Events, QStringList({"PrintReport", "AfterPrintReport"}));
    EXPECT_EQ(Options().PageNumbers, c.PageNumbers);
  }
  // Every page a hundred times is taken.
  Service.Messages.clear();
  // Exactly 500 pages, the most that is allowed. The last comma is cut off so that the text ends
  // with a range.
  Options().PageNumbers = QStringLiteral("1-5,").repeated(100).chopped(1);
  EXPECT_TRUE(Pages->Print());
  EXPECT_EQ(Pages->Calls.size(), 500u);
  EXPECT_TRUE(Service.Messages.empty());
}

TEST_F(PrintTest, ABadPageRangeRaisesAfterTheEventsAndLeavesTheOptions) {
  PrepareA4(3);
  Options().PageNumbers = "1,x";
  // A job would raise this to 1, so finding 0 below shows that the options came through the
  // exception as they were.
  Options().Copies = 0;
  // A text that cannot be read raises an error, while a readable one that names no page of the
  // report only brings a message.
  EXPECT_EQ(MessageOf<EConvertError>([&] { Pages->Print(); }), "\"1,x\" is not a page range");
  EXPECT_TRUE(Pages->Calls.empty());
  EXPECT_EQ(Options().PageNumbers, "1,x");
  EXPECT_EQ(Options().Copies, 0);
  EXPECT_EQ(Events, QStringList({"PrintReport", "AfterPrintReport"}));
}

TEST_F(PrintTest, NothingPrintsWithoutAUsablePrinter) {
  struct Case {
    const char* What;
    QStringList Printers, Invalid;
    const char* Named;  // the printer the options name
    bool ShowDialog;
    const char* Message;  // null: none
    QStringList Events;
  };
  // Where a job stops decides the events: without printers, or with the dialog cancelled, it ends
  // before PrintReport; a printer that proves unusable is found later, and both events come. Lab
  // is refused although Office would do: the printer named is not swapped for another.
  const Case cases[] = {
      {"no printers", {}, {}, "", false, "No printers installed on your system", {}},
      {"a printer that can't be used",
       {"Office"},
       {"Office"},
       "",
       false,
       "Printer selected is not valid",
       {"PrintReport", "AfterPrintReport"}},
      {"the options name one that can't be used",
       {"Office", "Lab"},
       {"Lab"},
       "Lab",
       false,
       "Printer selected is not valid",
       {"PrintReport", "AfterPrintReport"}},
      {"the dialog cancelled", {"Office"}, {}, "", true, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto backend = std::make_unique<TkboRecordingPrinterBackend>(c.Printers, "Office");
    backend->Invalid = c.Invalid;
    // Setting a backend replaces the one before, so the pointer has to follow for JobCalls to read
    // the right record.
    Backend = backend.get();
    kboSetPrinterBackend(std::move(backend));
    PrepareA4(1);
    Events.clear();
    Service.Messages.clear();
    Options().ShowDialog = c.ShowDialog;
    Options().Printer = c.Named;
    EXPECT_FALSE(Pages->Print());
    EXPECT_TRUE(Pages->Calls.empty());
    EXPECT_FALSE(JobCalls().contains("BeginDoc "));
    ASSERT_EQ(Service.Messages.size(), c.Message ? 1u : 0u);
    if (c.Message) {
      EXPECT_EQ(Service.Messages[0].Text, c.Message);
    }
    EXPECT_EQ(Events, c.Events);
  }
}

TEST_F(PrintTest, TheFileChosenReachesThePrinter) {
  QTemporaryDir dir;
  PrepareA4(1);
  struct Case {
    const char* What;
    bool Dialog;
    QString OutputFile;
    QString Expected;
  };
  const Case cases[] = {
      {"the dialog's file", true, dir.filePath("options.pdf"), dir.filePath("chosen.pdf")},
      {"the options' file without the dialog", false, dir.filePath("options.pdf"),
       dir.filePath("options.pdf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Backend->Calls.clear();
    Options().ShowDialog = c.Dialog;
    Options().OutputFile = c.OutputFile;
    // One handler answers both dialogs in turn: the print dialog, where it ticks printing to a
    // file, and then the file dialog. Without a dialog it is not called, and the options' file is
    // used as it stands.
    Service.OnShowModal = [&](QDialog& shown) {
      if (auto* files = dynamic_cast<QFileDialog*>(&shown))
        files->selectFile(dir.filePath("chosen.prn"));
      else
        static_cast<TkboPrintDialog&>(shown).Controls().FileCB->setChecked(true);
      return int(mrOk);
    };
    EXPECT_TRUE(Pages->Print());
    // The name chosen ends in .prn, but the printer is given chosen.pdf: the extension is replaced
    // on the way.
    EXPECT_EQ(JobCalls()[0],
              "SetJobSettings paper=9 210x297 portrait bin=7 duplex=1 copies=1 file=" + c.Expected);
  }
}

TEST_F(PrintTest, AJobToAFileIsOneDocumentOfMixedSheets) {
  Prepare({Template(9), Template(11, poLandscape), Template(9)});
  Options().OutputFile = "/tmp/mixed.pdf";
  EXPECT_TRUE(Pages->Print());
  // A change of paper inside the job must not start a new document, as each one would write to the
  // same file.
  EXPECT_EQ(JobCalls().count("BeginDoc "), 1);
  ASSERT_EQ(Backend->Documents.size(), 1u);
  EXPECT_EQ(Backend->Documents[0].size(), 3u);
  EXPECT_TRUE(JobCalls().contains(
      "SetJobSettings paper=11 148x210 landscape bin=7 duplex=1 copies=1 file=/tmp/mixed.pdf"));
}

}  // namespace
