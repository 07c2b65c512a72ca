// Both printer backends print through a real CUPS server: its cups-pdf queue
// turns each job into a PDF, which poppler's tools read back.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>

#include <QComboBox>
#include <QDir>

#include "app/cupsprinter/kboCupsPageSetupDialog.h"
#include "app/cupsprinter/kboCupsPrinterBackend.h"
#include "app/qtprinter/kboQtPrinterBackend.h"
#include "cups_testutil.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/kernel/kboPrintTypes.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboUtils.h"
#include "pages/printer/kboPrinter.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "tests/pages/drawtext_testutil.h"

using namespace kbotest;

namespace {

class CupsPrint : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (CupsPdfFolder().isEmpty()) GTEST_SKIP() << SkipReason().toStdString();
    Backend = MakeBackend(GetParam());
    List = std::make_unique<TkboPrinters>(*Backend);
    ASSERT_TRUE(List->HasPhysicalPrinters);
    Printer = dynamic_cast<TkboPrinter*>(List->Printer());
    ASSERT_NE(Printer, nullptr);
  }

  // Prints pages with the given texts in one document, each text large
  // enough to be read back.
  void PrintPages(const QString& title, const QStringList& texts) {
    Printer->Title = title;
    Printer->BeginDoc();
    for (const QString& text : texts) {
      Printer->BeginPage();
      TCanvas& canvas = *Printer->Canvas;
      canvas.Font()->SetName(QStringLiteral("Liberation Sans"));
      canvas.Font()->SetSize(24);
      canvas.TextOut(Printer->DPI.X / 2, Printer->DPI.Y / 2, text);
      Printer->EndPage();
    }
    Printer->EndDoc();
  }

  // Prints one document of pages on sheets of their own, set in the middle
  // of the job as a page of another paper asks.
  struct Sheet {
    int Paper;
    TPrinterOrientation Orientation;
    const char* Text;
  };
  void PrintSheets(const QString& title, const std::vector<Sheet>& sheets) {
    Printer->Title = title;
    for (const Sheet& sheet : sheets) {
      Printer->SetPrintParams(sheet.Paper, 0, 0, sheet.Orientation, 7, dmNone, 1);
      if (!Printer->Printing) Printer->BeginDoc();
      Printer->BeginPage();
      TCanvas& canvas = *Printer->Canvas;
      canvas.Font()->SetName(QStringLiteral("Liberation Sans"));
      canvas.Font()->SetSize(24);
      canvas.TextOut(Printer->DPI.X / 2, Printer->DPI.Y / 2, QString::fromLatin1(sheet.Text));
      Printer->EndPage();
    }
    Printer->EndDoc();
  }

  PdfInfo Result(const QString& title) {
    QString error;
    const QString file = WaitForCupsPdf(title, &error);
    EXPECT_FALSE(file.isEmpty()) << error.toStdString();
    return file.isEmpty() ? PdfInfo() : ReadPdf(file);
  }

  std::unique_ptr<TkboPrinterBackend> Backend;
  std::unique_ptr<TkboPrinters> List;
  TkboPrinter* Printer = nullptr;
};

}  // namespace

TEST_P(CupsPrint, TheQueueIsTheDefaultPrinter) {
  EXPECT_EQ(Printer->Name, qEnvironmentVariable("KBO_CUPS_QUEUE"));
  EXPECT_TRUE(Printer->Initialized);
  EXPECT_GT(Printer->DPI.X, 0);
  EXPECT_NEAR(Printer->DefPaperWidth, 210, 0.5);
  EXPECT_NEAR(Printer->DefPaperHeight, 297, 0.5);
  EXPECT_GE(Printer->LeftMargin, 0);
  // Where CUPS says the queue prints: its device.
  EXPECT_EQ(Printer->Port, "cups-pdf:/" + qEnvironmentVariable("KBO_CUPS_QUEUE"));
}

