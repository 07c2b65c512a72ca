#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboFreeDeferral.h"
#include "platform/kernel/kboScopeGuard.h"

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

class FreeDeferral : public ::testing::Test {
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

TEST_F(FreeDeferral, AFreeInAScriptCallGoesAtOnceAndItsMemoryWhenTheCallEnds) {
  kbo::Owned<TCounted> owner(Made(nullptr, "Owner"));
  TCounted* watcher = Made(owner.get(), "Watcher");
  TCounted* freed = Made(owner.get(), "Freed");
  Made(freed, "Inner");
  watcher->Watch(freed);
  freed->MarkHandedToScript();
  {
    const kbo::ScriptCallInProgress call;
    TObject::Free(freed);
    // Gone for everyone at once: its owner, the reference to it, its handle,
    // what it owned.
    EXPECT_EQ(owner->FindComponent(QStringLiteral("Freed")), nullptr);
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(watcher->Other(), nullptr);
    EXPECT_EQ(reported, std::vector<const TObject*>{freed});
    EXPECT_TRUE(freed->IsDestroying());
    // Its memory is still there, and a second free does nothing.
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(freed->ComponentCount(), 0);
    TObject::Free(freed);
    EXPECT_EQ(kbo::DeferredCount(), 2);
  }
  // What it owned first, then itself, each once; the handle was reported once.
  EXPECT_EQ(deleted, (std::vector<QString>{QStringLiteral("Inner"), QStringLiteral("Freed")}));
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(kbo::DeferredCount(), 0);
}

TEST_F(FreeDeferral, ARunKeepsWhatItsScriptsFreedUntilItEnds) {
  {
    const kbo::ObjectsInUse run;
    // The engine's own frees outside script code go at once.
    TObject::Free(Made(nullptr, "Copy"));
    EXPECT_EQ(deleted, std::vector<QString>{QStringLiteral("Copy")});
    TCounted* byScript = Made(nullptr, "ByScript");
    {
      const kbo::ScriptCallInProgress call;
      TObject::Free(byScript);
    }
    // The call ended, the run goes on: the engine may still point at it.
    EXPECT_EQ(deleted.size(), 1u);
    EXPECT_EQ(kbo::DeferredCount(), 1);
  }
  EXPECT_EQ(deleted, (std::vector<QString>{QStringLiteral("Copy"), QStringLiteral("ByScript")}));
}

TEST_F(FreeDeferral, AnObjectDeletedWithoutFreeReportsItsHandleOnce) {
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

TEST_F(FreeDeferral, EveryWayOfLettingGoWaitsInAScriptCall) {
  TPart::before.clear();
  kbo::Owned<TPart> owned(kbo::Create<TPart>("Owned"));
  std::unique_ptr<TPart> plain(kbo::Create<TPart>("Plain"));
  auto* raw = kbo::Create<TPart>("Raw");
  {
    const kbo::ObjectsInUse run;
    {
      const kbo::ScriptCallInProgress call;
      // A setter's reset, an owning pointer of the standard library, a plain delete.
      owned.reset(kbo::Create<TPart>("New"));
      plain.reset();
      delete raw;
      EXPECT_EQ(TPart::before, (std::vector<QString>{QStringLiteral("Owned"), QStringLiteral("Plain"),
                                                     QStringLiteral("Raw")}));
      EXPECT_TRUE(deleted.empty());
      // Made in this call and let go in it: nothing older can point at it.
      owned.reset();
      EXPECT_TRUE(deleted.empty());
    }
    EXPECT_EQ(deleted, std::vector<QString>{QStringLiteral("New")});
    // Parts made before the call go at the engine's next quiet point, not
    // while an object's print is under way.
    {
      const kbo::PrintInProgress print;
      kbo::QuietPoint();
      EXPECT_EQ(deleted.size(), 1u);
    }
    kbo::QuietPoint();
    EXPECT_EQ(deleted, (std::vector<QString>{QStringLiteral("New"), QStringLiteral("Owned"),
                                             QStringLiteral("Plain"), QStringLiteral("Raw")}));
  }
  EXPECT_EQ(kbo::DeferredCount(), 0);
}

TEST_F(FreeDeferral, WhatACallMadeGoesAtItsEndUnlessItReachedTheEngine) {
  kbo::Owned<TCounted> keeper(Made(nullptr, "Keeper"));
  const kbo::ObjectsInUse run;
  {
    const kbo::ScriptCallInProgress call;
    TObject::Free(Made(nullptr, "Made"));
    // Its owner lets go of it as it is freed.
    TObject::Free(Made(keeper.get(), "Owned"));
  }
  // Made and freed in one call, it goes with the call.
  EXPECT_EQ(deleted, (std::vector<QString>{QStringLiteral("Made"), QStringLiteral("Owned")}));
  {
    const kbo::ScriptCallInProgress call;
    TCounted* shown = Made(nullptr, "Shown");
    kbo::ScriptCallReachedEngine();
    TObject::Free(shown);
    // A nested call is part of the outermost one.
    const kbo::ScriptCallInProgress nested;
  }
  EXPECT_EQ(deleted.size(), 2u);
  EXPECT_EQ(kbo::DeferredCount(), 1);
  // Components wait for the end of the run, quiet points or not.
  kbo::QuietPoint();
  EXPECT_EQ(kbo::DeferredCount(), 1);
}

TEST_F(FreeDeferral, WhatAComponentTakesAlongWaitsWithIt) {
  TPart::before.clear();
  // A part a component frees as it goes may be read through the component,
  // which the run may still hold.
  class TOwner : public TCounted {
   public:
    using TCounted::TCounted;
    kbo::Owned<TPart> Part{kbo::Create<TPart>("Part")};
    void BeforeDestruction() override {
      Part.reset();
      TCounted::BeforeDestruction();
    }
  };
  auto* owner = kbo::Create<TOwner>(nullptr);
  owner->SetName(QStringLiteral("Owner"));
  {
    const kbo::ObjectsInUse run;
    {
      const kbo::ScriptCallInProgress call;
      TObject::Free(owner);
    }
    kbo::QuietPoint();
    EXPECT_TRUE(deleted.empty());
  }
  EXPECT_EQ(deleted, (std::vector<QString>{QStringLiteral("Part"), QStringLiteral("Owner")}));
}

}  // namespace
