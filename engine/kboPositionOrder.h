// The order in which the engine takes bands and views: by position, rounded
// to hundredths of a pixel, and objects at the same position in the order
// they were made.
#pragma once

#include <QList>
#include <algorithm>
#include <cmath>
#include <functional>

namespace kbo {

template <class T>
void SortByPosition(QList<T*>& items, const std::function<double(const T*)>& position) {
  // A position read from a file may be anything: what is not a number sorts
  // as 0, and the key stays within range.
  const auto key = [&position](const T* item) {
    const double p = position(item);
    return std::llround(std::isfinite(p) ? std::clamp(p, -1e15, 1e15) * 100 : 0.0);
  };
  std::stable_sort(items.begin(), items.end(), [&key](const T* a, const T* b) { return key(a) < key(b); });
}

}  // namespace kbo
