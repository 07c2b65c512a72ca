#include "platform/graphics/kboRasterDecode.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboRasterHeaders.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"

namespace kbo {

namespace {

// The live decodes by the hash of their bytes; each leaves as it is freed.
struct TLiveDecode {
  const TDecodedRaster* Decode;
  std::weak_ptr<const TDecodedRaster> Shared;
};

std::mutex& LiveDecodesLock() {
  static std::mutex lock;
  return lock;
}

std::unordered_multimap<size_t, TLiveDecode>& LiveDecodeMap() {
  static std::unordered_multimap<size_t, TLiveDecode> map;
  return map;
}

// The live decodes with Hash (every one for none), taken under the lock and
// let go outside it: a decode freed with the last of them leaves the map.
std::vector<std::shared_ptr<const TDecodedRaster>> LiveDecodesOf(std::optional<size_t> hash) {
  std::vector<std::shared_ptr<const TDecodedRaster>> found;
  const std::lock_guard lock(LiveDecodesLock());
  const auto [first, last] =
      hash ? LiveDecodeMap().equal_range(*hash) : std::pair(LiveDecodeMap().begin(), LiveDecodeMap().end());
  for (auto it = first; it != last; ++it)
    if (auto decode = it->second.Shared.lock()) found.push_back(std::move(decode));
  return found;
}

std::shared_ptr<const TDecodedRaster> FindLiveDecode(const QByteArray& bytes, size_t hash) {
  for (auto& decode : LiveDecodesOf(hash))
    if (decode->Bytes() == bytes) return std::move(decode);
  return nullptr;
}

QString Millions(int64_t pixels) { return QString::number(double(pixels) / 1e6, 'g', 4); }

// Raises when Size does not fit the picture's budget or the room the
// account has, or can make.
void CheckFits(QSize size, TPixelAccount& account) {
  const int64_t pixels = int64_t(size.width()) * size.height();
  const QString sides = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
  if (pixels > PicturePixelLimit) {
    account.CountRefusal();
    throw EInvalidGraphic(
        QStringLiteral("The picture of %1 pixels has more than the %2 million a picture may have")
            .arg(sides, Millions(PicturePixelLimit)));
  }
  if (!account.MakeRoom(pixels)) {
    account.CountRefusal();
    throw EInvalidGraphic(
        QStringLiteral(
            "The picture of %1 pixels does not fit: the report's pictures hold %2 million of the %3 "
            "million pixels they may hold")
            .arg(sides, Millions(account.Held()), Millions(account.Limit())));
  }
}

// Qt's limit on what one reader allocates, in megabytes, for Pixels.
int AllocationLimitFor(int64_t pixels) {
  constexpr int64_t megabyte = 1 << 20;
  return int(std::max<int64_t>(1, (pixels * BytesPerPixel + megabyte - 1) / megabyte));
}

QImage ReadImage(const QByteArray& bytes, const QByteArray& format, int64_t room) {
  // Only the reader of the format found: no other reader is asked to make
  // sense of the bytes. Whatever its headers said, the reader allocates no
  // more than the room left.
  const int previous = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(AllocationLimitFor(std::min(room, PicturePixelLimit)));
  const ScopeGuard restore([previous] { QImageReader::setAllocationLimit(previous); });
  QBuffer buffer(const_cast<QByteArray*>(&bytes));
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  return reader.read();
}

// Image, once it fits the budget, in the form every bitmap shows, charged
// to Account.
std::shared_ptr<const TDecodedRaster> Kept(const QByteArray& bytes, QImage image,
                                           const std::shared_ptr<TPixelAccount>& account) {
  CheckFits(image.size(), *account);
  const bool alpha = image.hasAlphaChannel();
  image =
      std::move(image).convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  image.setDotsPerMeterX(kboScreenDotsPerMetre);
  image.setDotsPerMeterY(kboScreenDotsPerMetre);
  return std::make_shared<const TDecodedRaster>(bytes, std::move(image), account);
}

}  // namespace

TDecodedRaster::TDecodedRaster(QByteArray bytes, QImage image, std::shared_ptr<TPixelAccount> account)
    : FBytes(std::move(bytes)), FImage(std::move(image)), FAccount(std::move(account)), FHash(qHash(FBytes)) {
  FAccount->Charge(Pixels());
}

TDecodedRaster::~TDecodedRaster() {
  FAccount->Release(Pixels());
  const std::lock_guard lock(LiveDecodesLock());
  const auto [first, last] = LiveDecodeMap().equal_range(FHash);
  for (auto it = first; it != last; ++it)
    if (it->second.Decode == this) {
      LiveDecodeMap().erase(it);
      return;
    }
}

std::shared_ptr<const TDecodedRaster> DecodeRaster(const QByteArray& bytes) {
  const QByteArray format = RasterFormatOf(bytes);
  if (format.isEmpty()) throw EInvalidGraphic(QStringLiteral("The picture is in no raster format"));
  if (auto live = FindLiveDecode(bytes, qHash(bytes))) return live;
  const std::shared_ptr<TPixelAccount> account = CurrentPixelAccount();
  // What the reader is given: nothing that costs work without showing.
  const QByteArray input = format == "PNG" ? PngWithoutTexts(bytes) : bytes;
  const QSize declared = DeclaredRasterSize(input, format);
  CheckFits(declared, *account);
  if (format == "JPEG" &&
      JpegScanWeight(input) * double(declared.width()) * declared.height() > ScanWorkLimit) {
    account->CountRefusal();
    throw EInvalidGraphic(QStringLiteral("The picture's scans pass over its %1 x %2 pixels more often than a "
                                         "picture may")
                              .arg(declared.width())
                              .arg(declared.height()));
  }
  QImage image = ReadImage(input, format, account->Room());
  if (image.isNull()) {
    account->CountRefusal();
    throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
  }
  auto decode = Kept(bytes, std::move(image), account);
  const std::lock_guard lock(LiveDecodesLock());
  LiveDecodeMap().insert({decode->Hash(), {decode.get(), decode}});
  return decode;
}

std::shared_ptr<const TDecodedRaster> TakeRaster(const QImage& image) {
  if (image.isNull()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
  return Kept(QByteArray(), image, CurrentPixelAccount());
}

std::shared_ptr<const TPixelCharge> ChargeMadePixels(int width, int height) {
  const std::shared_ptr<TPixelAccount> account = CurrentPixelAccount();
  CheckFits(QSize(width, height), *account);
  return std::make_shared<const TPixelCharge>(int64_t(width) * height, account);
}

TDecodeHold::TDecodeHold(std::shared_ptr<TPixelAccount> account) : FAccount(std::move(account)) {
  for (auto& decode : LiveDecodesOf(std::nullopt))
    if (decode->Account() == FAccount) FHeld.push_back(std::move(decode));
  FAccount->AddReclaim(this, [this] { FHeld.clear(); });
}

TDecodeHold::~TDecodeHold() { FAccount->RemoveReclaim(this); }

int PictureAllocationLimit() { return AllocationLimitFor(PicturePixelLimit); }

int LiveDecodes() {
  const std::lock_guard lock(LiveDecodesLock());
  return int(LiveDecodeMap().size());
}

}  // namespace kbo
