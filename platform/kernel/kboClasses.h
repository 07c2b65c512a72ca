// The component model: objects with class descriptors, persistent objects that
// assign and define extra properties, and components with an owner tree and
// free notification.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/kernel/kboReflection.h"

class TStream;
class TReader;
class TWriter;
class TFiler;
namespace kbo {
struct HoldCount;
struct WeakBlock;
class WeakLink;
}  // namespace kbo

// Declares the class descriptor of Self, derived from Base; the descriptor's
// properties are given once in the .cpp with KBO_CLASS_INFO.
#define KBO_CLASS(Self, Base)                                                      \
 public:                                                                           \
  using inherited = Base;                                                          \
  static const ::kbo::ClassInfo& StaticClassInfo();                                \
  const ::kbo::ClassInfo& ClassType() const override { return StaticClassInfo(); } \
  static void DescribeClass(::kbo::ClassBuilder<Self>& c);                         \
                                                                                   \
 private:

// The root of every class with a descriptor. Creation and freeing are two-phase
// so that virtual calls reach the most derived class: construct, then
// AfterConstruction; BeforeDestruction, then delete. Use kbo::Create and Free.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static const kbo::ClassInfo& StaticClassInfo();
  virtual const kbo::ClassInfo& ClassType() const { return StaticClassInfo(); }
  QString ClassName() const { return ClassType().Name(); }
  bool InheritsFrom(const kbo::ClassInfo& ancestor) const { return ClassType().InheritsFrom(ancestor); }

  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}

  // Frees an object (nothing for null): BeforeDestruction, the end of its
  // script handle, then its memory goes, at once or, while code holds it,
  // when the last hold lets go (kboHold.h); a Free meanwhile does nothing
  // more.
  static void Free(TObject* obj);
  // Frees an object whose making failed: a failure of its BeforeDestruction
  // gives way to the first one.
  static void FreeAfterFailure(TObject* obj) noexcept;
  // A plain delete frees as Free does, so that no way of letting go of an
  // object skips BeforeDestruction or gives its memory back under code that
  // still uses it.
  void operator delete(TObject* obj, std::destroying_delete_t);
  // The pair of that delete; the plain one only gives back the memory of an
  // object whose constructor failed.
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* memory) { ::operator delete(memory); }

  // Whether the object has been freed (its BeforeDestruction runs or ran):
  // a holder that kept it across script code leaves it alone.
  bool Freed() const { return FFreed; }

  // Set when a script is given a handle to the object: its end (Free, or a
  // delete without it) is then reported to kboScriptObjectFreed, so that the
  // handle stops resolving.
  void MarkHandedToScript() { FHandedToScript = true; }

 private:
  friend struct kbo::HoldCount;
  // The end of its script handle, then its memory, now or at its last hold.
  static void GiveBack(TObject* obj);
  static void Destroy(TObject* obj) noexcept;

  bool FHandedToScript = false;
  bool FFreed = false;
  mutable bool FMemoryWaits = false;  // freed and held: the last hold gives it back
  mutable uint32_t FHolds = 0;
  // The weak references' block (kboWeak.h); made by the first one.
  friend class kbo::WeakLink;
  mutable kbo::WeakBlock* FWeak = nullptr;
};

// Told of the end of every object handed to a script; the script engine sets it.
extern void (*kboScriptObjectFreed)(TObject* obj);

template <class T>
void FreeAndNil(T*& obj) {
  T* tmp = obj;
  obj = nullptr;
  TObject::Free(tmp);
}

// An object that can copy the state of another and write values that its
// published properties can't express through the define-properties hook.
class TPersistent : public TObject {
  KBO_CLASS(TPersistent, TObject)
 public:
  // Copies the state of Source; the base hands over to Source.AssignTo and
  // raises EConvertError when neither side knows the other.
  virtual void Assign(TPersistent* source);
  virtual void DefineProperties(TFiler& filer) {}
  virtual TPersistent* GetOwner() const { return nullptr; }

 protected:
  virtual void AssignTo(TPersistent* dest);
  // Copies the published properties of this class from Source when Source is
  // of this class (or derives from it); answers whether it did. Owned
  // persistent values are copied through their own Assign, component
  // references are taken over. The Assign of a value class is this call.
  bool AssignPublished(const TPersistent* source);
};

// The hook through which an object defines properties of its own that a
// filer reads or writes as binary records.
class TFiler {
 public:
  using ReaderProc = std::function<void(TReader&)>;
  using WriterProc = std::function<void(TWriter&)>;
  using StreamProc = std::function<void(TStream&)>;
  virtual ~TFiler() = default;
  virtual void DefineProperty(const QString& name, ReaderProc readData, WriterProc writeData,
                              bool hasData) = 0;
  virtual void DefineBinaryProperty(const QString& name, StreamProc readData, StreamProc writeData,
                                    bool hasData) = 0;
  // The object whose values the written ones are compared with; null when none.
  TPersistent* Ancestor() const { return FAncestor; }
  void SetAncestor(TPersistent* ancestor) { FAncestor = ancestor; }
  TComponent* Root() const { return FRoot; }
  void SetRoot(TComponent* root) { FRoot = root; }

 private:
  TPersistent* FAncestor = nullptr;
  TComponent* FRoot = nullptr;
};

KBO_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
         csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance)