// What the page settings show for a paper in an orientation: both programs
// give A4 and Letter their own sizes, which the dialog shows in centimetres.
TEST_P(CupsPrint, AStandardPaperHasItsOwnSizeInEitherOrientation) {
  const struct {
    int Paper;
    TPrinterOrientation Orientation;
    double Width, Height;
    const char *WidthCm, *HeightCm;
  } cases[] = {
      {9, poPortrait, 210, 297, "21", "29.70"},
      {9, poLandscape, 297, 210, "29.70", "21"},
      {1, poLandscape, 279.4, 215.9, "27.94", "21.59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Paper * 10 + int(c.Orientation));
    const auto [width, height] = kboPaperViewSize(*Printer, c.Paper, 0, 0, c.Orientation);
    EXPECT_DOUBLE_EQ(width, c.Width);
    EXPECT_DOUBLE_EQ(height, c.Height);
    EXPECT_EQ(kboFloatToStr(width / 10), c.WidthCm);
    EXPECT_EQ(kboFloatToStr(height / 10), c.HeightCm);
  }
}

TEST_P(CupsPrint, AQueueAtALocationShowsIt) {
  const ExtraQueue queue(QStringLiteral("where"), {}, QStringLiteral("Room 12, second floor"));
  ASSERT_FALSE(queue.Name().isEmpty());
  TkboPrinters list(*Backend);
  const int index = list.IndexOf(queue.Name());
  ASSERT_GE(index, 0);
  EXPECT_EQ(list.Items(index)->Port, "Room 12, second floor");
}

TEST_P(CupsPrint, PagesComeOutOnTheirPaper) {
  struct Case {
    const char* Name;
    int Paper;
    double Width, Height;  // mm as the page is shown
    TPrinterOrientation Orientation;
    double ShortSide, LongSide;  // the sheet in points
  };
  const Case cases[] = {
      {"A4", 9, 210, 297, poPortrait, 595, 842},
      {"Letter", 1, 215.9, 279.4, poPortrait, 612, 792},
      {"A5landscape", 11, 210, 148, poLandscape, 420, 595},
      // the reverse orientations print on the sheet of their kind
      {"A4reverse", 9, 210, 297, poReversePortrait, 595, 842},
      {"A5reverselandscape", 11, 210, 148, poReverseLandscape, 420, 595},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Printer->SetPrintParams(c.Paper, c.Width, c.Height, c.Orientation, 7, dmNone, 1);
    // (the printer's sizes are whole points)
    EXPECT_NEAR(Printer->PaperWidth, c.Width, 1);
    EXPECT_NEAR(Printer->PaperHeight, c.Height, 1);
    const QString title = UniqueTitle(c.Name);
    PrintPages(title, {QStringLiteral("PAGE%1").arg(c.Name)});
    const PdfInfo pdf = Result(title);
    ASSERT_TRUE(pdf.Valid);
    ASSERT_EQ(pdf.Pages, 1);
    // A landscape page may come as a wide page or turned on an upright sheet.
    const PdfPage& page = pdf.PageSizes[0];
    EXPECT_NEAR(std::min(page.Width, page.Height), c.ShortSide, 2);
    EXPECT_NEAR(std::max(page.Width, page.Height), c.LongSide, 2);
    EXPECT_EQ(page.Landscape, kboLandscapeLike(c.Orientation));
    EXPECT_EQ(pdf.Texts.value(0), QStringLiteral("PAGE%1").arg(c.Name));
  }
}

TEST_P(CupsPrint, CopiesRepeatTheDocumentInOrder) {
  Printer->SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 2);
  const QString title = UniqueTitle(QStringLiteral("copies"));
  PrintPages(title, {QStringLiteral("FIRSTPAGE"), QStringLiteral("SECONDPAGE")});
  const PdfInfo pdf = Result(title);
  ASSERT_TRUE(pdf.Valid);
  EXPECT_EQ(JobAttribute(title, "copies"), "2");
  // Copies of each page, not of the whole document (the test queue has
  // CUPS make them, where a printer makes them itself).
  EXPECT_EQ(pdf.Texts, QStringList({"FIRSTPAGE", "FIRSTPAGE", "SECONDPAGE", "SECONDPAGE"}));
}

TEST_P(CupsPrint, DuplexReachesTheJob) {
  struct Case {
    int Mode;
    const char* Sides;
  };
  for (const Case& c : {Case{dmVertical, "two-sided-long-edge"}, Case{dmHorizontal, "two-sided-short-edge"},
                        Case{dmSimplex, "one-sided"}}) {
    Printer->SetPrintParams(9, 210, 297, poPortrait, 7, c.Mode, 1);
    const QString title = UniqueTitle(QStringLiteral("duplex"));
    PrintPages(title, {QStringLiteral("FRONT"), QStringLiteral("BACK")});
    const PdfInfo pdf = Result(title);
    EXPECT_EQ(pdf.Pages, 2);
    EXPECT_EQ(JobAttribute(title, "sides"), c.Sides);
  }
}

