// The one place where the memory of objects is given back, and the rule it
// keeps: no memory goes while code that may still point at it runs.
//
// Every object of the object model goes through kbo::GiveBack: TObject::Free
// ends in it, and so does a plain delete (TObject's operator delete frees as
// Free does), whichever owning pointer, setter, Clear, Assign, reload or
// destructor made it. Outside script code the memory goes at once. While a
// script call is in progress, an object a script causes to be freed is freed
// at once in every sense the program can see (BeforeDestruction: it leaves
// its owner, parent or collection, references to it are cleared by free
// notification, its script handle stops resolving), but its memory waits,
// according to who may still point at it:
//
// - What was made during the script call now in progress (the outermost
//   one) goes when that call ends. Code that was running before the call
//   cannot have taken it from anywhere but the objects that hold it, and
//   these let go of it when it is freed; only the engine, reached from the
//   call, may keep what it met, so a call that reached it keeps all.
// - A part of an object (anything but a component: a highlight, a display
//   format, a barcode's generator, a font, a list) let go of on its own goes
//   at the engine's next quiet point, between records, where no object's
//   print (which may have taken the part before the call) is under way, or
//   when nothing is in progress any more.
// - The rest (components, which the engine's own loops hold, and what goes
//   with a component) goes when no script call and no run is in progress.
//
// A stream still closes its file at once: that is its BeforeDestruction.
#pragma once

#include <cstdint>

class TObject;

namespace kbo {

// The state of the rule, where the hot paths (every object's making, every
// print, every free) reach it inline and without a guard: constant-
// initialised, it is there before any code runs.
struct DeferralState {
  int ScriptCalls = 0;
  uint32_t Call = 0;      // the outermost call in progress
  uint32_t LastCall = 0;  // numbers are never given twice
  bool CallShared = false;
  // What is given back now: the memory of what its destructors free waits
  // by the same rule, checked as the loop reaches it.
  bool Releasing = false;
  int Users = 0;
  int Prints = 0;
  TObject* FreeRoot = nullptr;
};
extern constinit DeferralState Deferral;

// A call into script code: the outermost run of each script (a main block,
// an event, an expression) is one.
class [[nodiscard]] ScriptCallInProgress {
 public:
  ScriptCallInProgress();
  ~ScriptCallInProgress();
  ScriptCallInProgress(const ScriptCallInProgress&) = delete;
  ScriptCallInProgress& operator=(const ScriptCallInProgress&) = delete;

 private:
  uint32_t FOuterCall;
  bool FOuterShared;
};

// Code that keeps objects across calls into script code (a report run, the
// preview's handling of a click): what a script freed meanwhile waits for
// its end.
class [[nodiscard]] ObjectsInUse {
 public:
  ObjectsInUse();
  ~ObjectsInUse();
  ObjectsInUse(const ObjectsInUse&) = delete;
  ObjectsInUse& operator=(const ObjectsInUse&) = delete;
};

// The print of one object by the engine, its parts' users inside it.
class [[nodiscard]] PrintInProgress {
 public:
  PrintInProgress() { ++Deferral.Prints; }
  ~PrintInProgress() { --Deferral.Prints; }
  PrintInProgress(const PrintInProgress&) = delete;
  PrintInProgress& operator=(const PrintInProgress&) = delete;
};

// Says that the engine may keep what the script call in progress hands it
// (a band it shows, a run it starts): nothing made in the call goes at its end.
inline void ScriptCallReachedEngine() {
  if (Deferral.ScriptCalls > 0) Deferral.CallShared = true;
}

// The engine's quiet point: no object's print and no script call is under
// way, and only the run uses objects. The parts let go of since the last
// one go now.
void QuietPoint();

// The outermost script call in progress, a number of its own; 0 for none.
inline uint32_t CurrentScriptCall() { return Deferral.Call; }

// A free under way (TObject::Free): what goes with the first object freed
// (what its BeforeDestruction frees) waits as long as it does.
class [[nodiscard]] FreeInProgress {
 public:
  explicit FreeInProgress(TObject* obj) : FFirst(!Deferral.FreeRoot) {
    if (FFirst) Deferral.FreeRoot = obj;
  }
  ~FreeInProgress() {
    if (FFirst) Deferral.FreeRoot = nullptr;
  }
  FreeInProgress(const FreeInProgress&) = delete;
  FreeInProgress& operator=(const FreeInProgress&) = delete;

 private:
  bool FFirst;
};

// Gives Obj's memory back now or when the rule allows; Obj has been through
// BeforeDestruction. Called by TObject::Free only.
void GiveBack(TObject* obj);

// The objects whose memory is kept now.
int DeferredCount();

}  // namespace kbo
