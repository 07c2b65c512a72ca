// The printer objects and the printer list, against the recording backend.
#include <gtest/gtest.h>

#include <QSet>

#include "model/kernel/kboPrintTypes.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "pages/vector/lmf4.h"
#include "platform/values/kboMath.h"
#include "tests/platform/canvas_testutil.h"

namespace {

// The calls that make up a job (the recording also holds every device query).
QStringList JobCalls(const TkboRecordingPrinterBackend& backend) {
  // The filter goes by prefix and keeps the order of the recording, so last() on the result gives
  // the newest job call. Calls such as PropertiesDlg and Abort stay in, and tests compare them as
  // whole strings.
  QStringList calls;
  for (const QString& call : backend.Calls)
    if (!call.startsWith(QLatin1String("DeviceCaps")) && !call.startsWith(QLatin1String("SelectPrinter")))
      calls << call;
  return calls;
}

// The fixture holds the backend ready but builds no printer list. A test can therefore change
// defaults, the default name or the invalid printers first, and Make() then reads them while it
// selects and initialises the default printer.
class PrinterTest : public ::testing::Test {
 protected:
  // Declared before List so that it is destroyed after it: the printers go on using this object,
  // as tests that change Backend after Make() rely on. The default is written in lower case so
  // that it matches "Beta" only when case is ignored.
  TkboRecordingPrinterBackend Backend{{"Alpha", "Beta", "Gamma"}, "beta"};
  std::unique_ptr<TkboPrinters> List;

  // Builds a fresh list and returns its selected printer. A second call replaces the list, so
  // references from an earlier call must not be used afterwards. The cast holds because the
  // fixture's backend has real printers; a list without any would hand out a virtual one.
  TkboPrinter& Make() {
    List = std::make_unique<TkboPrinters>(Backend);
    return *static_cast<TkboPrinter*>(List->Printer());
  }
};

}  // namespace

TEST(VirtualPrinter, StandsInWhenTheSystemHasNoPrinter) {
  // A default-made backend names no printers at all.
  TkboRecordingPrinterBackend backend;
  TkboPrinters list(backend);
  EXPECT_FALSE(list.HasPhysicalPrinters);
  EXPECT_EQ(list.Printers.Count(), 0);
  // Index 0 is the virtual printer, though Printers, the list of names, is empty. The assertion
  // stops the test here because an index of -1 would make Printer() null and the next lines would
  // dereference it.
  ASSERT_EQ(list.PrinterIndex(), 0);
  TkboCustomPrinter* printer = list.Printer();
  EXPECT_EQ(printer->Name, "Virtual");
  EXPECT_EQ(printer->Port, "");
  EXPECT_TRUE(printer->Initialized);
  EXPECT_EQ(printer->DPI, TPoint(600, 600));
  EXPECT_EQ(printer->DefPaper, 9);
  EXPECT_EQ(printer->DefPaperWidth, 210);
  EXPECT_EQ(printer->DefPaperHeight, 297);
  // Entry 0 and 67 named sizes. Positions are not ids: id 70 sits at 67, the last place.
  EXPECT_EQ(printer->Papers.Count(), 68);
  EXPECT_EQ(printer->PaperIndex(70), 67);
  EXPECT_EQ(printer->Bins.Count(), 1);
  EXPECT_FALSE(printer->PropertiesDlg());
  // Printing through it does nothing and asks nothing of the backend.
  printer->SetPrintParams(9, 0, 0, poPortrait, 3, dmVertical, 2);
  // The virtual printer stores the bin argument in Bin itself. On a system printer a value already
  // in Bin overrides that argument.
  EXPECT_EQ(printer->Bin, 3);
  printer->BeginDoc();
  printer->BeginPage();
  printer->EndPage();
  printer->EndDoc();
  // The unfiltered recording is checked here, so even a device query or a printer selection would
  // fail the test.
  EXPECT_TRUE(backend.Calls.isEmpty());
}

