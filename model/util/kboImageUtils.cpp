/*
 * Cuts a strip of glyphs into cells for an image list and can add a greyed twin of each to a
 * second list. Cells are masked first and greyed last, so the grey copy keeps the transparent
 * background.
 */
#include "model/util/kboImageUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/kboImageList.h"

namespace {

// Pixels of the cell's transparent colour (its bottom-left pixel) lose their alpha.
void MaskByColour(QImage& cell) {
  const QRgb key = cell.pixel(0, cell.height() - 1);
  for (int y = 0; y < cell.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
    for (int x = 0; x < cell.width(); ++x)
      if (line[x] == key) line[x] = 0;
  }
}

}  // namespace

void kboGreyBitmap(QImage& bitmap) {
  if (bitmap.format() != QImage::Format_ARGB32) bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < bitmap.width(); ++x) {
      const QRgb p = line[x];
      const int avg = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
      // Dividing by three again squeezes the range to 150..235, which gives the pale look. For
      // (200, 100, 50) the average is 116, a third of it rounds to 39, and v is 189.
      const int v = std::min(255, int(std::nearbyint(avg / 3.0)) + 150);
      line[x] = qRgba(v, v, v, qAlpha(p));
    }
  }
}

void kboCutImageStrip(const QImage& strip, int width, int height, TImageList& list,
                      TImageList* disabledList) {
  if (width <= 0 || height <= 0) return;
  // Asked of the strip itself, since the ARGB32 copy below has an alpha channel in any case.
  const bool colourKeyed = !strip.hasAlphaChannel();
  const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
  for (int top = 0; top + height <= source.height(); top += height) {
    // An incomplete cell at the edge is dropped: a strip 100 wide gives six cells of 16.
    for (int left = 0; left + width <= source.width(); left += width) {
      QImage cell = source.copy(left, top, width, height);
      if (colourKeyed) MaskByColour(cell);
      list.Add(cell);
      if (disabledList) {
        // Greying changes the cell itself, so the coloured one has to be added before this.
        kboGreyBitmap(cell);
        disabledList->Add(cell);
      }
    }
  }
}
