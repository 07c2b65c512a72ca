#include "designer/controls/kboFrameSample.h"

namespace {

// Strictly between Low and High.
bool Inside(int v, int low, int high) { return low < v && v < high; }

}  // namespace

std::optional<TkboFrameType> kboFrameSampleSide(int x, int y, int w, int h) {
  const bool across = Inside(x, 12, w - 12);
  const bool down = Inside(y, 12, h - 12);
  if (across && Inside(y, 5, 18)) return ftTop;
  if (across && Inside(y, h - 18, h - 5)) return ftBottom;
  if (down && Inside(x, 5, 18)) return ftLeft;
  if (down && Inside(x, w - 18, w - 5)) return ftRight;
  return std::nullopt;
}