// Without a system printer the paper box still names every size, each
// name once, as a system printer names the same id.
TEST(VirtualPrinter, PapersCarryTheirStandardNames) {
  // A virtual printer made by hand needs Init() before its papers can be read; the one in a list
  // is already initialised.
  TkboVirtualPrinter printer("Virtual", "");
  printer.Init();
  QSet<QString> seen;
  // Entry 0 is the custom size, which has no standard name, so the walk starts at 1.
  for (int i = 1; i < printer.Papers.Count(); ++i) {
    const QString name = printer.Papers[i];
    // Name to id and id back to position must meet at the same entry. A name shared by two sizes
    // would lead back to the first of them, and an unknown name would give 256.
    const int id = printer.PaperNameToNumber(name);
    SCOPED_TRACE(id);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(seen.contains(name));
    seen.insert(name);
    EXPECT_EQ(printer.PaperIndex(id), i);
    // The name table starts with id 1, hence the index id - 1. The guard keeps ids beyond the
    // table's end from being looked up in it.
    if (id <= int(kboPaperNames().size())) {
      EXPECT_EQ(name, QString::fromLatin1(kboPaperNames()[id - 1]));
    }
  }
  struct Case {
    int Id;
    const char* Name;
  };
  for (const Case& c : {Case{9, "A4 210 x 297 mm"}, Case{1, "Letter 8 1/2 x 11 in"},
                        Case{68, "A3 Extra Transverse 322 x 445 mm"}, Case{70, "A6 105 x 148 mm"}})
    EXPECT_EQ(printer.Papers[printer.PaperIndex(c.Id)], QString::fromLatin1(c.Name));
}

TEST(VirtualPrinter, ViewParamsTakeTheTableSize) {
  TkboVirtualPrinter printer("Virtual", "");
  printer.Init();
  // For a size the table knows, the zero width and height do not matter: A4 is 210 x 297, and
  // landscape turns it to 297 x 210.
  printer.SetViewParams(9, 0, 0, poLandscape);
  EXPECT_EQ(printer.Paper, 9);
  EXPECT_EQ(printer.PaperWidth, 297);
  EXPECT_EQ(printer.PaperHeight, 210);
  EXPECT_EQ(printer.Orientation, poLandscape);
  for (double margin : {printer.LeftMargin, printer.TopMargin, printer.RightMargin, printer.BottomMargin})
    EXPECT_EQ(margin, 5);
  // An id that the printer does not know becomes the custom paper, 256, with the size as passed.
  // That size is not turned to suit the orientation: 100 x 50 stays wider than tall in portrait.
  printer.SetViewParams(300, 100, 50, poPortrait);
  EXPECT_EQ(printer.Paper, 256);
  EXPECT_EQ(printer.PaperWidth, 100);
  EXPECT_EQ(printer.PaperHeight, 50);
  printer.SetViewParams(256, 120, 80, poLandscape);
  EXPECT_EQ(printer.Paper, 256);
  EXPECT_EQ(printer.PaperWidth, 120);
  EXPECT_EQ(printer.PaperHeight, 80);
  // The reverse orientations take the sheet of their kind.
  printer.SetViewParams(9, 0, 0, poReversePortrait);
  EXPECT_EQ(std::pair(printer.PaperWidth, printer.PaperHeight), std::pair(210.0, 297.0));
  printer.SetViewParams(9, 0, 0, poReverseLandscape);
  EXPECT_EQ(std::pair(printer.PaperWidth, printer.PaperHeight), std::pair(297.0, 210.0));
}

// The printer canvas's font keeps point sizes at the printer's resolution,
// while a height set on it in pixels stays as it is.
TEST(PrinterCanvas, FontKeepsPointSizesAndPixelHeights) {
  TkboVirtualPrinter printer("Virtual", "");
  printer.Init();
  TFont* font = printer.Canvas->Font();
  TFont screen;  // 96 pixels per inch
  // Twelve points are 16 pixels here. Copying that height unchanged to a 600 dpi font would shrink
  // the text to under 2 points.
  screen.SetSize(12);
  font->Assign(&screen);
  EXPECT_EQ(font->PixelsPerInch(), 600);
  // 12 * 600 / 72 = 100 pixels. The minus sign marks a character height, without the internal
  // leading that a positive cell height includes.
  EXPECT_EQ(font->Height(), -100);
  // Forty pixels are 4.8 points at 600 dpi. If the update went through whole points, the height
  // would come back as about 42 pixels, so the check after the drawing call would catch it.
  font->SetHeight(-40);
  font->SetStyle({fsBold});
  QImage image(10, 10, QImage::Format_RGB32);
  printer.Canvas->SetDevice(&image);
  printer.Canvas->FillRect(0, 0, 1, 1);  // a drawing call updates the font
  // The image is declared after the printer and so is destroyed first; the canvas must let go of
  // it before that.
  printer.Canvas->SetDevice(nullptr);
  EXPECT_EQ(font->Height(), -40);
  EXPECT_EQ(font->PixelsPerInch(), 600);
}

