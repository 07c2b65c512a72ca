// Helpers of the barcode tests: a generator that frees itself, the symbol
// drawn on a white image with quiet zones, and the external readers (ZXing
// in-process, zbarimg and zint as programs) that check what was drawn.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <string>

#include "barcode/linear/kboBarcod.h"
#include "tests/platform/canvas_testutil.h"

namespace kbotest {

// A generator without owner for one test.
struct Barcode {
  TkboBarcode* B;
  explicit Barcode(TkboBarcodeType typ, const QString& text = QString());
  ~Barcode();
  Barcode(const Barcode&) = delete;
  Barcode& operator=(const Barcode&) = delete;
  TkboBarcode* operator->() const { return B; }
};

// The module pattern of the generator's current settings.
QString PatternOf(TkboBarcode* barcode);

// The symbol drawn at Px pixels a module, turned by Angle, on a white image
// with ten modules of quiet zone around the drawing rectangle.
QImage RenderSymbol(TkboBarcode* barcode, int px, double angle, bool showText = false);

// The text ZXing reads in Image for Format (a ZXing format name such as
// "Code128"); empty when nothing is read. Symbology receives the read
// symbology identifier.
bool HaveZXing();
std::string ReadZXing(const QImage& image, const char* format, std::string* symbology = nullptr,
                      bool code39Extended = false);

// The text zbarimg reads with only the named zbar symbologies enabled;
// empty when nothing is read.
bool HaveProgram(const char* name);
std::string ReadZbar(const QImage& image, const QStringList& symbologies);

// Runs of the symbol as (bar or space, narrow or wide) letters: "B"/"b" for
// wide and narrow bars, "S"/"s" for spaces, half bars "h". Adjacent elements of
// one colour are merged and the outer spaces left out.
QString RunsOfPattern(TkboBarcode* barcode);
// The same for the symbol zint dumps for its barcode number and data; the
// extra arguments come before the data. Empty when zint fails.
QString RunsOfZint(int zintType, const QString& data, const QStringList& extra = {});

}  // namespace kbotest
