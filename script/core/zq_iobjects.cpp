#include "script/core/zq_iobjects.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/kernel/kboHold.h"
#include "platform/values/kboVariantInternal.h"
#include "script/core/zq_iflatmap.h"

bool zqnative::gInnermost = false;

namespace {

struct Entry {
  TObject* Object = nullptr;                // null for a pending instance
  const kbo::ClassInfo* Pending = nullptr;  // the class still to be constructed
};

struct Known {
  int64_t Handle = 0;
  bool ScriptCreated = false;
};

struct Table {
  int64_t Next = 1;  // handles count up and are never reused
  TzqFlatMap<int64_t, Entry> ByHandle;
  // The handle of each live object that has one: an object's end takes it
  // out, so the table holds no more than the live objects it handed out.
  TzqFlatMap<const TObject*, Known> ByObject;
  // The handles of the objects each script made, gone or not.
  std::unordered_map<const void*, std::vector<int64_t>> ByCreator;
  const void* LastCreator = nullptr;         // the last script that made one, and
  std::vector<int64_t>* LastMade = nullptr;  // its list in ByCreator
  // The newest pending instance, which its constructor call takes at once
  // as a rule, is kept out of ByHandle; 0 for none.
  int64_t PendingHandle = 0;
  Entry PendingEntry;

  int64_t AddPending(const kbo::ClassInfo& cls) {
    if (PendingHandle) ByHandle.InsertNew(PendingHandle) = PendingEntry;
    PendingHandle = Next++;
    PendingEntry = Entry{nullptr, &cls};
    return PendingHandle;
  }
  void Remove(int64_t handle) {
    if (handle == PendingHandle)
      PendingHandle = 0;
    else
      ByHandle.Erase(handle);
  }
  const Entry* Find(int64_t handle) const {
    return handle == PendingHandle && handle ? &PendingEntry : ByHandle.Find(handle);
  }
  std::vector<int64_t>& MadeBy(const void* creator) {
    if (creator != LastCreator) {
      LastMade = &ByCreator[creator];
      LastCreator = creator;
    }
    return *LastMade;
  }
};

// Inlined: every member a script reaches, and every object it makes and
// frees, passes here.
[[gnu::always_inline]] inline Table& Handles() {
  // Never destroyed: objects that go as the process ends still look
  // themselves up in it.
  static Table& table = *new Table;
  return table;
}

// The number of a handle: an integer as it is held (the rule), anything
// else converted.
[[gnu::always_inline]] inline int64_t HandleNumber(const Variant& v) {
  const TVarType type = VA::Type(v);
  return type == varInt64 || type == varInteger ? VA::Int(v) : v.AsInt64();
}

// Whether V holds an integer, as a handle does.
[[gnu::always_inline]] inline bool IsHandleNumber(const Variant& v) {
  const TVarType type = VA::Type(v);
  return type == varInt64 || type == varInteger || v.IsOrdinal();
}

void ObjectFreed(TObject* obj) {
  Table& t = Handles();
  const Known* known = t.ByObject.Find(obj);
  if (!known) return;
  t.ByHandle.Erase(known->Handle);
  t.ByObject.Erase(obj);
}

// The entry of a handle; null for 0, Null and Empty.
const Entry* Lookup(const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return nullptr;
  int64_t handle = 0;
  try {
    handle = HandleNumber(v);
  } catch (const Exception&) {
    throw EzqObjectError(QStringLiteral("Invalid object reference"));
  }
  if (handle == 0) return nullptr;
  const Entry* e = Handles().Find(handle);
  if (!e) throw EzqObjectError(QStringLiteral("Invalid object reference"));
  return e;
}

// The handle of a live Obj, given one when it has none; ScriptCreated marks
// it as made by a script.
int64_t HandleOf(TObject* obj, bool scriptCreated = false) {
  Table& t = Handles();
  if (Known* known = t.ByObject.Find(obj)) {
    known->ScriptCreated |= scriptCreated;
    return known->Handle;
  }
  obj->MarkHandedToScript();
  const int64_t handle = t.Next++;
  t.ByHandle.InsertNew(handle) = Entry{obj, nullptr};
  t.ByObject.InsertNew(obj) = Known{handle, scriptCreated};
  return handle;
}

// The holds of the native members running, innermost last.
struct NativeCalls {
  std::vector<kbo::Hold<TObject>> Held;
};
// Initialised before any code runs: every member a script calls reaches it.
constinit NativeCalls AllNatives;
inline NativeCalls& Natives() { return AllNatives; }

}  // namespace

