// Decoding raster file images within the pixel budget, once: equal bytes
// decoded while an earlier decode of them lives share its pixels, whatever
// picture, cache entry or file they came through.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/kboPixelBudget.h"

namespace kbo {

// A JPEG may pass over at most this many of its picture's samples in all
// its scans: 16 passes over the largest picture, more over smaller ones.
inline constexpr double ScanWorkLimit = 16.0 * PicturePixelLimit;

// The pixels of one decode, shared by every bitmap that shows them; their
// account is charged while they live.
class TDecodedRaster {
 public:
  TDecodedRaster(QByteArray bytes, QImage image, std::shared_ptr<TPixelAccount> account);
  ~TDecodedRaster();
  TDecodedRaster(const TDecodedRaster&) = delete;
  TDecodedRaster& operator=(const TDecodedRaster&) = delete;

  // The file image the pixels came from; empty for pixels taken.
  const QByteArray& Bytes() const { return FBytes; }
  // Opaque RGB, or premultiplied alpha where the file has alpha.
  const QImage& Image() const { return FImage; }
  int64_t Pixels() const { return int64_t(FImage.width()) * FImage.height(); }
  size_t Hash() const { return FHash; }
  const std::shared_ptr<TPixelAccount>& Account() const { return FAccount; }

 private:
  QByteArray FBytes;
  QImage FImage;
  std::shared_ptr<TPixelAccount> FAccount;
  size_t FHash;
};

// The pixels of Bytes, a file image in one of the raster formats
// RasterFormatOf finds, decoded by that format's reader alone, or shared
// with a live decode of equal bytes. Raises EInvalidGraphic for data in no
// such format, for data the reader refuses, and for a picture over the
// budget (the picture's, or what is left of the current account's): checked
// on the sizes the headers declare before decoding, and where the reader
// allocates the pixels, which no header decides.
std::shared_ptr<const TDecodedRaster> DecodeRaster(const QByteArray& bytes);

// Pixels decoded elsewhere (an image another part of the program put on
// the clipboard), within the budget and charged as a decode is; no file
// image, and shared with no other decode. Raises EInvalidGraphic for a null
// image and over the budget.
std::shared_ptr<const TDecodedRaster> TakeRaster(const QImage& image);

// A charge for Width x Height pixels made rather than decoded (a bitmap
// sized, a vector picture drawn into one, a copy drawing keeps), to the
// current account, held while the result lives. Raises EInvalidGraphic, as
// a decode does, for a size over the picture's budget or the room left.
std::shared_ptr<const TPixelCharge> ChargeMadePixels(int width, int height);

// Keeps the live decodes charged to an account alive while it lives, so
// that pictures read again meanwhile (a template reloaded) share them
// rather than decode them anew. They are kept only for speed: a decode that
// would not fit beside them lets them go.
class [[nodiscard]] TDecodeHold {
 public:
  explicit TDecodeHold(std::shared_ptr<TPixelAccount> account);
  ~TDecodeHold();
  TDecodeHold(const TDecodeHold&) = delete;
  TDecodeHold& operator=(const TDecodeHold&) = delete;

 private:
  std::shared_ptr<TPixelAccount> FAccount;
  std::vector<std::shared_ptr<const TDecodedRaster>> FHeld;
};

// Qt's allocation limit, in megabytes, for a picture of the budget's size:
// every reader of the program allocates within it.
int PictureAllocationLimit();

// The live decodes, for measurements.
int LiveDecodes();

}  // namespace kbo