TEST_P(CupsPrint, PrintToFileWritesAPdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("report.pdf"));
  Printer->FileName = file;
  Printer->SetPrintParams(11, 148, 210, poPortrait, 7, dmNone, 1);
  PrintPages(UniqueTitle(QStringLiteral("file")), {QStringLiteral("ONE"), QStringLiteral("TWO")});
  const PdfInfo pdf = ReadPdf(file);
  ASSERT_TRUE(pdf.Valid);
  ASSERT_EQ(pdf.Pages, 2);
  EXPECT_NEAR(pdf.PageSizes[0].Width, 420, 2);
  EXPECT_NEAR(pdf.PageSizes[0].Height, 595, 2);
  EXPECT_FALSE(pdf.PageSizes[0].Landscape);
  EXPECT_EQ(pdf.Texts, QStringList({"ONE", "TWO"}));
  // Nothing else is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"report.pdf"}));
}

// A prepared report whose pages name what its file lacks prints every page
// the preview shows: those that cannot be built as blank sheets.
TEST_P(CupsPrint, APrintedReportHasASheetForEveryPageShown) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("damaged.pdf"));
  kboSetPrinterBackend(MakeBackend(GetParam()));
  const kbo::ScopeGuard restore([] { kboSetPrinterBackend(nullptr); });
  const kbo::Owned<TkboReport> report(kbo::Create<TkboReport>(nullptr));
  report->EngineOptions()->SetUnattended(true);
  report->PrintOptions()->ShowDialog = false;
  report->PrintOptions()->OutputFile = file;
  TkboCustomPreviewPages* pages = report->PreviewPages();
  ASSERT_TRUE(pages->LoadFromFile(QStringLiteral(KBO_TEST_DATA "/kbv/damaged_pages.kbv"), true));
  ASSERT_EQ(pages->Count(), 7);
  ASSERT_TRUE(pages->Print());
  const PdfInfo pdf = ReadPdf(file);
  ASSERT_TRUE(pdf.Valid);
  EXPECT_EQ(pdf.Pages, 7);
  EXPECT_EQ(pdf.Texts.join(u'|').toStdString(), "Sound|Kept|Kept||Kept||Sound");
}

TEST_P(CupsPrint, PrintToFileKeepsPagesOfMixedSheetsInOneFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("mixed.pdf"));
  Printer->FileName = file;
  PrintSheets(UniqueTitle(QStringLiteral("mixed")),
              {{11, poPortrait, "ONE"}, {9, poLandscape, "TWO"}, {11, poPortrait, "THREE"}});
  const PdfInfo pdf = ReadPdf(file);
  ASSERT_TRUE(pdf.Valid);
  ASSERT_EQ(pdf.Pages, 3);
  EXPECT_EQ(pdf.Texts, QStringList({"ONE", "TWO", "THREE"}));
  EXPECT_NEAR(pdf.PageSizes[0].Width, 420, 2);
  EXPECT_NEAR(pdf.PageSizes[1].Width, 842, 2);
  EXPECT_NEAR(pdf.PageSizes[1].Height, 595, 2);
  EXPECT_NEAR(pdf.PageSizes[2].Height, 595, 2);
}

