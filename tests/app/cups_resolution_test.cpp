// The one resolution the CUPS backend draws a job's PDF at.
#include <cups/cups.h>
#include <gtest/gtest.h>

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