using TComponentState = kbo::TSet<TComponentStateItem>;

KBO_ENUM(TOperation, opInsert, opRemove)

// A named object with an owner. The owner frees the components it owns. A
// component that keeps a reference to another asks for FreeNotification on
// it and clears the reference when Notification tells it of the other's end;
// the link is kept between the two alone (also for components of one owner),
// so that freeing one of many components costs no walk over the others.
class TComponent : public TPersistent {
  KBO_CLASS(TComponent, TPersistent)
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  const QString& Name() const { return FName; }
  // Renames after checking the identifier and the owner's other names.
  virtual void SetName(const QString& newName);
  TComponent* Owner() const { return FOwner; }
  TPersistent* GetOwner() const override { return FOwner; }
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t tag) { FTag = tag; }
  TComponentState ComponentState() const { return FComponentState; }

  int ComponentCount() const;
  TComponent* Components(int index) const;
  int ComponentIndex() const;
  // Owned component by name, case-insensitive; null when there is none.
  TComponent* FindComponent(const QString& name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void DestroyComponents();

  // Asks to be told (Notification with opRemove) when Component is freed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  void SetDesigning(bool value, bool setChildren = true);
  // Marks the component (and those it owns) as coming from an ancestor.
  void SetAncestor(bool value);
  void Loading() { FComponentState.Include(csLoading); }
  virtual void Loaded() { FComponentState.Exclude(csLoading); }
  bool IsDestroying() const { return FComponentState.Contains(csDestroying); }

  // Raises EComponentError when NewName can't be given to Component among the
  // components of this owner.
  virtual void ValidateRename(TComponent* component, const QString& curName, const QString& newName);

 protected:
  virtual void Notification(TComponent* component, TOperation operation);
  // Points a reference this component keeps (not owns) at Value and moves the
  // free notification along, so that Notification can clear it.
  template <class T>
  void SetReference(T*& field, T* value) {
    if (field == value) return;
    if (field) field->RemoveFreeNotification(this);
    field = value;
    if (field) field->FreeNotification(this);
  }
  // Stores a new name and keeps the owner's name index; descendants that index
  // names of their own extend it.
  virtual void ChangeName(const QString& newName);
  void SetState(TComponentStateItem item, bool on);

 private:
  void Destroying();
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void NotifyFreeNotifiers();
  // The last component it owns, null for none.
  TComponent* LastComponent();

  QString FName;
  TComponent* FOwner = nullptr;
  intptr_t FTag = 0;
  TComponentState FComponentState;
  // Owned components; a removed one leaves a null hole until the next
  // compaction, so that removal costs no shifting of the list.
  void Compact() const;
  template <class F>
  void ForEachOwned(F f) const {
    for (size_t i = 0; i < FComponents.size(); ++i)
      if (FComponents[i]) f(FComponents[i]);
  }
  mutable std::vector<TComponent*> FComponents;
  mutable size_t FHoles = 0;
  mutable size_t FIndexInOwner = 0;
  kbo::NameTable<TComponent> FNameIndex;  // owned components by name
  std::vector<TComponent*> FFreeNotifies;
};

// True for a valid component name: a letter or underscore, then letters,
// digits and underscores (ASCII).
bool IsValidIdent(const QString& ident);

namespace kbo {

// Names of components compare without regard to ASCII letter case only.
QString AsciiUpper(const QString& s);
bool AsciiSameText(const QString& a, const QString& b);

// The object as a T when its class is T or derives from it, else null. A walk
// up the class descriptors: cheaper than dynamic_cast on hot paths.
template <class T, class O>
T* As(O* obj) {
  return obj && obj->ClassType().InheritsFrom(T::StaticClassInfo()) ? static_cast<T*>(obj) : nullptr;
}

// Finishes the creation of a constructed object: runs its AfterConstruction
// and frees it when that fails. The object may already be linked into its
// owner's and parent's lists by then, so it is freed in full (with
// BeforeDestruction), as a failed constructor runs the destructor; a failure
// while undoing gives way to the first one.
template <class T>
T* Constructed(T* obj) {
  try {
    obj->AfterConstruction();
  } catch (...) {
    TObject::FreeAfterFailure(obj);
    throw;
  }
  return obj;
}

// Creates T and runs its AfterConstruction; an exception in either frees it.
template <class T, class... Args>
T* Create(Args&&... args) {
  return Constructed(new T(std::forward<Args>(args)...));
}

// Frees through TObject::Free, so that BeforeDestruction runs.
struct FreeDeleter {
  void operator()(TObject* obj) const { TObject::Free(obj); }
};

// The one owning pointer of TObject descendants: never a plain delete, nor a
// std::unique_ptr with the default deleter, which would skip BeforeDestruction.
template <class T>
using Owned = std::unique_ptr<T, FreeDeleter>;

// Creates T two-phase (kbo::Create) into an owning pointer.
template <class T, class... Args>
Owned<T> MakeOwned(Args&&... args) {
  return Owned<T>(Create<T>(std::forward<Args>(args)...));
}

// A copy of Source, of Source's own class and without an owner, for an
// editor to change; null for no source.
template <class T>
Owned<T> CopyOf(T* source) {
  if (!source) return nullptr;
  Owned<T> copy(As<T>(source->ClassType().Create(nullptr)));
  if (copy) copy->Assign(source);
  return copy;
}

}  // namespace kbo