// A vector picture's text replayed for print is as large as on an image of
// the same resolution: the recorded height, scaled, is in device pixels.
TEST(PrinterCanvas, ReplayedPictureTextHasTheImagesSize) {
  TlmfImage picture;
  picture.SetWidth(200);
  picture.SetHeight(100);
  {
    // The inner block ends the recorder's life before the picture is drawn, so that the recording
    // is complete by then.
    TlmfCanvas recorder(&picture);
    recorder.Font()->SetName(QStringLiteral("DejaVu Sans"));
    recorder.Font()->SetSize(20);
    recorder.TextOut(10, 10, QStringLiteral("HHH"));
  }
  const TRect target(0, 0, 1250, 625);  // 200 x 100 at 96 per inch, shown at 600
  kbotest::Surface plain(1300, 700);
  // 23622 dots per metre are 600 per inch (600 / 0.0254), the same resolution as the virtual
  // printer's, so both drawings can be compared pixel by pixel.
  plain.Image.setDotsPerMeterX(23622);
  plain.Image.setDotsPerMeterY(23622);
  picture.Draw(plain.Canvas.get(), target);
  const TRect expected = plain.Ink(TRect(0, 0, 1300, 700));
  // Guards against comparing two blank or tiny results. Twenty points at 600 dpi are about 167
  // pixels, and a capital H fills roughly seven tenths of that.
  ASSERT_GT(expected.Height(), 100);

  TkboVirtualPrinter printer("Virtual", "");
  printer.Init();
  kbotest::Surface paper(1300, 700);
  printer.Canvas->SetDevice(&paper.Image);
  picture.Draw(printer.Canvas.get(), target);
  printer.Canvas->SetDevice(nullptr);
  const TRect printed = paper.Ink(TRect(0, 0, 1300, 700));
  // The small tolerances allow for rounding at the edges. The width gets one pixel more because it
  // adds up over three letters.
  EXPECT_NEAR(printed.Height(), expected.Height(), 1);
  EXPECT_NEAR(printed.Width(), expected.Width(), 2);
}

TEST_F(PrinterTest, DefaultPrinterIsSelectedAndInitialised) {
  TkboPrinter& printer = Make();
  EXPECT_TRUE(List->HasPhysicalPrinters);
  EXPECT_EQ(List->PrinterIndex(), 1);  // the default, whatever its case
  EXPECT_EQ(printer.Name, "Beta");
  EXPECT_EQ(printer.Port, "Port of Beta");  // where the system says it prints
  EXPECT_TRUE(printer.Initialized);
  // Only the selected printer is initialised when the list is made; the others wait until they are
  // selected or Init() is called on them.
  EXPECT_FALSE(static_cast<TkboPrinter*>(List->Items(0))->Initialized);
  EXPECT_EQ(Backend.SelectedPrinter(), "Beta");
  EXPECT_EQ(printer.DPI, TPoint(300, 300));
  EXPECT_EQ(printer.DefPaper, 9);
  EXPECT_EQ(printer.DefPaperWidth, 210);
  EXPECT_EQ(printer.DefPaperHeight, 297);
  EXPECT_EQ(printer.DefOrientation, poPortrait);
  EXPECT_EQ(printer.DefBin, 7);
  EXPECT_EQ(printer.LeftMargin, 4);
  // The custom size and every named size, less the two placeholder names.
  EXPECT_EQ(printer.Papers.Count(), 66);
  EXPECT_EQ(printer.Papers.IndexOf("RESERVED--DO NOT USE"), -1);
  // Position and id agree here because the left-out placeholder names come later in the list;
  // PaperIndex() is the general way to find an id.
  EXPECT_EQ(printer.Papers[9], "A4 210 x 297 mm");
  EXPECT_EQ(printer.Bins.Count(), 13);
}

TEST_F(PrinterTest, DefaultsComeFromThePrinter) {
  // This must be set before Make(), which initialises the printer and so reads its defaults. The 3
  // is the duplex mode.
  Backend.PrinterDefaults = {poLandscape, 3};
  TkboPrinter& printer = Make();
  EXPECT_EQ(printer.DefOrientation, poLandscape);
  EXPECT_EQ(printer.Orientation, poLandscape);
  EXPECT_EQ(printer.DefDuplex, 3);
  // The default sheet lies as the default orientation does: A4 in landscape reads 297 x 210.
  EXPECT_EQ(printer.DefPaperWidth, 297);
  EXPECT_EQ(printer.DefPaperHeight, 210);
}

