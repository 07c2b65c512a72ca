#include <gtest/gtest.h>

#include <QString>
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
    const kbo::RunInProgress run;
    // The engine's own frees outside script code go at once.
    TObject::Free(Made(nullptr, "Copy"));
    EXPECT_EQ(deleted, std::vector<QString>{QStringLiteral("Copy")});
    {
      const kbo::ScriptCallInProgress call;
      TObject::Free(Made(nullptr, "ByScript"));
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

}  // namespace