// A document of pages on several sheets is one job for the printer. Pages of
// one paper ask for it and lie each as drawn; pages of several papers leave
// the paper to the printer.
TEST_P(CupsPrint, PagesOfMixedSheetsAreOneJob) {
  struct Case {
    const char* What;
    std::vector<Sheet> Sheets;
    const char* Media;
  };
  const Case cases[] = {
      {"orientations",
       {{9, poPortrait, "ONE"}, {9, poLandscape, "TWO"}, {9, poReversePortrait, "THREE"}},
       "iso_a4_210x297mm"},
      {"papers", {{11, poPortrait, "ONE"}, {9, poLandscape, "TWO"}, {1, poPortrait, "THREE"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const QString title = UniqueTitle(QStringLiteral("mixedjob"));
    PrintSheets(title, c.Sheets);
    const PdfInfo pdf = Result(title);
    EXPECT_EQ(JobCount(title), 1);
    ASSERT_EQ(pdf.Pages, 3);
    EXPECT_EQ(pdf.Texts, QStringList({"ONE", "TWO", "THREE"}));
    for (size_t i = 0; i < c.Sheets.size(); ++i)
      EXPECT_EQ(pdf.PageSizes[i].Landscape, kboLandscapeLike(c.Sheets[i].Orientation)) << "page " << i + 1;
    // (the CUPS backend asks for the queue's own A4, which may be borderless)
    const QString media = JobAttribute(title, "media");
    EXPECT_EQ(media.left(int(strlen(c.Media))), c.Media);
    EXPECT_EQ(media.isEmpty(), !*c.Media) << media.toStdString();
    EXPECT_EQ(JobAttribute(title, "orientation-requested"), "");
  }
}

TEST_P(CupsPrint, AbortedJobLeavesNothing) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("aborted.pdf"));
  Printer->FileName = file;
  Printer->SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  Printer->BeginDoc();
  Printer->BeginPage();
  Printer->Canvas->TextOut(10, 10, QStringLiteral("never"));
  Printer->Abort();
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// An aborted job for a printer sends nothing: no job reaches the server, and
// the job printed next comes out alone.
TEST_P(CupsPrint, AbortedPrinterJobSendsNothing) {
  Printer->SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  const QString aborted = UniqueTitle(QStringLiteral("aborted"));
  Printer->Title = aborted;
  Printer->BeginDoc();
  Printer->BeginPage();
  Printer->Canvas->TextOut(10, 10, QStringLiteral("NEVER"));
  Printer->Abort();
  EXPECT_FALSE(HasJob(aborted));
  const QString next = UniqueTitle(QStringLiteral("afterabort"));
  PrintPages(next, {QStringLiteral("AFTER")});
  EXPECT_EQ(Result(next).Texts, QStringList({"AFTER"}));
  EXPECT_FALSE(HasJob(aborted));
  EXPECT_TRUE(QDir(CupsPdfFolder()).entryList({QStringLiteral("*%1*").arg(aborted)}).isEmpty());
}

// After a job to a file, the settings that follow read the printer's own
// sheet and margins again (the queue's A4 keeps a quarter inch free).
TEST_P(CupsPrint, FileJobLeavesThePrintersSettings) {
  const ExtraQueue queue(QStringLiteral("margins"),
                         {{QStringLiteral("*ImageableArea A4/A4: \"0 0 595 842\""),
                           QStringLiteral("*ImageableArea A4/A4: \"18 18 577 824\"")}});
  ASSERT_FALSE(queue.Name().isEmpty());
  TkboPrinters list(*Backend);
  list.SetPrinterIndex(list.IndexOf(queue.Name()));
  auto* printer = dynamic_cast<TkboPrinter*>(list.Printer());
  ASSERT_NE(printer, nullptr);
  printer->SetViewParams(9, 0, 0, poPortrait);
  ASSERT_NEAR(printer->LeftMargin, 6.35, 0.5);
  const TkboDeviceCaps before = Backend->DeviceCaps(TkboPageSetup());
  QTemporaryDir dir;
  printer->FileName = dir.filePath(QStringLiteral("file.pdf"));
  printer->SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  printer->BeginDoc();
  printer->BeginPage();
  printer->EndDoc();
  ASSERT_TRUE(QFile::exists(printer->FileName));
  printer->SetViewParams(9, 0, 0, poPortrait);
  EXPECT_NEAR(printer->LeftMargin, 6.35, 0.5);
  EXPECT_NEAR(printer->TopMargin, 6.35, 0.5);
  EXPECT_EQ(printer->DPI, TPoint(before.DPIX, before.DPIY));
}

namespace {

// Files of this process can't grow past Bytes while it lives, as on a full
// disk: writes beyond fail (and raise no signal).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit limit = FOld;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit FOld{};
  void (*FOldHandler)(int) = nullptr;
};

}  // namespace

// A PDF that can't be written whole fails its job with an error, to a printer
// and to a file: nothing is submitted and no file appears.
TEST_P(CupsPrint, PdfNotWrittenWholeFailsTheJob) {
  QTemporaryDir dir;
  for (const QString& file : {QString(), dir.filePath(QStringLiteral("full.pdf"))}) {
    SCOPED_TRACE(file.isEmpty() ? "to the printer" : "to a file");
    Printer->FileName = file;
    Printer->SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
    const QString title = UniqueTitle(QStringLiteral("fulldisk"));
    {
      FileSizeLimit limit(2048);
      EXPECT_THROW(PrintPages(title, {QStringLiteral("FULL DISK")}), EPrinter);
    }
    EXPECT_FALSE(Printer->Printing);
    EXPECT_FALSE(HasJob(title));
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A PDF printed to a new file gets the permissions the umask leaves.
TEST_P(CupsPrint, PrintedFileHonoursTheUmask) {
  QTemporaryDir dir;
  for (mode_t mask : {mode_t(022), mode_t(077), mode_t(027)}) {
    const QString file = dir.filePath(QStringLiteral("mask%1.pdf").arg(mask, 3, 8, QLatin1Char('0')));
    Printer->FileName = file;
    Printer->SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
    const mode_t old = umask(mask);
    PrintPages(UniqueTitle(QStringLiteral("umask")), {QStringLiteral("MASK")});
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
  }
}

// A printer whose resolution differs across and down reports the one its
// jobs are drawn at.
TEST_P(CupsPrint, PrinterReportsTheResolutionOfItsJobs) {
  const ExtraQueue queue(
      QStringLiteral("res"),
      {{QStringLiteral("*DefaultResolution: 300dpi"), QStringLiteral("*DefaultResolution: 300x600dpi")},
       {QStringLiteral("*Resolution 300dpi/300 DPI: \"<</HWResolution[300 300]>>setpagedevice\""),
        QStringLiteral("*Resolution 300x600dpi/300x600 DPI: \"<</HWResolution[300 600]>>setpagedevice\"")}});
  ASSERT_FALSE(queue.Name().isEmpty());
  TkboPrinters list(*Backend);
  list.SetPrinterIndex(list.IndexOf(queue.Name()));
  TkboCustomPrinter* printer = list.Printer();
  ASSERT_TRUE(printer && printer->Initialized);
  EXPECT_EQ(printer->DPI.X, printer->DPI.Y);
  if (GetParam() == Kind::Cups) {
    EXPECT_EQ(printer->DPI.Y, 600);
  }
}

INSTANTIATE_TEST_SUITE_P(Both, CupsPrint, ::testing::Values(Kind::Qt, Kind::Cups), KindName);

TEST_P(CupsPrint, PropertiesDialogGoesThroughTheDialogService) {
  TestDialogService dialogs;
  int shown = 0;
  dialogs.OnShowModal = [&](QDialog& dialog) {
    ++shown;
    if (auto* setup = qobject_cast<TkboCupsPageSetupDialog*>(&dialog)) {
      // The paper list is the printer's media, the default sheet chosen.
      EXPECT_GT(setup->MediaBox()->count(), 1);
      EXPECT_TRUE(setup->MediaName().startsWith(QLatin1String("iso_a4"))) << setup->MediaName().toStdString();
    }
    return shown == 1 ? mrOk : mrCancel;
  };
  EXPECT_TRUE(Printer->PropertiesDlg());
  EXPECT_FALSE(Printer->PropertiesDlg());
  EXPECT_EQ(shown, 2);
}

// A memo laid out once and printed to a file keeps its display lines: the
// PDF holds the lines the layout made.
TEST_P(CupsPrint, PrintedMemoKeepsItsLines) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("memo.pdf"));
  Printer->FileName = file;
  Printer->SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  Printer->Title = UniqueTitle(QStringLiteral("memo"));
  Printer->BeginDoc();
  Printer->BeginPage();
  kbotest::MemoOptions o;
  o.FontName = QStringLiteral("DejaVu Sans");
  o.Width = 180;
  o.Height = 300;
  o.Scale = Printer->DPI.X / 96.0;
  o.Left = Printer->DPI.X / 2;
  o.Top = Printer->DPI.Y / 2;
  TkboDrawText d;
  kbotest::Prepare(d,
                   QStringLiteral("The printed memo wraps its words exactly where the screen does, "
                                  "whatever the printer's resolution."),
                   o);
  d.DrawText(Printer->Canvas.get(), haLeft, vaTop);
  Printer->EndPage();
  Printer->EndDoc();
  // Characters stand at their own advances, so the text is read in layout order.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  ASSERT_TRUE(process.waitForFinished(30000));
  QStringList lines;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
    if (!line.simplified().isEmpty()) lines << line.simplified();
  QStringList expected;
  for (const QString& line : kbotest::DisplayLines(d)) expected << line.simplified();
  ASSERT_GT(expected.size(), 2);
  EXPECT_EQ(lines, expected);
}
