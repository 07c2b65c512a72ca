/*
 * Serves masked copies of pictures from one process-wide list, looked up under a mutex by source
 * pixels and colour. A hit moves to the front; a miss drops copies from the back until the new one
 * fits, charges its pixels to the budget and makes it. A picture too large for the cache, or
 * refused by the budget, comes back unmasked.
 */
#include "platform/graphics/kboKeyedImages.h"

#include <list>
#include <memory>
#include <mutex>

#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboRasterDecode.h"

namespace kbo {

namespace {

struct TKeyedCopy {
  // The source's pixels as QImage names them: shared copies of one picture
  // have one key, and pixels changed get another.
  qint64 Source;
  QRgb Key;
  QImage Image;
  std::shared_ptr<const TPixelCharge> Charge;
};

struct TKeyedCache {
  std::mutex Lock;
  std::list<TKeyedCopy> Copies;  // the latest used first
  int64_t Pixels = 0;
  int Made = 0;

  void DropLast() {
    // The count is read from the charge, so this comes before pop_back destroys it.
    Pixels -= Copies.back().Charge->Pixels();
    Copies.pop_back();
  }
};

TKeyedCache& Cache() {
  static TKeyedCache cache;
  return cache;
}

QImage Keyed(const QImage& image, QRgb key) {
  // ARGB32 is not premultiplied, so a half-transparent pixel still shows its full colour to the
  // comparison.
  QImage masked = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x)
      if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
  }
  return masked;
}

}  // namespace

QImage ColourKeyed(const QImage& image, QRgb key) {
  // Without alpha, 0xFFFF0000 and 0x00FF0000 find the same copy.
  key &= 0xFFFFFF;
  if (image.isNull()) return image;
  TKeyedCache& cache = Cache();
  const std::lock_guard lock(cache.Lock);
  for (auto it = cache.Copies.begin(); it != cache.Copies.end(); ++it)
    if (it->Source == image.cacheKey() && it->Key == key) {
      // Splicing relinks the node without copying it, and the iterator stays valid for the return.
      cache.Copies.splice(cache.Copies.begin(), cache.Copies, it);
      return it->Image;
    }
  const int64_t pixels = int64_t(image.width()) * image.height();
  if (pixels > KeyedCachePixels) return image;
  while (!cache.Copies.empty() && cache.Pixels + pixels > KeyedCachePixels) cache.DropLast();
  std::shared_ptr<const TPixelCharge> charge;
  try {
    charge = ChargeMadePixels(image.width(), image.height());
  } catch (const EInvalidGraphic&) {
    return image;  // no room left beside the report's pictures
  }
  cache.Copies.push_front({image.cacheKey(), key, Keyed(image, key), std::move(charge)});
  cache.Pixels += pixels;
  ++cache.Made;
  return cache.Copies.front().Image;
}

int KeyedCopiesMade() { return Cache().Made; }

int64_t KeyedCachePixelsHeld() { return Cache().Pixels; }

void ClearKeyedCache() {
  TKeyedCache& cache = Cache();
  const std::lock_guard lock(cache.Lock);
  while (!cache.Copies.empty()) cache.DropLast();
}

}  // namespace kbo
