#include "platform/kernel/kboFreeDeferral.h"

#include <vector>

#include "platform/kernel/kboClasses.h"

namespace {

struct TDeferral {
  int ScriptCalls = 0;
  int Runs = 0;
  bool Deleting = false;
  std::vector<TObject*> Freed;  // in the order freed
};

TDeferral& Deferral() {
  static TDeferral deferral;
  return deferral;
}

// Deletes what waits once nothing is in progress. A destructor may free
// more, or run a script that does: those wait in the list again, and the
// loop takes them too.
void DeleteWhenIdle() {
  TDeferral& d = Deferral();
  if (d.ScriptCalls > 0 || d.Runs > 0 || d.Deleting || d.Freed.empty()) return;
  d.Deleting = true;
  while (!d.Freed.empty()) {
    std::vector<TObject*> batch;
    batch.swap(d.Freed);
    for (TObject* obj : batch) delete obj;
  }
  d.Deleting = false;
}

}  // namespace

namespace kbo {

ScriptCallInProgress::ScriptCallInProgress() { ++Deferral().ScriptCalls; }

ScriptCallInProgress::~ScriptCallInProgress() {
  --Deferral().ScriptCalls;
  DeleteWhenIdle();
}

RunInProgress::RunInProgress() { ++Deferral().Runs; }

RunInProgress::~RunInProgress() {
  --Deferral().Runs;
  DeleteWhenIdle();
}

bool FreesDeferred() { return Deferral().ScriptCalls > 0; }

void DeferDelete(TObject* obj) { Deferral().Freed.push_back(obj); }

int DeferredCount() { return int(Deferral().Freed.size()); }

}  // namespace kbo
