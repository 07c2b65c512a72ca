// A small tree for scripts/check-members.py: object-model types found by
// their derivation from TObject, and members of every shape.
#pragma once

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

class TObject {
 public:
  virtual ~TObject();
};
class TPersistent : public TObject {};
template <class T>
class TTyped : public TPersistent {};
class TThing final : public TTyped<int> {
  // A parent link the tree keeps itself; listed in members.allow.
  TThing* FParent = nullptr;
};
// A list of raw object pointers, however it is held.
class TList : public TObject {};
// Not of the object model.
struct TPlain {
  int X;
};

namespace kbo {
template <class T>
class Weak {};
template <class T>
using Owned = std::unique_ptr<T>;
}  // namespace kbo

struct THolder {
  TThing* FRaw = nullptr;
  const TThing *FFirst, *FSecond;
  std::vector<TThing*> FList;
  QHash<QString, TThing*> FByName;
  QList<QPair<TThing*, double>> FPairs;
  kbo::Owned<TList> FObjects;
  // None of these holds a raw pointer to an object of the object model.
  kbo::Owned<TThing> FOwned;
  kbo::Weak<TThing> FWeak;
  std::shared_ptr<TThing> FShared;
  std::function<void(TThing*)> FCallback;
  void (*FHandler)(TThing*) = nullptr;
  TPlain* FPlain = nullptr;
  TThing* Find(const QString& name) const;
  void Use(TThing* thing) { FRaw = thing; }
  static TThing* Shared;
  // "TThing* FInString;" is no member.
};

class TComponentLike : public TPersistent {
 public:
  void SetPeer(TComponentLike* value) { SetReference(FPeer, value); }

 private:
  template <class T>
  void SetReference(T*& field, T* value);
  // Free notification clears it.
  TComponentLike* FPeer = nullptr;
  struct TInner {
    TPersistent* Nested;
  } FInner;
};
