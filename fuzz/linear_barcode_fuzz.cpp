// The one-dimensional barcodes on any text, as a report's data gives it, in
// any symbology with the settings a report file or a script sets: measured
// and drawn, text and all, into any rectangle. The text may be repeated, so
// that short inputs reach the lengths where sums over the symbol grow large.
#include <QImage>

#include "barcode/linear/kboBarcod.h"
#include "fuzz/kboFuzz.h"
#include "platform/graphics/kboCanvas.h"

namespace {

// Long enough to pass where 32-bit check sums overflowed, short enough for
// thousands of inputs a minute.
constexpr qsizetype MaxText = 20000;

}  // namespace

KBO_FUZZ_TARGET(linear_barcode, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  kbo::Owned<TkboBarcode> barcode(kbo::Create<TkboBarcode>(nullptr));
  barcode->SetTyp(TkboBarcodeType(input.Int(-1, bcCodeEAN128C + 1)));
  barcode->SetChecksum(input.Byte() & 1);
  barcode->SetCheckSumMethod(TkboCheckSumMethod(input.Int(0, 1)));
  barcode->SetModul(input.Int(-1, 3) == 3 ? input.Int(-2, 20000) : 1);
  barcode->SetRatio(input.Byte() & 1 ? input.Double() : 2.0);
  static const double Angles[] = {0, 90, 180, 270, 45, -90, 360, 1e300};
  barcode->SetAngle(Angles[input.Int(0, 7)]);
  const bool showText = input.Byte() & 1;
  const TRect rect(input.Int(-100, 300), input.Int(-100, 300), input.Int(-100, 100000),
                   input.Int(-100, 100000));
  // Long texts are slow to draw: one input in sixteen repeats its text.
  const int repeat = input.Byte() < 16 ? input.Int(1, 20000) : 1;
  const QString piece = input.RestText();
  QString text;
  for (int i = 0; i < repeat && text.size() + piece.size() <= MaxText; ++i) text += piece;
  barcode->SetText(text);

  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  try {
    barcode->GetWidth();
    barcode->DrawBarcode(&canvas, rect, showText);
  } catch (const Exception&) {
  }
  canvas.ReleaseHandle();
  return 0;
}
