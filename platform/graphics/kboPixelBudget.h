// The budget of pixels. A picture decodes to at most PicturePixelLimit
// pixels, and the pictures of one report (its template or its prepared
// pages) hold at most ReportPixelLimit pixels at once, whatever their files
// declare. Pixels take 4 bytes each. Bitmaps made at a size (by a script,
// or from a vector picture) and the copies drawing keeps count the same.
//
// Decodes are charged to the account of the innermost TPixelAccountScope
// (a report installs its own while it loads, runs or builds its pages),
// else to the process's own account, and stay charged while any picture
// shows them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kbo {

// A 600 dpi scan of an A4 or Letter page has 34.8 and 33.7 million pixels.
inline constexpr int64_t PicturePixelLimit = 40'000'000;
// Six such scans, or seven pictures of 5792 x 5792.
inline constexpr int64_t ReportPixelLimit = 256'000'000;
inline constexpr int64_t BytesPerPixel = 4;

class TPixelAccount {
 public:
  explicit TPixelAccount(int64_t limit = ReportPixelLimit) : FLimit(limit) {}
  TPixelAccount(const TPixelAccount&) = delete;
  TPixelAccount& operator=(const TPixelAccount&) = delete;

  int64_t Limit() const { return FLimit; }
  void SetLimit(int64_t value) { FLimit = value; }
  // Pixels of the live decodes charged here.
  int64_t Held() const { return FHeld; }
  int64_t Room() const { return FHeld < FLimit ? FLimit - FHeld : 0; }
  // Whether Pixels more fit; when they do not, the reclaim is asked first
  // to let go of pictures kept only for speed.
  bool MakeRoom(int64_t pixels);
  // Reclaim is called, with those others added (the latest first), when a
  // decode does not fit (the prepared pages drop the pages they keep built),
  // until Owner removes it.
  void AddReclaim(const void* owner, std::function<void()> reclaim);
  void RemoveReclaim(const void* owner);

  // A decode's pixels; Hold, pixels made otherwise.
  void Charge(int64_t pixels);
  void Hold(int64_t pixels) { FHeld += pixels; }
  void Release(int64_t pixels) { FHeld -= pixels; }
  void CountRefusal() { ++FRefusals; }

  // The work done, for measurements: pixels decoded in all, decodes, and
  // pictures refused.
  int64_t DecodedPixels() const { return FDecodedPixels; }
  int Decodes() const { return FDecodes; }
  int Refusals() const { return FRefusals; }

 private:
  int64_t FLimit;
  int64_t FHeld = 0;
  int64_t FDecodedPixels = 0;
  int FDecodes = 0;
  int FRefusals = 0;
  std::vector<std::pair<const void*, std::function<void()>>> FReclaims;
  bool FReclaiming = false;
};

// Pixels held outside a decode, charged to an account while this lives.
class TPixelCharge {
 public:
  TPixelCharge(int64_t pixels, std::shared_ptr<TPixelAccount> account);
  ~TPixelCharge();
  TPixelCharge(const TPixelCharge&) = delete;
  TPixelCharge& operator=(const TPixelCharge&) = delete;
  int64_t Pixels() const { return FPixels; }

 private:
  int64_t FPixels;
  std::shared_ptr<TPixelAccount> FAccount;
};

// The account decodes are charged to now.
std::shared_ptr<TPixelAccount> CurrentPixelAccount();
// The process's account, for decodes outside any scope.
const std::shared_ptr<TPixelAccount>& ProcessPixelAccount();

// Charges the decodes made while it lives to Account (null keeps the
// current one).
class [[nodiscard]] TPixelAccountScope {
 public:
  explicit TPixelAccountScope(std::shared_ptr<TPixelAccount> account);
  ~TPixelAccountScope();
  TPixelAccountScope(const TPixelAccountScope&) = delete;
  TPixelAccountScope& operator=(const TPixelAccountScope&) = delete;

 private:
  std::shared_ptr<TPixelAccount> FPrevious;
  bool FActive;
};

}  // namespace kbo