TEST_F(PrinterTest, NoDefaultSelectsTheFirstPrinter) {
  Backend.DefaultName = "unknown";
  Make();
  EXPECT_EQ(List->PrinterIndex(), 0);
  // -1 is a valid index meaning no printer, and both Printer() and Items(-1) then give null. An
  // index past the end, such as 3 for three printers, raises instead.
  List->SetPrinterIndex(-1);
  EXPECT_EQ(List->PrinterIndex(), -1);
  EXPECT_EQ(List->Printer(), nullptr);
  EXPECT_EQ(List->Items(-1), nullptr);
  EXPECT_THROW(List->Items(3), EListError);
  EXPECT_THROW(List->SetPrinterIndex(3), EListError);
  EXPECT_EQ(List->IndexOf("GAMMA"), 2);
  EXPECT_EQ(List->IndexOf("Delta"), -1);
  // Selecting by index also initialises the printer and makes it the backend's current one.
  List->SetPrinterIndex(2);
  EXPECT_EQ(Backend.SelectedPrinter(), "Gamma");
  EXPECT_TRUE(List->Printer()->Initialized);
}

TEST_F(PrinterTest, ListLookups) {
  TkboPrinter& printer = Make();
  // An unknown paper name falls back to the custom size, 256, and an unknown bin name to the
  // default bin, 7. Neither lookup raises, and both ignore case.
  EXPECT_EQ(printer.PaperNameToNumber("No such paper"), 256);
  EXPECT_EQ(printer.PaperNameToNumber("a5 148 x 210 mm"), 11);
  EXPECT_EQ(printer.BinNameToNumber("Cassette"), 14);
  EXPECT_EQ(printer.BinNameToNumber("cassette"), 14);
  EXPECT_EQ(printer.BinNameToNumber("No such bin"), 7);
  EXPECT_EQ(printer.BinIndex(7), 0);  // the default entry comes before "Auto"
  EXPECT_EQ(printer.BinIndex(12), -1);
  EXPECT_EQ(printer.PaperIndex(256), 0);
  // Up to id 47 the position equals the id. The two placeholders, 48 and 49, are left out, so id
  // 50 moves up to position 48.
  EXPECT_EQ(printer.PaperIndex(47), 47);
  EXPECT_EQ(printer.PaperIndex(48), -1);
  EXPECT_EQ(printer.PaperIndex(50), 48);
  // This printer's list has no A6 under id 70, unlike the virtual printer's; the lookup answers
  // -1.
  EXPECT_EQ(printer.PaperIndex(70), -1);
}

TEST_F(PrinterTest, InvalidPrinterRaisesAndStaysUninitialised) {
  Backend.Invalid = {"Beta"};
  TkboPrinter& printer = Make();  // the list itself is still made
  EXPECT_EQ(List->PrinterIndex(), 1);
  // Making the list swallows the failed initialisation, so one bad printer does not block the
  // others. Calling Init() directly raises, as the next block shows, and leaves the printer ready
  // for another try.
  EXPECT_FALSE(printer.Initialized);
  EXPECT_FALSE(printer.HasDevMode());
  try {
    printer.Init();
    FAIL() << "Init of an invalid printer passed";
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message(), "Printer selected is not valid");
  }
  EXPECT_FALSE(printer.Initialized);
  // The printer comes back: the next Init tries again.
  Backend.Invalid.clear();
  printer.Init();
  EXPECT_TRUE(printer.Initialized);
  // A custom size is taken over even when the printer fails.
  Backend.Invalid = {"Beta"};
  // The custom size is stored before the printer is asked, so it survives the exception.
  EXPECT_THROW(printer.SetViewParams(256, 100, 80, poPortrait), EPrinter);
  EXPECT_EQ(printer.Paper, 256);
  EXPECT_EQ(printer.PaperWidth, 100);
  EXPECT_EQ(printer.PaperHeight, 80);
  EXPECT_THROW(printer.SetViewParams(11, 0, 0, poPortrait), EPrinter);
  // For a standard size the call raises before anything is stored, so the custom paper of the
  // previous call still stands.
  EXPECT_EQ(printer.Paper, 256);
}

