// What the CUPS backend makes of what CUPS reports: the one resolution it
// draws a job's PDF at, and the sheet and margins of a media size.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/cupsprinter/kboCupsPrinterBackend.h"

TEST(CupsResolution, OneResolutionForBothDirections) {
  struct Case {
    int X, Y;
    ipp_res_t Units;
    int Expected;
  } const cases[] = {
      {300, 300, IPP_RES_PER_INCH, 300},
      {300, 600, IPP_RES_PER_INCH, 600},  // the finer direction
      {1200, 600, IPP_RES_PER_INCH, 1200},
      {118, 236, IPP_RES_PER_CM, 599},  // dots per centimetre, in inches
  };
  for (const Case& c : cases) {
    ipp_t* ipp = ippNew();
    ipp_attribute_t* attr =
        ippAddResolution(ipp, IPP_TAG_PRINTER, "printer-resolution-default", c.Units, c.X, c.Y);
    EXPECT_EQ(kboCupsResolution(attr), c.Expected) << c.X << "x" << c.Y;
    ippDelete(ipp);
  }
  EXPECT_EQ(kboCupsResolution(nullptr), 600);  // none named
}

// CUPS holds a PPD's sizes from whole points: A4 is 20990 x 29704
// hundredths of a millimetre. The page settings show and keep the paper's
// own 210 x 297 mm, in both orientations, as the Qt program does.
TEST(CupsMedia, ASheetWithinRoundingIsThePapersOwnSize) {
  struct Case {
    const char* Name;
    int Width, Length;  // the media, hundredths of mm
    int Paper;
    double SheetWidth, SheetHeight;
    TPrinterOrientation Orientation;
    double ShownWidth, ShownHeight;  // the sheet as the page lies
  } const cases[] = {
      {"A4 from points", 20990, 29704, 9, 210, 297, poPortrait, 210, 297},
      {"A4 from points, landscape", 20990, 29704, 9, 210, 297, poLandscape, 297, 210},
      {"A4 from points, reverse landscape", 20990, 29704, 9, 210, 297, poReverseLandscape, 297, 210},
      {"Letter from points", 21590, 27940, 1, 215.9, 279.4, poLandscape, 279.4, 215.9},
      {"A4 exact", 21000, 29700, 9, 210, 297, poPortrait, 210, 297},
      // A sheet that is not the paper asked for keeps its own size.
      {"Letter for A4", 21590, 27940, 9, 210, 297, poPortrait, 215.9, 279.4},
      {"a millimetre off", 21100, 29700, 9, 210, 297, poLandscape, 297, 211},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    cups_size_t size{};
    size.width = c.Width;
    size.length = c.Length;
    size.left = 100;
    size.bottom = 200;
    size.right = 300;
    size.top = 400;
    TkboPageSetup page;
    page.Paper = c.Paper;
    page.SheetWidth = c.SheetWidth;
    page.SheetHeight = c.SheetHeight;
    page.Orientation = c.Orientation;
    const TkboDeviceCaps caps = kboCupsMediaCaps(size, page);
    EXPECT_DOUBLE_EQ(caps.PaperWidth, c.ShownWidth);
    EXPECT_DOUBLE_EQ(caps.PaperHeight, c.ShownHeight);
    // The margins turn with the page: its top along the sheet's left edge.
    const bool turned = kboLandscapeLike(c.Orientation);
    EXPECT_EQ(std::vector<double>({caps.LeftMargin, caps.TopMargin, caps.RightMargin, caps.BottomMargin}),
              turned ? std::vector<double>({2, 1, 4, 3}) : std::vector<double>({1, 4, 3, 2}));
  }
}