TzqNativeCall::TzqNativeCall(TObject* instance)
    : FFirst(Natives().Held.size()), FOuterNative(std::exchange(zqnative::gInnermost, true)) {
  if (instance) Natives().Held.emplace_back(instance);
}

TzqNativeCall::~TzqNativeCall() {
  NativeCalls& n = Natives();
  zqnative::gInnermost = FOuterNative;
  // The last hold on an object lets its memory go, whose destructor may
  // start and end native calls of its own: release from the back.
  while (n.Held.size() > FFirst) {
    const kbo::Hold<TObject> last = std::move(n.Held.back());
    n.Held.pop_back();
  }
}

size_t zqNativeCallHolds() { return Natives().Held.size(); }

Variant zqObjectToVariant(TObject* obj) { return Variant(obj ? HandleOf(obj) : int64_t(0)); }

Variant zqHeldObjectToVariant(TObject* obj) {
  if (!obj) return Variant(int64_t(0));
  const Known* known = Handles().ByObject.Find(obj);
  if (!known) throw EzqObjectError(QStringLiteral("Invalid object reference"));
  return Variant(known->Handle);
}

TObject* zqVariantToObject(const Variant& v, const kbo::ClassInfo& cls) {
  const Entry* e = Lookup(v);
  if (!e) return nullptr;
  if (!e->Object)
    throw EzqObjectError(
        QStringLiteral("The %1 is not created yet: call its constructor").arg(e->Pending->Name()));
  if (!e->Object->InheritsFrom(cls))
    throw EzqObjectError(
        QStringLiteral("Object of class %1 is not a %2").arg(e->Object->ClassName(), cls.Name()));
  if (zqnative::gInnermost) Natives().Held.emplace_back(e->Object);
  return e->Object;
}

TObject* zqFindObject(const Variant& handle) {
  if (!IsHandleNumber(handle)) return nullptr;
  const Entry* e = Handles().Find(HandleNumber(handle));
  return e ? e->Object : nullptr;
}

Variant zqPendingInstance(const kbo::ClassInfo& cls) { return Variant(Handles().AddPending(cls)); }

const kbo::ClassInfo* zqPendingClass(const Variant& v) {
  if (!IsHandleNumber(v)) return nullptr;
  const Entry* e = Handles().Find(HandleNumber(v));
  return e ? e->Pending : nullptr;
}

Variant zqConstructed(const Variant& pending, TObject* obj, const void* creator) {
  Table& t = Handles();
  if (IsHandleNumber(pending)) t.Remove(HandleNumber(pending));
  const int64_t handle = obj ? HandleOf(obj, true) : 0;
  if (creator) {
    // A script that makes and frees objects for ever keeps a short list.
    std::vector<int64_t>& made = t.MadeBy(creator);
    if (made.size() >= 64 && made.size() == made.capacity())
      std::erase_if(made, [&t](int64_t h) { return !t.Find(h); });
    made.push_back(handle);
  }
  return Variant(handle);
}

void zqFreeObjectsMadeBy(const void* creator, bool (*held)(TObject& obj)) noexcept {
  Table& t = Handles();
  t.LastCreator = nullptr;
  // An object's end may run the script once more, and so make more.
  for (auto made = t.ByCreator.find(creator); made != t.ByCreator.end(); made = t.ByCreator.find(creator)) {
    const std::vector<int64_t> handles = std::move(made->second);
    t.ByCreator.erase(made);
    t.LastCreator = nullptr;
    // Newest first, as a script frees what it made; one freed may take
    // others along (what it owns), whose handles then name nothing.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
      const Entry* entry = t.Find(*it);
      if (!entry || !entry->Object) continue;
      TObject* const obj = entry->Object;
      if (held(*obj)) continue;
      // Called as scripts end, where an error has no one to reach: one
      // that fails to go is left, and the others still go.
      try {
        TObject::Free(obj);
      } catch (...) {
      }
    }
  }
}

bool zqIsScriptCreated(const TObject* obj) {
  const Known* known = Handles().ByObject.Find(obj);
  return known && known->ScriptCreated;
}

void zqInitObjectTable() { kboScriptObjectFreed = ObjectFreed; }

void zqDoneObjectTable() {
  kboScriptObjectFreed = nullptr;
  Handles().ByHandle.Clear();
  Handles().ByObject.Clear();
  Handles().ByCreator.clear();
  Handles().LastCreator = nullptr;
  Handles().PendingHandle = 0;
}
