// Object references as scripts see them: integers, 0 for none, each a handle
// into one process-wide table, never an address. A handle resolves while its
// object lives and is never given out again, so a forged, stale or
// mistyped number meets a clear error instead of memory.
#pragma once

#include <utility>

#include "platform/kernel/kboReflection.h"
#include "platform/values/kboVariant.h"

class TObject;

KBO_EXCEPTION(EzqObjectError, Exception);

// The handle of an object (one per live object); 0 for null.
Variant zqObjectToVariant(TObject* obj);
// The object of a handle; null for 0, Null and Empty. Raises EzqObjectError
// "Invalid object reference" for a handle that names no live object, and a
// clear error when the object is not of Class (or a descendant).
TObject* zqVariantToObject(const Variant& v, const kbo::ClassInfo& cls);
template <class T>
T* zqVariantToObject(const Variant& v) {
  return static_cast<T*>(zqVariantToObject(v, T::StaticClassInfo()));
}

// A native member at work for a script (a method, a property's read or
// write): the object it is called on, and every object it reads from a
// handle meanwhile (zqVariantToObject), is held until it returns, so that
// script code it runs (an event, a band shown) may free them without the
// member losing its memory. Script code it runs reads handles for itself.
class [[nodiscard]] TzqNativeCall {
 public:
  explicit TzqNativeCall(TObject* instance = nullptr);
  ~TzqNativeCall();
  TzqNativeCall(const TzqNativeCall&) = delete;
  TzqNativeCall& operator=(const TzqNativeCall&) = delete;

 private:
  size_t FFirst;
  bool FOuterNative;
};

namespace zqnative {
// Whether native code (not script code it runs) is the innermost at work.
extern bool gInnermost [[gnu::visibility("hidden")]];
}  // namespace zqnative

// Script code run by native code: what it reads from handles is not the
// native member's to hold. Inline: every call of a script's routine makes one.
class [[nodiscard]] TzqScriptCode {
 public:
  TzqScriptCode() : FOuterNative(std::exchange(zqnative::gInnermost, false)) {}
  ~TzqScriptCode() { zqnative::gInnermost = FOuterNative; }
  TzqScriptCode(const TzqScriptCode&) = delete;
  TzqScriptCode& operator=(const TzqScriptCode&) = delete;

 private:
  bool FOuterNative;
};

// The objects native members running hold now.
size_t zqNativeCallHolds();

// The handle of an object that a host container holds (a list entry, an
// object attached to a line), which may have outlived it. Such a container
// holds only objects the script was given (it put them there, or they were
// handed to it with the list): one the table no longer knows has been
// freed, and raises EzqObjectError.
Variant zqHeldObjectToVariant(TObject* obj);

// The live object of a handle, null for none: a weak reference.
TObject* zqFindObject(const Variant& handle);

// A handle for an instance of Class that is still to be constructed: what a
// class name evaluates to before its constructor runs. zqVariantToObject
// refuses it.
Variant zqPendingInstance(const kbo::ClassInfo& cls);
// The class of a pending instance; null for anything else.
const kbo::ClassInfo* zqPendingClass(const Variant& v);
// Turns a pending handle into the handle of Obj, which a script created:
// Creator, the script that made it (null for none that frees it).
Variant zqConstructed(const Variant& pending, TObject* obj, const void* creator = nullptr);
// Frees the objects Creator made that still live and that nothing holds
// (Held false), and forgets Creator: a script's leftovers go with it. Raises
// nothing: an object whose end fails is left.
void zqFreeObjectsMadeBy(const void* creator, bool (*held)(TObject& obj)) noexcept;
// Whether a script created the object (through a constructor member).
bool zqIsScriptCreated(const TObject* obj);

// Starts and ends the table with the library.
void zqInitObjectTable();
void zqDoneObjectTable();