TEST_F(PrinterTest, ViewParamsReadThePrintersSheet) {
  TkboPrinter& printer = Make();
  // The zero sizes are ignored for a known paper. A5 is 148 x 210 upright, and the sheet read back
  // is turned to 210 x 148.
  printer.SetViewParams(11, 0, 0, poLandscape);
  EXPECT_EQ(printer.Paper, 11);
  EXPECT_EQ(printer.Orientation, poLandscape);
  EXPECT_EQ(printer.PaperWidth, 210);
  EXPECT_EQ(printer.PaperHeight, 148);
  // The query names the upright size and passes the orientation separately, so the size reads the
  // same in portrait and landscape.
  EXPECT_EQ(Backend.Calls.last(), "DeviceCaps paper=11 148x210 landscape");
  // The reverse orientations ask for the sheet of their kind.
  printer.SetViewParams(11, 0, 0, poReversePortrait);
  EXPECT_EQ(Backend.Calls.last(), "DeviceCaps paper=11 148x210 portrait");
  // The printer remembers the reverse orientation it was given, though the backend is asked just
  // for portrait.
  EXPECT_EQ(printer.Orientation, poReversePortrait);
  EXPECT_EQ(printer.PaperWidth, 148);
  printer.SetViewParams(11, 0, 0, poReverseLandscape);
  EXPECT_EQ(Backend.Calls.last(), "DeviceCaps paper=11 148x210 landscape");
  EXPECT_EQ(printer.PaperWidth, 210);
  // A custom size: the margins of A4 in that orientation, the size as given.
  Backend.Margin = 6;
  printer.SetViewParams(256, 120, 90, poPortrait);
  // The device has no figures for a free size, so A4 is queried for the margins. Its 210 x 297
  // must not replace the 120 x 90 that was passed.
  EXPECT_EQ(Backend.Calls.last(), "DeviceCaps paper=9 210x297 portrait");
  EXPECT_EQ(printer.Paper, 256);
  EXPECT_EQ(printer.PaperWidth, 120);
  EXPECT_EQ(printer.PaperHeight, 90);
  EXPECT_EQ(printer.TopMargin, 6);
  EXPECT_TRUE(JobCalls(Backend).isEmpty());  // viewing never touches the job
}

TEST_F(PrinterTest, PrintParamsBecomeTheJobSettings) {
  // Width and Height are given as the page lies, while Expected shows the upright sheet. In the
  // overrides -1 means none. The duplex modes go out as numbers: vertical 2, horizontal 3, simplex
  // 1, and dmNone takes the printer's default, which is 1 here.
  struct Case {
    int Paper;
    double Width, Height;
    TPrinterOrientation Orientation;
    int Bin, Duplex, Copies;
    int BinOverride, DuplexOverride;
    const char* Expected;
  };
  const Case cases[] = {
      {9, 210, 297, poPortrait, 7, dmNone, 1, -1, -1,
       "SetJobSettings paper=9 210x297 portrait bin=7 duplex=1 copies=1 file="},
      {11, 210, 148, poLandscape, 2, dmVertical, 3, -1, -1,
       "SetJobSettings paper=11 148x210 landscape bin=2 duplex=2 copies=3 file="},
      {1, 215.9, 279.4, poPortrait, 7, dmHorizontal, 1, -1, -1,
       "SetJobSettings paper=1 215.9x279.4 portrait bin=7 duplex=3 copies=1 file="},
      {9, 210, 297, poPortrait, 7, dmSimplex, 1, -1, -1,
       "SetJobSettings paper=9 210x297 portrait bin=7 duplex=1 copies=1 file="},
      // custom sizes are held upright: a landscape page swaps them
      {256, 300, 200, poLandscape, 7, dmNone, 1, -1, -1,
       "SetJobSettings paper=256 200x300 landscape bin=7 duplex=1 copies=1 file="},
      {256, 100.04, 150, poPortrait, 7, dmNone, 1, -1, -1,
       "SetJobSettings paper=256 100x150 portrait bin=7 duplex=1 copies=1 file="},
      // the reverse orientations go out as the kind of sheet they print on
      {9, 210, 297, poReversePortrait, 7, dmNone, 1, -1, -1,
       "SetJobSettings paper=9 210x297 portrait bin=7 duplex=1 copies=1 file="},
      {11, 210, 148, poReverseLandscape, 7, dmNone, 1, -1, -1,
       "SetJobSettings paper=11 148x210 landscape bin=7 duplex=1 copies=1 file="},
      {256, 150, 100, poReverseLandscape, 7, dmNone, 1, -1, -1,
       "SetJobSettings paper=256 100x150 landscape bin=7 duplex=1 copies=1 file="},
      {256, 100, 150, poReversePortrait, 7, dmNone, 1, -1, -1,
       "SetJobSettings paper=256 100x150 portrait bin=7 duplex=1 copies=1 file="},
      // the printer's overrides win over the page's choices
      {9, 210, 297, poPortrait, 4, dmVertical, 1, 11, 3,
       "SetJobSettings paper=9 210x297 portrait bin=11 duplex=3 copies=1 file="},
  };
  for (const Case& c : cases) {
    // A new list for each case keeps overrides and settings of the previous case from leaking into
    // this one.
    TkboPrinter& printer = Make();
    // Both overrides must be in place before SetPrintParams(), which weighs them against its
    // arguments.
    printer.Bin = c.BinOverride;
    printer.Duplex = c.DuplexOverride;
    printer.SetPrintParams(c.Paper, c.Width, c.Height, c.Orientation, c.Bin, c.Duplex, c.Copies);
    EXPECT_EQ(JobCalls(Backend).last(), c.Expected) << c.Expected;
    EXPECT_EQ(printer.Paper, c.Paper);
    EXPECT_EQ(printer.Orientation, c.Orientation);
    // The device record knows two kinds of sheet, 1 for portrait and 2 for landscape, so the
    // reverse forms survive only in Orientation.
    EXPECT_EQ(printer.DevMode->Orientation, kboLandscapeLike(c.Orientation) ? 2 : 1);
    EXPECT_EQ(printer.DevMode->Copies, c.Copies);
    // The sheet read back lies as the page does.
    if (c.Paper == 256) {
      // A 300 x 200 landscape page goes out as 200 x 300 and is read back as 300 x 200. The 100.04
      // case comes back as 100, since tenths of a millimetre are the finest step.
      EXPECT_EQ(printer.PaperWidth, Round(c.Width));
      EXPECT_EQ(printer.PaperHeight, Round(c.Height));
    }
    // The backend outlives the list of each case, so its recording is emptied to leave just the
    // next case's calls.
    Backend.Calls.clear();
  }
}

