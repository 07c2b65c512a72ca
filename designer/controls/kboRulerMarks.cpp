/*
 * Computes the step between ticks for a unit and scale, then walks the ruler from zero and
 * collects labels and ticks from the start pixel on. The text width is passed in, so label spacing
 * follows the caller's font without any painting here.
 */
#include "designer/controls/kboRulerMarks.h"

#include <cmath>

#include "platform/graphics/kboUnits.h"

namespace {

// More ticks than this on one ruler are finer than any screen shows.
constexpr double MaxTicks = 1e6;

}  // namespace

TkboRulerStep kboRulerStep(TkboRulerUnits units, double scale, bool vertical) {
  switch (units) {
    case ruCM:
      return {kb01cm * scale, 10, 5};
    case ruInches:
      return {kb01in * scale, 10, 5};
    case ruChars:
      return {(vertical ? kb1CharY : kb1CharX) * scale / 10, 10, 5};
    case ruPixels:
      break;
  }
  return {scale, 100, 50};
}

std::vector<TkboRulerMark> kboRulerMarks(TkboRulerUnits units, double scale, bool vertical, int start,
                                         double length, const std::function<int(const QString&)>& textWidth) {
  const auto [step, major, middle] = kboRulerStep(units, scale, vertical);
  std::vector<TkboRulerMark> marks;
  // Written as a negation so that a NaN step is turned away too.
  if (!(step > 0) || length / step > MaxTicks) return marks;
  const bool pixels = units == ruPixels;
  const auto label = [pixels](long long i) { return QString::number(pixels ? i : i / 10); };
  const int widest = textWidth(label(std::llround(length / step) + start));
  const double majorSpan = major * step;
  // At pixel scale 0.2 majors are 20 pixels apart: a 24-pixel label exceeds 14 but not 30, so
  // every 200th pixel is labelled.
  const int labelEvery = widest > majorSpan * 1.5 ? 4 * major : widest > majorSpan * 0.7 ? 2 * major : major;
  for (long long i = 0; i * step < length; ++i) {
    const double pos = double(i) * step;
    // Skipped steps still count, which keeps labels tied to zero rather than to the start.
    if (pos < start) continue;
    if (i != 0 && i % labelEvery == 0) {
      marks.push_back({pos, 0, label(i)});
      continue;
    }
    // Zero gets no mark. Majors left unlabelled get 6, middles 4 if majors are at least 21 pixels
    // apart, and the rest 2 from 41 pixels on, though not for pixels.
    int tick = 0;
    if (i == 0)
      tick = 0;
    else if (i % major == 0)
      tick = 6;
    else if (i % middle == 0)
      tick = 21 > majorSpan ? 0 : 4;
    else
      tick = pixels || 41 > majorSpan ? 0 : 2;
    if (tick) marks.push_back({pos, tick, QString()});
  }
  return marks;
}
