#include "platform/kernel/kboFreeDeferral.h"

#include <vector>

#include "platform/kernel/kboClasses.h"

namespace {

// When the memory of a freed object may go (kboFreeDeferral.h).
enum class TWait {
  Call,   // the end of the script call it was made in
  Quiet,  // the engine's next quiet point
  Idle,   // nothing in progress
};

struct TDeferral {
  int ScriptCalls = 0;
  uint32_t Call = 0;      // the outermost call in progress
  uint32_t LastCall = 0;  // numbers are never given twice
  bool CallShared = false;
  int Users = 0;
  int Prints = 0;
  TObject* FreeRoot = nullptr;
  // What is given back now: the memory of what its destructors free waits
  // by the same rule, checked as the loop reaches it.
  bool Releasing = false;
  std::vector<TObject*> Waiting[3];  // by TWait, each in the order freed

  std::vector<TObject*>& List(TWait wait) { return Waiting[int(wait)]; }
};

TDeferral& Deferral() {
  static TDeferral deferral;
  return deferral;
}

TWait WaitOf(const TDeferral& d, TObject* obj) {
  if (d.Call != 0 && obj->BornInCall() == d.Call && !d.CallShared) return TWait::Call;
  const TObject* root = d.FreeRoot ? d.FreeRoot : obj;
  if (!kbo::As<const TComponent>(obj) && !kbo::As<const TComponent>(root)) return TWait::Quiet;
  return TWait::Idle;
}

void Destroy(TObject* obj) {
  void* memory = dynamic_cast<void*>(obj);
  obj->~TObject();
  ::operator delete(memory);
}

// Gives back what waits in the lists named, in the order freed; a
// destructor may free more, which waits by the rule again.
void Release(TDeferral& d, std::initializer_list<TWait> lists) {
  if (d.Releasing) return;
  d.Releasing = true;
  TObject* const root = d.FreeRoot;
  for (bool more = true; more;) {
    more = false;
    for (const TWait wait : lists) {
      std::vector<TObject*> batch;
      batch.swap(d.List(wait));
      more = more || !batch.empty();
      for (TObject* obj : batch) {
        d.FreeRoot = obj;
        Destroy(obj);
      }
    }
  }
  d.FreeRoot = root;
  d.Releasing = false;
}

void ReleaseWhenIdle(TDeferral& d) {
  if (d.ScriptCalls == 0 && d.Users == 0) Release(d, {TWait::Call, TWait::Quiet, TWait::Idle});
}

}  // namespace

namespace kbo {

ScriptCallInProgress::ScriptCallInProgress() {
  TDeferral& d = Deferral();
  FOuterCall = d.Call;
  FOuterShared = d.CallShared;
  if (d.ScriptCalls++ == 0) {
    d.Call = ++d.LastCall;
    d.CallShared = false;
  }
}

ScriptCallInProgress::~ScriptCallInProgress() {
  TDeferral& d = Deferral();
  if (--d.ScriptCalls == 0) Release(d, {TWait::Call});
  // A call started by a destructor while its own call's objects went
  // leaves that call's number as it was.
  d.Call = FOuterCall;
  d.CallShared = FOuterShared;
  ReleaseWhenIdle(d);
}

ObjectsInUse::ObjectsInUse() {
  TDeferral& d = Deferral();
  ++d.Users;
  if (d.ScriptCalls > 0) d.CallShared = true;
}

ObjectsInUse::~ObjectsInUse() {
  TDeferral& d = Deferral();
  --d.Users;
  ReleaseWhenIdle(d);
}

PrintInProgress::PrintInProgress() { ++Deferral().Prints; }
PrintInProgress::~PrintInProgress() { --Deferral().Prints; }

FreeInProgress::FreeInProgress(TObject* obj) : FFirst(!Deferral().FreeRoot) {
  if (FFirst) Deferral().FreeRoot = obj;
}

FreeInProgress::~FreeInProgress() {
  if (FFirst) Deferral().FreeRoot = nullptr;
}

void ScriptCallReachedEngine() {
  TDeferral& d = Deferral();
  if (d.ScriptCalls > 0) d.CallShared = true;
}

void QuietPoint() {
  TDeferral& d = Deferral();
  if (d.ScriptCalls == 0 && d.Prints == 0 && d.Users == 1) Release(d, {TWait::Quiet});
}

uint32_t CurrentScriptCall() { return Deferral().Call; }

void GiveBack(TObject* obj) {
  TDeferral& d = Deferral();
  // Outside script code, and once nothing is in progress, memory goes at once.
  if (d.ScriptCalls == 0 && (!d.Releasing || (d.Users == 0 && d.Call == 0))) {
    Destroy(obj);
    return;
  }
  d.List(WaitOf(d, obj)).push_back(obj);
}

int DeferredCount() {
  const TDeferral& d = Deferral();
  return int(d.Waiting[0].size() + d.Waiting[1].size() + d.Waiting[2].size());
}

}  // namespace kbo
