// Helpers of the canvas tests: a white image with a canvas on it, and the
// image's pixels as rows of characters for comparison with hand-drawn ones.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <ostream>

#include "platform/graphics/kboCanvas.h"

// Lets GoogleTest show texts (pixel rows among them) as they read.
inline void PrintTo(const QString& s, std::ostream* os) { *os << "\n" << s.toStdString(); }

namespace kbotest {

struct Surface {
  QImage Image;
  kbo::Owned<TCanvas> Canvas;
  Surface(int w, int h) : Image(w, h, QImage::Format_RGB32) {
    Image.fill(Qt::white);
    Canvas = kbo::MakeOwned<TCanvas>(&Image);
  }
  // The pixels of the rectangle (default: all) as rows: '.' white, '#'
  // black, 'r' red, 'g' green (0x008000 or 0x00FF00), 'b' blue, 'o' other.
  QString Rows(int x0 = 0, int y0 = 0, int w = -1, int h = -1) {
    Canvas->ReleaseHandle();
    if (w < 0) w = Image.width() - x0;
    if (h < 0) h = Image.height() - y0;
    QString out;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const QRgb c = Image.pixel(x, y) & 0xFFFFFF;
        out += c == 0xFFFFFF                      ? u'.'
               : c == 0                           ? u'#'
               : c == 0xFF0000                    ? u'r'
               : (c == 0x00FF00 || c == 0x008000) ? u'g'
               : c == 0x0000FF                    ? u'b'
                                                  : u'o';
      }
      out += u'\n';
    }
    return out;
  }
  bool IsWhite(int x, int y) {
    Canvas->ReleaseHandle();
    return (Image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  }
  // Bounding box of the pixels that are not white; empty when none.
  TRect Ink(const TRect& area) {
    Canvas->ReleaseHandle();
    TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if ((Image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r.Left == INT_MAX ? TRect() : r;
  }
};

// Joins rows given one string each into the form Rows gives.
inline QString Pic(std::initializer_list<const char*> rows) {
  QString out;
  for (const char* r : rows) out += QString::fromLatin1(r) + u'\n';
  return out;
}

}  // namespace kbotest
