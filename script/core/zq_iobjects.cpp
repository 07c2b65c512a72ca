#include "script/core/zq_iobjects.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/kernel/kboClasses.h"

namespace {

struct Entry {
  TObject* Object = nullptr;                // null for a pending instance
  const kbo::ClassInfo* Pending = nullptr;  // the class still to be constructed
  bool ScriptCreated = false;
};

struct Table {
  int64_t Next = 1;  // handles count up and are never reused
  std::unordered_map<int64_t, Entry> ByHandle;
  std::unordered_map<const TObject*, int64_t> ByObject;
  // Addresses of objects that had a handle and are gone, until a new object
  // at the same address gets one.
  std::unordered_set<const TObject*> Freed;

  int64_t Add(const Entry& entry) {
    const int64_t handle = Next++;
    ByHandle.emplace(handle, entry);
    if (entry.Object) ByObject.emplace(entry.Object, handle);
    return handle;
  }
};

Table& Handles() {
  static Table table;
  return table;
}

void ObjectFreed(TObject* obj) {
  Table& t = Handles();
  const auto it = t.ByObject.find(obj);
  if (it == t.ByObject.end()) return;
  t.ByHandle.erase(it->second);
  t.ByObject.erase(it);
  t.Freed.insert(obj);
}

// The entry of a handle; null for 0, Null and Empty.
const Entry* Lookup(const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return nullptr;
  int64_t handle = 0;
  try {
    handle = v.AsInt64();
  } catch (const Exception&) {
    throw EzqObjectError(QStringLiteral("Invalid object reference"));
  }
  if (handle == 0) return nullptr;
  const auto it = Handles().ByHandle.find(handle);
  if (it == Handles().ByHandle.end()) throw EzqObjectError(QStringLiteral("Invalid object reference"));
  return &it->second;
}

}  // namespace

Variant zqObjectToVariant(TObject* obj) {
  if (!obj) return Variant(int64_t(0));
  Table& t = Handles();
  const auto it = t.ByObject.find(obj);
  if (it != t.ByObject.end()) return Variant(it->second);
  obj->MarkHandedToScript();
  t.Freed.erase(obj);
  return Variant(t.Add(Entry{obj, nullptr, false}));
}

Variant zqHeldObjectToVariant(TObject* obj) {
  if (Handles().Freed.contains(obj)) throw EzqObjectError(QStringLiteral("Invalid object reference"));
  return zqObjectToVariant(obj);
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
  return e->Object;
}

TObject* zqFindObject(const Variant& handle) {
  if (!handle.IsOrdinal()) return nullptr;
  const auto it = Handles().ByHandle.find(handle.AsInt64());
  return it == Handles().ByHandle.end() ? nullptr : it->second.Object;
}

Variant zqPendingInstance(const kbo::ClassInfo& cls) {
  return Variant(Handles().Add(Entry{nullptr, &cls, false}));
}

const kbo::ClassInfo* zqPendingClass(const Variant& v) {
  if (!v.IsOrdinal()) return nullptr;
  const auto it = Handles().ByHandle.find(v.AsInt64());
  return it == Handles().ByHandle.end() ? nullptr : it->second.Pending;
}

Variant zqConstructed(const Variant& pending, TObject* obj) {
  Table& t = Handles();
  if (pending.IsOrdinal()) t.ByHandle.erase(pending.AsInt64());
  const Variant handle = zqObjectToVariant(obj);
  t.ByHandle[handle.AsInt64()].ScriptCreated = true;
  return handle;
}

bool zqIsScriptCreated(const TObject* obj) {
  const Table& t = Handles();
  const auto it = t.ByObject.find(obj);
  return it != t.ByObject.end() && t.ByHandle.at(it->second).ScriptCreated;
}

void zqInitObjectTable() { kboScriptObjectFreed = ObjectFreed; }

void zqDoneObjectTable() {
  kboScriptObjectFreed = nullptr;
  Handles().ByHandle.clear();
  Handles().ByObject.clear();
  Handles().Freed.clear();
}