TEST_F(PrinterTest, DefaultDuplexAndBinOfThePrinter) {
  Backend.PrinterDefaults.Duplex = 2;
  TkboPrinter& printer = Make();
  printer.SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  // dmNone leaves the choice to the printer, whose default is 2 here, whereas dmSimplex further
  // down forces 1 against that default.
  EXPECT_EQ(Backend.Job.Duplex, 2);
  EXPECT_EQ(Backend.Job.Bin, 7);
  // The file name travels with the job settings, so it is set before the SetPrintParams() call
  // that should carry it.
  printer.FileName = "/tmp/out.pdf";
  printer.SetPrintParams(9, 210, 297, poPortrait, 7, dmSimplex, 1);
  EXPECT_EQ(Backend.Job.Duplex, 1);
  EXPECT_EQ(Backend.Job.FileName, "/tmp/out.pdf");
}

TEST_F(PrinterTest, CustomPaperRecordHoldsTenthsOfMillimetres) {
  TkboPrinter& printer = Make();
  // The landscape page is stored upright: its width becomes the length, 3000 tenths, and its
  // height the width, 200.06 mm or 2000.6 tenths, rounded to 2001.
  printer.SetPrintParams(256, 300, 200.06, poLandscape, 7, dmNone, 1);
  EXPECT_EQ(printer.DevMode->PaperSize, 256);
  EXPECT_EQ(printer.DevMode->PaperLength, 3000);
  EXPECT_EQ(printer.DevMode->PaperWidth, 2001);
  EXPECT_EQ(printer.DevMode->Orientation, 2);
  printer.SetPrintParams(9, 0, 0, poPortrait, 7, dmNone, 1);
  // A standard size is named by its id alone. The lengths go back to zero so that the previous
  // custom size does not linger in the record.
  EXPECT_EQ(printer.DevMode->PaperLength, 0);
  EXPECT_EQ(printer.DevMode->PaperWidth, 0);
}

