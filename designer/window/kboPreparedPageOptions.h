// Prepared-page mode: while one page of a prepared report is designed, the
// designer works under an options component of its own, with the mode's
// restrictions and those of the component it found, and gives the found one
// back when it closes.
#pragma once

#include "designer/options/kboDesigner.h"
#include "platform/kernel/kboClasses.h"

class TkboPreparedPageOptions {
 public:
  TkboPreparedPageOptions() = default;
  TkboPreparedPageOptions(const TkboPreparedPageOptions&) = delete;
  TkboPreparedPageOptions& operator=(const TkboPreparedPageOptions&) = delete;

  // Makes the mode's component current; once.
  void Enter();
  // Makes the found component current again; nothing outside the mode.
  void Leave();
  // The component that was current before Enter; null outside the mode.
  TkboDesigner* SavedOptions() const { return FSavedOptions; }

 private:
  kbo::Owned<TkboDesigner> FOwnOptions;
  TkboDesigner* FSavedOptions = nullptr;
};
