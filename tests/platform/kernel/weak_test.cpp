// Weak references stop resolving when their object's free begins, whichever
// way it is freed, and outlive the object without keeping it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboHold.h"
#include "platform/kernel/kboWeak.h"

namespace {

// Records what a weak reference to it says while it is being freed.
class TWatched : public TComponent {
 public:
  using TComponent::TComponent;
  void BeforeDestruction() override {
    if (Self) SeenInFree = Self->get();
    TComponent::BeforeDestruction();
  }
  kbo::Weak<TWatched>* Self = nullptr;
  // Kept outside the object, whose memory may be gone when it is read.
  static inline TWatched* SeenInFree = nullptr;
};

struct TWay {
  const char* Name;
  std::function<void(TComponent* owner, TWatched* obj)> Free;
};

TEST(Weak, StopsResolvingAsTheFreeBeginsWhicheverWayItGoes) {
  const std::vector<TWay> ways = {
      {"Free", [](TComponent*, TWatched* obj) { TObject::Free(obj); }},
      {"its owner's Free", [](TComponent* owner, TWatched*) { TObject::Free(owner); }},
      {"its owner's DestroyComponents", [](TComponent* owner, TWatched*) { owner->DestroyComponents(); }},
      {"delete", [](TComponent*, TWatched* obj) { delete obj; }},
      // While held its memory waits; the reference does not.
      {"Free while held",
       [](TComponent*, TWatched* obj) {
         const kbo::Hold<TWatched> hold(obj);
         TObject::Free(obj);
         EXPECT_TRUE(hold->Freed());
       }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.Name);
    TComponent* owner = kbo::Create<TComponent>(nullptr);
    auto* obj = kbo::Create<TWatched>(owner);
    kbo::Weak<TWatched> weak(obj);
    const kbo::Weak<TWatched> copy = weak;
    const kbo::Weak<TComponent> base = weak;
    obj->Self = &weak;
    TWatched::SeenInFree = obj;
    EXPECT_EQ(weak.get(), obj);
    EXPECT_EQ(base.get(), obj);
    const bool ownerGoes = way.Name == std::string("its owner's Free");
    way.Free(owner, obj);
    EXPECT_EQ(TWatched::SeenInFree, nullptr) << "a reference resolved inside the object's own free";
    EXPECT_FALSE(weak);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(base.get(), nullptr);
    if (!ownerGoes) TObject::Free(owner);
  }
}

// A reference taken while the object is being freed does not resolve.
class TTaker : public TComponent {
 public:
  using TComponent::TComponent;
  void BeforeDestruction() override {
    TakenResolved = kbo::Weak<TComponent>(this).get() != nullptr;
    TComponent::BeforeDestruction();
  }
  static inline bool TakenResolved = true;
};

TEST(Weak, IsNullForNoObjectAndForOneBeingFreed) {
  EXPECT_EQ(kbo::Weak<TComponent>().get(), nullptr);
  EXPECT_EQ(kbo::Weak<TComponent>(nullptr).get(), nullptr);
  TObject::Free(kbo::Create<TTaker>(nullptr));
  EXPECT_FALSE(TTaker::TakenResolved);
}

TEST(Weak, OutlivesItsObjectAndAnObjectOnTheStack) {
  kbo::Weak<TComponent> kept;
  {
    TComponent local(nullptr);
    kept = &local;
    EXPECT_EQ(kept.get(), &local);
    kbo::Weak<TComponent> moved = std::move(kept);
    kept = moved;
  }
  // The block stays with the last reference; the object did not wait for it.
  EXPECT_EQ(kept.get(), nullptr);
  kept.reset();
  EXPECT_EQ(kept.get(), nullptr);
}

TEST(Weak, ComparesWithTheObjectItNames) {
  TComponent* a = kbo::Create<TComponent>(nullptr);
  TComponent* b = kbo::Create<TComponent>(nullptr);
  const kbo::Weak<TComponent> weak(a);
  EXPECT_TRUE(weak.Is(a));
  EXPECT_FALSE(weak.Is(b));
  EXPECT_FALSE(weak.Is(nullptr));
  TObject::Free(a);
  EXPECT_FALSE(weak.Is(a));
  TObject::Free(b);
}

}  // namespace
