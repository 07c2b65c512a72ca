#include "preview/control/kboPageList.h"

#include <algorithm>
#include <cmath>

#include "model/report/kboPage.h"
#include "platform/values/kboMath.h"

namespace {

// Bounds that keep every sum of a layout inside 32 bits: a scaled page is at
// most 2^24 pixels, a page's place at most 2^30.
constexpr double kMaxExtent = double(1 << 24);
constexpr int64_t kMaxCoord = int64_t(1) << 30;
constexpr int kGap = 10;

// Size x Zoom rounded, for any double: what does not fit becomes 0 or the bound.
int Scaled(double size, double zoom) {
  const double v = size * zoom;
  if (!(v > 0)) return 0;  // also NaN
  return int(Round(std::min(v, kMaxExtent)));
}

// Page sizes come from files: beyond the longest page a size is damage.
bool IsPageSize(double size) { return size > 0 && size <= kboMaxPageSide; }

int ClampCoord(int64_t value) { return int(std::clamp<int64_t>(value, -kMaxCoord, kMaxCoord)); }

}  // namespace

void TkboPageList::Clear() {
  FItems.clear();
  FMaxWidth = 0;
  FBottom = 0;
}

void TkboPageList::AddPage(double width, double height, double zoom) {
  if (!IsPageSize(width) || !IsPageSize(height)) {
    width = kboA4Width;
    height = kboA4Height;
  }
  TkboPageItem item;
  item.Width = Scaled(width, zoom);
  item.Height = Scaled(height, zoom);
  FItems.push_back(item);
}

void TkboPageList::CalcBounds(int clientWidth) {
  int64_t maxWidth = 0;
  int64_t y = kGap;
  size_t i = 0;
  while (i < FItems.size()) {
    const size_t rowStart = i;
    int64_t x = 0;
    int rowHeight = 0;
    // A page wider than the layout still gets a row of its own.
    while (i < FItems.size() && (x == 0 || x + FItems[i].Width <= clientWidth)) {
      TkboPageItem& item = FItems[i];
      item.X = ClampCoord(x);
      item.Y = ClampCoord(y);
      x += item.Width + kGap;
      rowHeight = std::max(rowHeight, item.Height);
      ++i;
    }
    maxWidth = std::max(maxWidth, x);
    // Centred, never pushed out to the left; div truncates toward zero.
    const int64_t d = std::max<int64_t>((clientWidth - x + kGap) / 2, 0) + kGap;
    for (size_t j = rowStart; j < i; ++j) FItems[j].X = ClampCoord(FItems[j].X + d);
    y += rowHeight + kGap;
  }
  FMaxWidth = ClampCoord(maxWidth);
  // The foot of the last row's tallest page, not of its last page.
  FBottom = FItems.empty() ? 0 : ClampCoord(y - kGap);
}

int TkboPageList::FindPage(int y, int x) const {
  int lo = 0;
  int hi = Count() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const TkboPageItem& item = FItems[size_t(mid)];
    // Height / 5 rounded: a fifth never ends in .5, so this is exact.
    const int64_t allowance = x == 0 ? (int64_t(item.Height) + 2) / 5 : 0;
    if (y + allowance < item.Y)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  if (x == 0) return hi;
  // The binary search goes by rows' tops only; the neighbours decide by X.
  for (int i = std::max(hi - 20, 0); i <= std::min(hi + 20, Count() - 1); ++i) {
    const TkboPageItem& item = FItems[size_t(i)];
    if (x >= item.X && x < int64_t(item.X) + item.Width && y >= item.Y && y < int64_t(item.Y) + item.Height)
      return i;
  }
  return hi;
}

TRect TkboPageList::GetPageBounds(int index, int clientWidth, double zoom) const {
  if (index >= 0 && index < Count()) {
    const TkboPageItem& item = FItems[size_t(index)];
    return TRect(item.X, item.Y, item.X + item.Width, item.Y + item.Height);
  }
  const int width = Scaled(kboA4Width, zoom);
  const double spare = clientWidth - kboA4Width * zoom;
  const int left = spare >= 0 ? int(Round(std::min(spare / 2, double(kMaxCoord)))) : kGap;
  const int top = Scaled(kGap, zoom);
  return TRect(left, top, left + width, top + Scaled(kboA4Height, zoom));
}

QPoint TkboPageList::GetMaxBounds() const {
  return FItems.empty() ? QPoint(0, 0) : QPoint(FMaxWidth, FBottom);
}
