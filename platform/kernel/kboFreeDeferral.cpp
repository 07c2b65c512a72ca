#include "platform/kernel/kboFreeDeferral.h"

#include <algorithm>
#include <vector>

#include "platform/kernel/kboClasses.h"

namespace {

// When the memory of a freed object may go (kboFreeDeferral.h).
enum class TWait {
  Call,   // the end of the script call it was made in
  Quiet,  // the engine's next quiet point
  Idle,   // nothing in progress
};

using TDeferral = kbo::DeferralState;

// What waits, by TWait, each in the order freed.
constinit std::vector<TObject*> Waiting[3];
std::vector<TObject*>& List(TWait wait) { return Waiting[int(wait)]; }
bool Empty(std::initializer_list<TWait> lists) {
  return std::all_of(lists.begin(), lists.end(), [](TWait w) { return List(w).empty(); });
}

// The lists a release in progress gives back, a bit for each TWait.
constinit unsigned ReleasingLists = 0;
unsigned Bit(TWait wait) { return 1u << unsigned(wait); }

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

// Gives back Obj's memory now, the destructors it runs reaching the rule
// as the objects it frees.
void DestroyNow(TDeferral& d, TObject* obj) {
  TObject* const root = d.FreeRoot;
  d.FreeRoot = obj;
  Destroy(obj);
  d.FreeRoot = root;
}

// Gives back what waits in the lists named, in the order freed; a
// destructor may free more, which waits by the rule again.
void Release(TDeferral& d, std::initializer_list<TWait> lists) {
  if (d.Releasing || Empty(lists)) return;
  d.Releasing = true;
  for (const TWait wait : lists) ReleasingLists |= Bit(wait);
  for (bool more = true; more;) {
    more = false;
    for (const TWait wait : lists) {
      std::vector<TObject*> batch;
      batch.swap(List(wait));
      more = more || !batch.empty();
      for (TObject* obj : batch) DestroyNow(d, obj);
      // The list keeps its room for the next call's objects.
      batch.clear();
      if (List(wait).empty()) List(wait).swap(batch);
    }
  }
  d.Releasing = false;
  ReleasingLists = 0;
}

void ReleaseWhenIdle(TDeferral& d) {
  if (d.ScriptCalls == 0 && d.Users == 0 && !Empty({TWait::Call, TWait::Quiet, TWait::Idle}))
    Release(d, {TWait::Call, TWait::Quiet, TWait::Idle});
}

}  // namespace

namespace kbo {

constinit DeferralState Deferral;

ScriptCallInProgress::ScriptCallInProgress() {
  TDeferral& d = Deferral;
  FOuterCall = d.Call;
  FOuterShared = d.CallShared;
  if (d.ScriptCalls++ == 0) {
    d.Call = ++d.LastCall;
    d.CallShared = false;
  }
}

ScriptCallInProgress::~ScriptCallInProgress() {
  TDeferral& d = Deferral;
  if (--d.ScriptCalls == 0 && !List(TWait::Call).empty()) Release(d, {TWait::Call});
  // A call started by a destructor while its own call's objects went
  // leaves that call's number as it was.
  d.Call = FOuterCall;
  d.CallShared = FOuterShared;
  ReleaseWhenIdle(d);
}

ObjectsInUse::ObjectsInUse() {
  TDeferral& d = Deferral;
  ++d.Users;
  if (d.ScriptCalls > 0) d.CallShared = true;
}

ObjectsInUse::~ObjectsInUse() {
  TDeferral& d = Deferral;
  --d.Users;
  ReleaseWhenIdle(d);
}

void QuietPoint() {
  TDeferral& d = Deferral;
  if (d.ScriptCalls == 0 && d.Prints == 0 && d.Users == 1 && !List(TWait::Quiet).empty())
    Release(d, {TWait::Quiet});
}

void GiveBack(TObject* obj) {
  TDeferral& d = Deferral;
  // Outside script code, and once nothing is in progress, memory goes at once.
  if (d.ScriptCalls == 0 && (!d.Releasing || (d.Users == 0 && d.Call == 0))) {
    Destroy(obj);
    return;
  }
  const TWait wait = WaitOf(d, obj);
  // What a release under way would reach in its own loop goes at once,
  // unless its end started script code again.
  if (d.ScriptCalls == 0 && (ReleasingLists & Bit(wait))) {
    DestroyNow(d, obj);
    return;
  }
  List(wait).push_back(obj);
}

int DeferredCount() { return int(Waiting[0].size() + Waiting[1].size() + Waiting[2].size()); }

}  // namespace kbo
