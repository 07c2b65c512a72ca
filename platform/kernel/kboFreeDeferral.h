// Memory a script gives back while code that may still point at it is on
// the stack. Freed while a script call is in progress, a component is freed
// at once in every sense the program can see (BeforeDestruction: it leaves
// its owner and parent, references to it are cleared by free notification,
// what it owns goes the same way, its script handle stops resolving), but
// its memory is kept until no script call and no report run is in progress
// any more; then the objects go in the order they were freed, what they
// owned first.
//
// No path can be missed: every component is freed through TObject::Free
// (an owner's DestroyComponents and a parent's Clear use it too), which
// asks here; and a script reaches a Free only by running, that is inside a
// script call. Other objects (streams, lists) go at once: the engine keeps
// none of a script's across a call, and a stream closes its file when
// deleted. The engine's own temporaries (the band of a page's loose
// objects, the copies a band prints) go at once too: its state names none
// of them after their print, and keeping them to the run's end would hold
// every copy a cross-tab prints. So no pointer the engine or the
// interpreter keeps across a call into script code can meet given-back
// memory; it may meet a freed object (IsDestroying), which is detached and
// must not be printed again.
#pragma once

class TObject;

namespace kbo {

// A call into script code: the outermost run of each script (a main block,
// an event, an expression) is one.
class [[nodiscard]] ScriptCallInProgress {
 public:
  ScriptCallInProgress();
  ~ScriptCallInProgress();
  ScriptCallInProgress(const ScriptCallInProgress&) = delete;
  ScriptCallInProgress& operator=(const ScriptCallInProgress&) = delete;
};

// A report run: what a script freed during it waits for its end, as the
// engine may still point at it.
class [[nodiscard]] RunInProgress {
 public:
  RunInProgress();
  ~RunInProgress();
  RunInProgress(const RunInProgress&) = delete;
  RunInProgress& operator=(const RunInProgress&) = delete;
};

// Whether a free now keeps the object's memory: a script call is in progress.
bool FreesDeferred();
// Keeps Obj, already through BeforeDestruction, until nothing is in
// progress; Obj is deleted then.
void DeferDelete(TObject* obj);
// The objects whose memory is kept now.
int DeferredCount();

}  // namespace kbo
