// The colour-keyed copies of pictures that drawing needs (a transparent
// picture leaves out its transparent colour): made once per picture and
// colour, shared by every view and draw that shows them, and kept in a small
// cache whose pixels the pixel budget counts.
#pragma once

#include <QImage>
#include <cstdint>

namespace kbo {

// The cache holds copies of at most this many pixels in all.
inline constexpr int64_t KeyedCachePixels = 40'000'000;

// Image with the pixels of colour Key (its alpha ignored) fully
// transparent. When the copy does not fit the budget, Image as it is.
QImage ColourKeyed(const QImage& image, QRgb key);

// The copies made since the start, and the pixels the cache holds: for
// measurements.
int KeyedCopiesMade();
int64_t KeyedCachePixelsHeld();
// Lets every copy go.
void ClearKeyedCache();

}  // namespace kbo