// One print is one job: new settings in the middle of it set the sheet of
// the pages that follow.
TEST_F(PrinterTest, NewSettingsGoOnInTheSameDocument) {
  TkboPrinter& printer = Make();
  printer.Title = "Report";
  printer.SetPrintParams(9, 210, 297, poPortrait, 7, dmVertical, 1);
  printer.BeginDoc();
  // -1 marks a document that is begun but has no page yet. The first BeginPage() moves it to 1,
  // not to 0, which stands for no document.
  EXPECT_EQ(printer.PageNumber, -1);
  printer.BeginPage();
  EXPECT_EQ(printer.PageNumber, 1);
  printer.EndPage();
  // New settings come between EndPage() and the next BeginPage(), so they reach the backend before
  // the NewPage they apply to.
  printer.SetPrintParams(11, 210, 148, poLandscape, 7, dmVertical, 1);
  EXPECT_TRUE(printer.Printing);
  EXPECT_EQ(std::pair(printer.PaperWidth, printer.PaperHeight), std::pair(210.0, 148.0));
  printer.BeginPage();
  EXPECT_EQ(printer.PageNumber, 2);
  printer.EndPage();
  printer.SetPrintParams(256, 120, 80, poReverseLandscape, 7, dmVertical, 1);
  printer.BeginPage();
  EXPECT_EQ(printer.PageNumber, 3);
  // EndDoc() follows BeginPage() directly here: the open third page still ends up in the document.
  printer.EndDoc();
  EXPECT_EQ(printer.PageNumber, 0);
  const QStringList expected{
      "SetJobSettings paper=9 210x297 portrait bin=7 duplex=2 copies=1 file=",
      "BeginDoc Report",
      "SetJobSettings paper=11 148x210 landscape bin=7 duplex=2 copies=1 file=",
      "NewPage",
      "SetJobSettings paper=256 80x120 landscape bin=7 duplex=2 copies=1 file=",
      "NewPage",
      "EndDoc",
  };
  // The first BeginPage() records no NewPage because BeginDoc already supplies the first sheet.
  // Three pages therefore show two NewPage calls.
  EXPECT_EQ(JobCalls(Backend), expected);
  ASSERT_EQ(Backend.Documents.size(), 1u);
  EXPECT_EQ(Backend.Documents[0].size(), 3u);
}

TEST_F(PrinterTest, AJobToAFileStaysOneDocumentWhateverItsSheets) {
  TkboPrinter& printer = Make();
  printer.Title = "Report";
  printer.FileName = "/tmp/out.pdf";
  printer.SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  printer.BeginDoc();
  printer.BeginPage();
  printer.EndPage();
  printer.SetPrintParams(11, 210, 148, poLandscape, 7, dmVertical, 1);
  // A changed sheet and duplex mode must not close the job, since a second BeginDoc for the same
  // file name would start another document.
  EXPECT_TRUE(printer.Printing);
  printer.BeginPage();
  EXPECT_EQ(printer.PageNumber, 2);
  printer.EndDoc();
  const QStringList expected{
      "SetJobSettings paper=9 210x297 portrait bin=7 duplex=1 copies=1 file=/tmp/out.pdf",
      "BeginDoc Report",
      "SetJobSettings paper=11 148x210 landscape bin=7 duplex=2 copies=1 file=/tmp/out.pdf",
      "NewPage",
      "EndDoc",
  };
  // The file name is repeated in the second settings, so the later pages still belong to the same
  // output.
  EXPECT_EQ(JobCalls(Backend), expected);
  ASSERT_EQ(Backend.Documents.size(), 1u);
  EXPECT_EQ(Backend.Documents[0].size(), 2u);
}

TEST_F(PrinterTest, EndOfDocumentClearsTheOverrides) {
  TkboPrinter& printer = Make();
  printer.Bin = 4;
  printer.Duplex = 3;
  printer.SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  // The override, 4, wins over the bin 7 passed for the page.
  EXPECT_EQ(printer.DevMode->DefaultSource, 4);
  printer.BeginDoc();
  printer.BeginPage();
  printer.EndDoc();
  // Overrides last for one document. Clearing them alone would not be enough: the device record is
  // also put back to the printer's defaults, so the next job does not inherit bin 4 or duplex 3.
  EXPECT_EQ(printer.Bin, -1);
  EXPECT_EQ(printer.Duplex, -1);
  EXPECT_EQ(printer.DevMode->DefaultSource, printer.DefBin);
  EXPECT_EQ(printer.DevMode->Duplex, printer.DefDuplex);
}

