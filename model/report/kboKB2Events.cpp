/*
 * Owns the process-wide hook set: null until created, replaced (and the former set destroyed) by
 * another create, null again once freed.
 */
#include "model/report/kboKB2Events.h"

#include <memory>

namespace {

std::unique_ptr<TkboKB2Events>& Instance() {
  static std::unique_ptr<TkboKB2Events> events;
  return events;
}

}  // namespace

TkboKB2Events* kboKB2Events() { return Instance().get(); }

void kboCreateKB2Events() { Instance() = std::make_unique<TkboKB2Events>(); }

void kboFreeKB2Events() { Instance().reset(); }
