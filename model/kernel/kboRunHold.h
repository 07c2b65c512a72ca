// What a running engine holds for itself: its report, the band a script
// handed it, the page of a subreport it prints, a data set it walks. A
// script may not free, clear, reload or move a held object, one inside it,
// or one that would take a held object along when freed, until the engine
// lets go: the run would lose what it is printing, and the script is told
// so. A held object's memory is held too (kboHold.h), for the ways of
// freeing that are not refused (a dialog's end, a host's own code).
#pragma once

#include <functional>
#include <vector>

#include "platform/kernel/kboHold.h"

class TComponent;

class TkboRunHold {
 public:
  TkboRunHold() = default;
  explicit TkboRunHold(const TComponent* obj) { Add(obj); }
  TkboRunHold(const TkboRunHold&) = delete;
  TkboRunHold& operator=(const TkboRunHold&) = delete;
  // Lets go of everything this hold took.
  ~TkboRunHold() { Release(); }

  // Holds Obj (null: nothing) until Release or the end of this hold.
  void Add(const TComponent* obj);
  // Holds Obj (null: nothing) and hands it back.
  template <class T>
  T* Keep(T* obj) {
    Add(obj);
    return obj;
  }
  void Release();

  // Whether Obj itself is held.
  static bool Held(const TComponent& obj);
  // Whether freeing Obj would free a held object: Obj, or what it owns or
  // holds as its objects, is held or lies inside a held object.
  static bool Covers(const TComponent& obj);
  // Whether freeing what Obj owns or holds as its objects, Obj itself kept,
  // would free a held object.
  static bool CoversContents(const TComponent& obj);
  // Runs Then from the event loop once no run holds anything (at once when
  // none does): a free the program was asked for that a run would refuse
  // waits for it.
  static void AfterRuns(std::function<void()> then);

 private:
  std::vector<kbo::Hold<const TComponent>> FHeld;
};