TEST_F(PrinterTest, PagesAreDrawnOnThePrinterCanvas) {
  TkboPrinter& printer = Make();
  TkboPrinterCanvas& canvas = *printer.Canvas;
  EXPECT_TRUE(canvas.IsPrinterCanvas());
  // The size is set before the job starts, to show that BeginDoc() leaves the point size alone. At
  // 300 dpi, 10 points are about 42 pixels.
  canvas.Font()->SetSize(10);
  printer.SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  printer.BeginDoc();
  // The font's pixel height follows the printer's 300 dpi.
  EXPECT_EQ(canvas.Font()->PixelsPerInch(), 300);
  EXPECT_EQ(canvas.Font()->Size(), 10);
  printer.BeginPage();
  canvas.Brush()->SetColor(clBlack);
  canvas.FillRect(0, 0, 8, 8);
  printer.EndPage();
  printer.BeginPage();
  canvas.Brush()->SetColor(clRed);
  canvas.FillRect(8, 8, 16, 16);
  printer.EndPage();
  printer.EndDoc();
  // Once the document has ended there is no page to draw on, so the canvas must not keep a handle
  // to one.
  EXPECT_FALSE(canvas.HandleAllocated());
  ASSERT_EQ(Backend.Documents.size(), 1u);
  const auto& pages = Backend.Documents[0];
  // The assertion protects the indexing below. The pixels then show that the second page starts
  // white and that neither page carries the other's square.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].pixelColor(2, 2), QColor(Qt::black));
  EXPECT_EQ(pages[0].pixelColor(10, 10), QColor(Qt::white));
  EXPECT_EQ(pages[1].pixelColor(2, 2), QColor(Qt::white));
  EXPECT_EQ(pages[1].pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(PrinterTest, PageWithoutCanvasRaises) {
  TkboPrinter& printer = Make();
  Backend.FailBeginDoc = true;
  // A job that fails to start does not raise here; the failure comes out in BeginPage(), when the
  // canvas has nothing to draw on.
  printer.BeginDoc();
  try {
    printer.BeginPage();
    FAIL() << "a page without canvas passed";
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message(), "Printer canvas handle not allocated.Printer state 3 ");
  }
  // The page is counted before the canvas is checked, so the number is 1 even though the page
  // failed. Abort() must still be able to leave this state.
  EXPECT_EQ(printer.PageNumber, 1);
  printer.Abort();
  EXPECT_FALSE(printer.Printing);
}

TEST_F(PrinterTest, AbortDropsTheDocument) {
  TkboPrinter& printer = Make();
  printer.Bin = 2;
  printer.BeginDoc();
  printer.BeginPage();
  printer.Abort();
  EXPECT_FALSE(printer.Printing);
  EXPECT_EQ(printer.PageNumber, 0);
  // Abort() clears the overrides just as EndDoc() does.
  EXPECT_EQ(printer.Bin, -1);
  EXPECT_TRUE(Backend.Documents.empty());
  // The trailing space in "BeginDoc " comes from the empty title. No SetJobSettings appears
  // because the test never calls SetPrintParams().
  EXPECT_EQ(JobCalls(Backend), QStringList({"BeginDoc ", "Abort"}));
}

TEST_F(PrinterTest, PropertiesDialogIsThePrinters) {
  TkboPrinter& printer = Make();
  EXPECT_TRUE(printer.PropertiesDlg());
  Backend.PropertiesResult = false;
  EXPECT_FALSE(printer.PropertiesDlg());
  // Both calls reach the backend, whether the dialog is accepted or not.
  EXPECT_EQ(JobCalls(Backend), QStringList({"PropertiesDlg", "PropertiesDlg"}));
}

TEST_F(PrinterTest, OperationsGoToTheirOwnPrinter) {
  TkboPrinter& beta = Make();
  auto& alpha = *static_cast<TkboPrinter*>(List->Items(0));
  // Initialising Alpha makes it the backend's current printer without changing the list's own
  // selection.
  alpha.Init();
  EXPECT_EQ(Backend.SelectedPrinter(), "Alpha");
  // The backend has one current printer at a time, so each printer has to select itself before it
  // acts. Otherwise these settings would go to Alpha.
  beta.SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  EXPECT_EQ(Backend.SelectedPrinter(), "Beta");
}

TEST(PrinterList, GlobalListFollowsTheInstalledBackend) {
  // The global list is built from whichever backend is installed, so this comes before the first
  // kboPrinters() call of the test.
  kboSetPrinterBackend(std::make_unique<TkboRecordingPrinterBackend>(QStringList{"One", "Two"}, "Two"));
  EXPECT_EQ(kboPrinters().Printers.Count(), 2);
  EXPECT_EQ(kboPrinters().Printer()->Name, "Two");
  // Repeated calls return the same list and do not build a new one each time.
  EXPECT_EQ(&kboPrinters(), &kboPrinters());
  // Changing the backend also replaces what kboPrinters() shows: the names One and Two are gone
  // and the virtual printer stands in. Printers fetched before the change should not be used after
  // it.
  kboSetPrinterBackend(nullptr);
  EXPECT_FALSE(kboPrinters().HasPhysicalPrinters);
  EXPECT_EQ(kboPrinters().Printer()->Name, "Virtual");
  // Frees the global list so that it does not carry over into other tests.
  kboFreePrinters();
}
