// Helpers of the two-dimensional barcode object tests: a report holding one
// object, its band saved and read back, and the object drawn.
#pragma once

#include <QByteArray>
#include <QImage>

#include "barcode/twod/kboBarcode2D.h"
#include "tests/barcode/report_testutil.h"

namespace kbotest {

using ReportWith2D = ReportWith<TkboBarcode2DView>;

// The band of Saved read into the band of a new report.
struct Reloaded : ReportWith2D {
  explicit Reloaded(const QByteArray& band);
};

QByteArray Saved(TkboBand* band);

// The view drawn at Scale on a white image with room around it.
QImage Render(TkboBarcode2DView* view, double scale = 1);

// Whether the view, set to W x H pixels and drawn, shows no module and some
// red text: its ErrorText in place of the symbol.
bool DrawsOnlyItsErrorText(TkboBarcode2DView* view, int w, int h);

}  // namespace kbotest
