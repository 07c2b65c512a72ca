#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboHold.h"

namespace {

// The names of the objects deleted, in order, and those whose script
// handle was reported gone.
std::vector<QString> deleted;
std::vector<const TObject*> reported;

class TCounted : public TComponent {
 public:
  using TComponent::TComponent;
  ~TCounted() override { deleted.push_back(Name()); }
  // Keeps a reference to Other, cleared when Other is freed.
  void Watch(TComponent* other) { SetReference(FOther, other); }
  TComponent* Other() const { return FOther; }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FOther) FOther = nullptr;
  }

 private:
  TComponent* FOther = nullptr;
};

TCounted* Made(TComponent* owner, const char* name) {
  TCounted* c = kbo::Create<TCounted>(owner);
  c->SetName(QLatin1String(name));
  return c;
}

class ObjectHold : public ::testing::Test {
 protected:
  void SetUp() override {
    deleted.clear();
    reported.clear();
    saved = kboScriptObjectFreed;
    kboScriptObjectFreed = [](TObject* obj) { reported.push_back(obj); };
  }
  void TearDown() override { kboScriptObjectFreed = saved; }
  void (*saved)(TObject*) = nullptr;
};

TEST_F(ObjectHold, AnUnheldObjectGoesAtItsFreeAndAHeldOneAtItsLastHold) {
  kbo::Owned<TCounted> owner(Made(nullptr, "Owner"));
  TCounted* watcher = Made(owner.get(), "Watcher");
  TCounted* freed = Made(owner.get(), "Freed");
  Made(freed, "Inner");
  watcher->Watch(freed);
  freed->MarkHandedToScript();
  {
    const kbo::Hold<TCounted> held(freed);
    kbo::Hold<TCounted> copy = held;
    TObject::Free(freed);
    // Gone for everyone at once: its owner, the reference to it, its handle;
    // what it owned and nothing holds goes now.
    EXPECT_EQ(owner->FindComponent(QStringLiteral("Freed")), nullptr);
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(watcher->Other(), nullptr);
    EXPECT_EQ(reported, std::vector<const TObject*>{freed});
    EXPECT_EQ(deleted, std::vector<QString>{QStringLiteral("Inner")});
    // Its memory stays while held, says it was freed, and a second free
    // does nothing.
    EXPECT_TRUE(held->Freed());
    EXPECT_EQ(held.Live(), nullptr);
    EXPECT_TRUE(freed->IsDestroying());
    TObject::Free(freed);
    const kbo::Hold<TCounted> moved = std::move(copy);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(deleted.size(), 1u);
  }
  EXPECT_EQ(deleted, (std::vector<QString>{QStringLiteral("Inner"), QStringLiteral("Freed")}));
  EXPECT_EQ(reported.size(), 1u);
  // Unheld, the memory goes with the free.
  TObject::Free(Made(nullptr, "Plain"));
  EXPECT_EQ(deleted.back(), QStringLiteral("Plain"));
  // A hold on a live object lets it live on.
  {
    const kbo::Hold<TCounted> live(watcher);
    EXPECT_EQ(live.Live(), watcher);
  }
  EXPECT_EQ(owner->ComponentCount(), 1);
}

TEST_F(ObjectHold, AnObjectDeletedWithoutFreeReportsItsHandleOnce) {
  auto* obj = new TCounted(nullptr);
  obj->MarkHandedToScript();
  delete obj;
  EXPECT_EQ(reported.size(), 1u);
}

// A part of an object: anything but a component.
class TPart : public TPersistent {
 public:
  explicit TPart(const char* name) : FName(QLatin1String(name)) {}
  ~TPart() override { deleted.push_back(FName); }
  void BeforeDestruction() override { before.push_back(FName); }
  static inline std::vector<QString> before;

 private:
  QString FName;
};

TEST_F(ObjectHold, EveryWayOfLettingGoFreesAndWaitsForHolds) {
  TPart::before.clear();
  kbo::Owned<TPart> owned(kbo::Create<TPart>("Owned"));
  std::unique_ptr<TPart> plain(kbo::Create<TPart>("Plain"));
  auto* raw = kbo::Create<TPart>("Raw");
  {
    const kbo::Holds<TPart> held = kbo::HoldEach<TPart>(std::vector<TPart*>{owned.get(), plain.get(), raw});
    // A setter's reset, an owning pointer of the standard library, a plain delete.
    owned.reset(kbo::Create<TPart>("New"));
    plain.reset();
    delete raw;
    EXPECT_EQ(TPart::before, (std::vector<QString>{QStringLiteral("Owned"), QStringLiteral("Plain"),
                                                   QStringLiteral("Raw")}));
    EXPECT_TRUE(deleted.empty());
    for (const kbo::Hold<TPart>& part : held) EXPECT_TRUE(part->Freed());
    // Nothing holds the new one: it goes as it is let go of.
    owned.reset();
    EXPECT_EQ(deleted, std::vector<QString>{QStringLiteral("New")});
  }
  EXPECT_EQ(deleted, (std::vector<QString>{QStringLiteral("New"), QStringLiteral("Owned"),
                                           QStringLiteral("Plain"), QStringLiteral("Raw")}));
}

TEST_F(ObjectHold, TheLastHoldRunsTheDestructorWhoseFreesFollowTheSameRule) {
  TPart::before.clear();
  // A part the owner frees in its destructor goes then, unless held itself.
  class TOwner : public TCounted {
   public:
    using TCounted::TCounted;
    kbo::Owned<TPart> Part{kbo::Create<TPart>("Part")};
    kbo::Owned<TPart> Kept{kbo::Create<TPart>("Kept")};
  };
  auto* owner = kbo::Create<TOwner>(nullptr);
  owner->SetName(QStringLiteral("Owner"));
  kbo::Hold<TPart> kept(owner->Kept.get());
  {
    const kbo::Hold<TOwner> held(owner);
    TObject::Free(owner);
    EXPECT_TRUE(deleted.empty());
    EXPECT_FALSE(owner->Part->Freed());
  }
  // Members go before the base's destructor body tells.
  EXPECT_EQ(deleted, (std::vector<QString>{QStringLiteral("Part"), QStringLiteral("Owner")}));
  EXPECT_TRUE(kept->Freed());
  kept = nullptr;
  EXPECT_EQ(deleted.back(), QStringLiteral("Kept"));
}

}  // namespace
