#include "platform/graphics/kboPixelBudget.h"

#include <utility>

#include "platform/kernel/kboScopeGuard.h"

namespace kbo {

namespace {

// The innermost scope's account; null outside every scope.
thread_local std::shared_ptr<TPixelAccount> tCurrentPixelAccount;

}  // namespace

bool TPixelAccount::MakeRoom(int64_t pixels) {
  if (pixels <= Room()) return true;
  // A reclaim that decodes again must not reclaim again.
  if (FReclaims.empty() || FReclaiming) return false;
  FReclaiming = true;
  const ScopeGuard done([this] { FReclaiming = false; });
  // The latest first: what is held for a moment (a reload's decodes) goes
  // before what is kept for good (pages kept built). A reclaim may remove
  // itself or others.
  const std::vector reclaims(FReclaims.rbegin(), FReclaims.rend());
  for (const auto& [owner, reclaim] : reclaims) {
    reclaim();
    if (pixels <= Room()) return true;
  }
  return false;
}

void TPixelAccount::AddReclaim(const void* owner, std::function<void()> reclaim) {
  FReclaims.emplace_back(owner, std::move(reclaim));
}

void TPixelAccount::RemoveReclaim(const void* owner) {
  std::erase_if(FReclaims, [owner](const auto& entry) { return entry.first == owner; });
}

void TPixelAccount::Charge(int64_t pixels) {
  Hold(pixels);
  FDecodedPixels += pixels;
  ++FDecodes;
}

TPixelCharge::TPixelCharge(int64_t pixels, std::shared_ptr<TPixelAccount> account)
    : FPixels(pixels), FAccount(std::move(account)) {
  FAccount->Hold(FPixels);
}

TPixelCharge::~TPixelCharge() { FAccount->Release(FPixels); }

const std::shared_ptr<TPixelAccount>& ProcessPixelAccount() {
  static const std::shared_ptr<TPixelAccount> account = std::make_shared<TPixelAccount>();
  return account;
}

std::shared_ptr<TPixelAccount> CurrentPixelAccount() {
  return tCurrentPixelAccount ? tCurrentPixelAccount : ProcessPixelAccount();
}

TPixelAccountScope::TPixelAccountScope(std::shared_ptr<TPixelAccount> account) : FActive(account != nullptr) {
  if (FActive) FPrevious = std::exchange(tCurrentPixelAccount, std::move(account));
}

TPixelAccountScope::~TPixelAccountScope() {
  if (FActive) tCurrentPixelAccount = std::move(FPrevious);
}

}  // namespace kbo
