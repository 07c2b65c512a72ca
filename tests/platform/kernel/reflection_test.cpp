// A small hierarchy of classes that exercises the descriptor registry.
#include <gtest/gtest.h>
#include <functional>

#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboStringList.h"

// The values run from 0, so taNone, taLeft and taRight are the ordinals 0, 1 and 2. The tests
// below rely on these numbers, both as a default (taLeft is 1) and as bit positions in the set.
KBO_ENUM(TTestAlign, taNone, taLeft, taRight)
using TTestAligns = kbo::TSet<TTestAlign>;

class TTestBase : public TComponent {
  KBO_CLASS(TTestBase, TComponent)
 public:
  using TComponent::TComponent;
  // The object owns FFont, created by the field's initializer, so it has to be freed here. FBuddy
  // is only a reference and is left alone.
  ~TTestBase() override { FreeAndNil(FFont); }
  double Left() const { return FLeft; }
  // FAdjust makes a call of the setter visible: writing 10 with FAdjust at 0.5 leaves 10.5 in
  // FLeft, where a write straight to the field would leave 10.
  void SetLeft(double v) { FLeft = v + FAdjust; }
  // The literal has to match the initial value of FCaption, so that a fresh object reports its
  // caption as not stored.
  bool IsCaptionStored() const { return FCaption != QStringLiteral("none"); }

  double FLeft = 0, FAdjust = 0;
  int FCount = 7;
  bool FVisible = true;
  QString FCaption = QStringLiteral("none");
  TTestAlign FAlign = taLeft;
  TTestAligns FAligns;
  TFont* FFont = new TFont;
  TComponent* FBuddy = nullptr;
  int FHidden = 0;
};

// A prop is published at once, while a decl is only made known to FindDeclared and to a derived
// class that may publish it. Left goes through a getter and a setter; the others bind straight to
// their fields.
KBO_CLASS_INFO(TTestBase, c) {
  c.prop("Left", &TTestBase::Left, &TTestBase::SetLeft);
  c.prop("Count", &TTestBase::FCount, &TTestBase::FCount).def(7);
  c.prop("Caption", &TTestBase::FCaption, &TTestBase::FCaption).stored(&TTestBase::IsCaptionStored);
  c.prop("Align", &TTestBase::FAlign, &TTestBase::FAlign).def(taLeft);
  c.decl("Visible", &TTestBase::FVisible, &TTestBase::FVisible);
  c.decl("Hidden", &TTestBase::FHidden, &TTestBase::FHidden);
}

// Publishes a subset of what its base declares, and more of its own.
class TTestDerived : public TTestBase {
  KBO_CLASS(TTestDerived, TTestBase)
 public:
  using TTestBase::TTestBase;
  void AfterConstruction() override {
    TTestBase::AfterConstruction();
    FAfterConstructionRan = true;
  }
  bool FAfterConstructionRan = false;
};

KBO_CLASS_INFO(TTestDerived, c) {
  // Takes up the base's declaration by name, so no accessors are given again. The default is added
  // only here and reads back as the ordinal 1.
  c.publish("Visible").def(true);
  c.prop("Aligns", &TTestBase::FAligns, &TTestBase::FAligns);
  c.prop("Font", &TTestBase::FFont, &TTestBase::FFont);
  c.prop("Buddy", &TTestBase::FBuddy, &TTestBase::FBuddy);
}

namespace {
QStringList PublishedNames(const kbo::ClassInfo& info) {
  QStringList names;
  for (const auto& p : info.Properties()) names << p->Name;
  return names;
}

class Reflection : public ::testing::Test {
 protected:
  // Lookup by name through GetClass needs the classes registered; TearDown takes them out again so
  // that neither stays registered between tests.
  void SetUp() override {
    kbo::RegisterClass(TTestBase::StaticClassInfo());
    kbo::RegisterClass(TTestDerived::StaticClassInfo());
  }
  void TearDown() override {
    kbo::UnRegisterClass(TTestBase::StaticClassInfo());
    kbo::UnRegisterClass(TTestDerived::StaticClassInfo());
  }
};
}  // namespace

TEST_F(Reflection, PublishedPropertiesComeInDeclaredOrderBaseFirst) {
  EXPECT_EQ(PublishedNames(TTestBase::StaticClassInfo()),
            QStringList({"Name", "Tag", "Left", "Count", "Caption", "Align"}));
  // Visible stands after the six names of the base, at the place where the derived class publishes
  // it, although the base declared it.
  EXPECT_EQ(PublishedNames(TTestDerived::StaticClassInfo()),
            QStringList(
                {"Name", "Tag", "Left", "Count", "Caption", "Align", "Visible", "Aligns", "Font", "Buddy"}));
  // Declared but never published.
  EXPECT_EQ(TTestDerived::StaticClassInfo().FindProperty("Hidden"), nullptr);
  EXPECT_NE(TTestDerived::StaticClassInfo().FindDeclared("hidden"), nullptr);
  EXPECT_EQ(TTestBase::StaticClassInfo().FindProperty("visible"), nullptr);
}

TEST_F(Reflection, KindsDefaultsAndStoredPredicates) {
  const kbo::ClassInfo& ci = TTestDerived::StaticClassInfo();
  // Default holds an ordinal whatever the kind: taLeft and true both read as 1. A nullopt means
  // that no default was given, which differs from Tag's default of 0.
  struct Row {
    const char* Name;
    kbo::TypeKind Kind;
    std::optional<int64_t> Default;
    QString Type;
  } rows[] = {
      {"Left", kbo::TypeKind::Float, std::nullopt, "Extended"},
      {"Count", kbo::TypeKind::Integer, 7, "Integer"},
      {"Caption", kbo::TypeKind::String, std::nullopt, "String"},
      {"Align", kbo::TypeKind::Enumeration, 1, "TTestAlign"},
      {"Visible", kbo::TypeKind::Boolean, 1, "Boolean"},
      {"Aligns", kbo::TypeKind::Set, std::nullopt, "set of TTestAlign"},
      {"Font", kbo::TypeKind::Class, std::nullopt, "TFont"},
      {"Buddy", kbo::TypeKind::Class, std::nullopt, "TComponent"},
      {"Tag", kbo::TypeKind::Int64, 0, "Int64"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // Lowered first, so each row also checks that the lookup ignores case.
    const kbo::PropInfo* p = ci.FindProperty(QString::fromLatin1(r.Name).toLower());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind, r.Kind);
    EXPECT_EQ(p->Default, r.Default);
    EXPECT_EQ(p->Type(), r.Type);
  }
  TTestDerived obj(nullptr);
  const kbo::PropInfo* caption = ci.FindProperty("Caption");
  EXPECT_FALSE(caption->IsStored(&obj));
  obj.FCaption = "x";
  EXPECT_TRUE(caption->IsStored(&obj));
  EXPECT_FALSE(ci.FindProperty("Name")->IsStored(&obj));
}

TEST_F(Reflection, ReadsAndWritesByKind) {
  const kbo::ClassInfo& ci = TTestDerived::StaticClassInfo();
  TTestDerived obj(nullptr);
  obj.FAdjust = 0.5;
  ci.FindProperty("Left")->SetFloat(&obj, 10);  // through the setter
  EXPECT_DOUBLE_EQ(ci.FindProperty("Left")->GetFloat(&obj), 10.5);

  const kbo::PropInfo* align = ci.FindProperty("Align");
  EXPECT_EQ(align->Enum->NameOf(int(align->GetOrd(&obj))), "taLeft");
  // ValueOf ignores case and gives 2 here. An unknown name gives -1, as checked below, so a caller
  // has to test the result before writing it.
  align->SetOrd(&obj, align->Enum->ValueOf("TARIGHT"));
  EXPECT_EQ(obj.FAlign, taRight);
  EXPECT_EQ(align->Enum->ValueOf("taMiddle"), -1);

  // 5 is binary 101: bit 0 is taNone and bit 2 is taRight, while bit 1, taLeft, is clear.
  ci.FindProperty("Aligns")->SetOrd(&obj, 5);  // a set is the integer of its bits
  EXPECT_TRUE(obj.FAligns.Contains(taNone) && obj.FAligns.Contains(taRight) && !obj.FAligns.Contains(taLeft));
  EXPECT_EQ(ci.FindProperty("Aligns")->GetOrd(&obj), 5);

  ci.FindProperty("Visible")->SetOrd(&obj, 0);
  EXPECT_FALSE(obj.FVisible);
  EXPECT_FALSE(ci.FindProperty("Count")->IsWritable() == false);
}

TEST_F(Reflection, ClassPropertiesAssignOwnedObjectsAndStoreReferences) {
  const kbo::ClassInfo& ci = TTestDerived::StaticClassInfo();
  TTestDerived obj(nullptr);
  TFont other;
  other.SetName("Arial");
  // Kept to compare addresses. Had SetObj stored &other, the destructor of obj would free a font
  // that lives on the stack, and this one would leak.
  TFont* own = obj.FFont;
  ci.FindProperty("Font")->SetObj(&obj, &other);
  EXPECT_EQ(obj.FFont, own);  // an owned object takes a copy
  EXPECT_EQ(obj.FFont->Name(), "Arial");
  const kbo::PropInfo* font = ci.FindProperty("Font");
  // Walks into the nested object: PropClass gives the descriptor of TFont and GetObj the instance
  // to read from. Neither font had its size set, so 10 is the size a TFont starts with.
  EXPECT_EQ(font->PropClass()->FindProperty("Size")->GetOrd(font->GetObj(&obj)), 10);

  TComponent buddy(nullptr);
  ci.FindProperty("Buddy")->SetObj(&obj, &buddy);
  EXPECT_EQ(obj.FBuddy, &buddy);  // a reference takes the object itself
  // A TFont is no TComponent, so the write is refused with an exception rather than stored in a
  // pointer of the wrong type.
  EXPECT_THROW(ci.FindProperty("Buddy")->SetObj(&obj, &other), EPropertyError);
}

// A class inherits from itself and each class along its parents, not from a
// class at the same depth on another branch, nor from one below it.
TEST_F(Reflection, InheritsFromFollowsTheChainOfParentsOnly) {
  const kbo::ClassInfo& list = TStringList::StaticClassInfo();
  for (const kbo::ClassInfo* c :
       {&list, &TStrings::StaticClassInfo(), &TPersistent::StaticClassInfo(), &TObject::StaticClassInfo()})
    EXPECT_TRUE(list.InheritsFrom(*c)) << c->Name().toStdString();
  EXPECT_FALSE(list.InheritsFrom(TComponent::StaticClassInfo()));
  EXPECT_FALSE(TComponent::StaticClassInfo().InheritsFrom(TStrings::StaticClassInfo()));
  EXPECT_FALSE(TObject::StaticClassInfo().InheritsFrom(list));
  EXPECT_FALSE(TStrings::StaticClassInfo().InheritsFrom(list));
}

TEST_F(Reflection, CreatesByClassNameWithOwnerAndRunsAfterConstruction) {
  TComponent owner(nullptr);
  const kbo::ClassInfo* ci = kbo::GetClass("ttestderived");
  ASSERT_NE(ci, nullptr);
  // The cast proves that the real class was built. The object belongs to owner and is not freed
  // here.
  auto* obj = dynamic_cast<TTestDerived*>(ci->Create(&owner));
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->FAfterConstructionRan);
  EXPECT_EQ(obj->Owner(), &owner);
  EXPECT_EQ(obj->ClassName(), "TTestDerived");
  EXPECT_TRUE(obj->InheritsFrom(TComponent::StaticClassInfo()));
  EXPECT_FALSE(TComponent::StaticClassInfo().InheritsFrom(TTestBase::StaticClassInfo()));
  EXPECT_EQ(kbo::GetClass("TNoSuchClass"), nullptr);
  EXPECT_THROW(kbo::FindClass("TNoSuchClass"), EClassNotFound);
  EXPECT_THROW(TStrings::StaticClassInfo().Create(nullptr), EClassNotFound);  // abstract
}

namespace {
// Holds a plain pointer and clears it when the component it points at is removed. The tests call
// FreeNotification on it first, so that the notice arrives.
class TWatcher : public TComponent {
 public:
  using TComponent::TComponent;
  TComponent* Watched = nullptr;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == Watched) Watched = nullptr;
  }
};
}  // namespace

TEST(Components, OwnerFreesOwnedAndFreeNotificationClearsReferences) {
  auto* owner = kbo::Create<TComponent>(nullptr);
  auto* a = kbo::Create<TComponent>(owner);
  auto* b = kbo::Create<TComponent>(owner);
  a->SetName("First");
  b->SetName("Second");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->FindComponent("FIRST"), a);
  EXPECT_EQ(b->ComponentIndex(), 1);

  // Watchers hear of the end through free notification, whoever owns them.
  TWatcher far(nullptr);
  far.Watched = a;
  far.FreeNotification(a);
  auto* near = kbo::Create<TWatcher>(owner);
  near->Watched = b;
  near->FreeNotification(b);
  TObject::Free(a);
  EXPECT_EQ(far.Watched, nullptr);
  // The count is 2 again: near joined a and b, and a has gone.
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->FindComponent("First"), nullptr);
  TObject::Free(b);
  EXPECT_EQ(near->Watched, nullptr);
  TObject::Free(owner);  // frees near too; the sanitizer build checks for leaks
}

namespace {
// A component whose end runs code of the program's user, as a form's
// OnDestroy runs a script: it may fail, or make its owner known to a
// watcher once the owner has told its watchers it goes.
class TEndsWithCode : public TComponent {
 public:
  using TComponent::TComponent;
  std::function<void()> OnEnd;

 protected:
  void BeforeDestruction() override {
    // The handler is moved out before it runs, so it runs once even if it throws: the exception
    // skips the base call below, and a second free finds OnEnd empty and goes through.
    if (OnEnd) std::exchange(OnEnd, nullptr)();
    TComponent::BeforeDestruction();
  }
};
}  // namespace

// Whatever an owned component's end does, its owner's end leaves no
// pointer to the owner behind: in a watcher it told of its end before, in
// a component it owns still after a free that failed halfway.
TEST(Components, AnOwnersEndLeavesNoPointerToItWhateverItsComponentsEndsDo) {
  TWatcher watcher(nullptr);
  auto* owner = kbo::Create<TComponent>(nullptr);
  auto* late = kbo::Create<TEndsWithCode>(owner);
  late->OnEnd = [&] {
    watcher.Watched = owner;
    watcher.FreeNotification(owner);
  };
  TObject::Free(owner);
  EXPECT_EQ(watcher.Watched, nullptr);

  auto* failing = kbo::Create<TComponent>(nullptr);
  kbo::Create<TComponent>(failing);  // goes with it, or the leak check says so
  auto* thrower = kbo::Create<TEndsWithCode>(failing);
  thrower->OnEnd = [] { throw EComponentError(QStringLiteral("the end failed")); };
  // The exception comes out through Free and failing still exists afterwards, so the pointer may
  // be used for the second call.
  EXPECT_THROW(TObject::Free(failing), EComponentError);
  // Freed again, it goes whole, and what it owns goes with it.
  TObject::Free(failing);
}

TEST(Components, NamesAreCheckedWithinTheOwner) {
  TComponent owner(nullptr);
  auto* a = kbo::Create<TComponent>(&owner);
  auto* b = kbo::Create<TComponent>(&owner);
  a->SetName("Memo1");
  // Names are compared without case among the components of one owner. The refused call leaves b's
  // name empty, as it was.
  EXPECT_THROW(b->SetName("MEMO1"), EComponentError);
  EXPECT_TRUE(b->Name().isEmpty());
  a->SetName("memo1");  // a change of case only is no clash with itself
  EXPECT_EQ(owner.FindComponent("MEMO1"), a);
  // In turn: a leading digit, a space, a hyphen and letters outside ASCII. The last is spelt as
  // UTF-8 bytes, hence fromUtf8.
  for (const char* bad : {"1abc", "a b", "a-b", "\xc3\xa9t\xc3\xa9"})
    EXPECT_THROW(b->SetName(QString::fromUtf8(bad)), EComponentError) << bad;
  b->SetName("_ok_2");
  EXPECT_EQ(owner.FindComponent("_OK_2"), b);
  b->SetName("");
  EXPECT_EQ(owner.FindComponent("_ok_2"), nullptr);
}

TEST(Components, ManyOwnedComponentsFreedInAnyOrderKeepTheListRight) {
  TComponent owner(nullptr);
  std::vector<TComponent*> comps;
  for (int i = 0; i < 1000; ++i) {
    comps.push_back(kbo::Create<TComponent>(&owner));
    comps.back()->SetName(QStringLiteral("C%1").arg(i));
  }
  // Frees the indices 0, 3, 6 and so on up to 999, which are 334 of the 1000, so 666 remain.
  for (int i = 0; i < 1000; i += 3) TObject::Free(comps[size_t(i)]);
  ASSERT_EQ(owner.ComponentCount(), 666);
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    // Removals change the positions of components that stay, so an index that was not kept up to
    // date would differ from the position here.
    EXPECT_EQ(owner.Components(i)->ComponentIndex(), i);
    EXPECT_NE(owner.Components(i)->Name(), "C0");
  }
  EXPECT_EQ(owner.FindComponent("C1"), comps[1]);
  EXPECT_EQ(owner.FindComponent("C3"), nullptr);
}

TEST(Components, DesigningFlagReachesOwnedComponents) {
  TComponent owner(nullptr);
  auto* a = kbo::Create<TComponent>(&owner);
  owner.SetDesigning(true);
  EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
}

// Events name their type; a type nobody registered is a typo.
class TTestEvents : public TComponent {
  KBO_CLASS(TTestEvents, TComponent)
 public:
  using TComponent::TComponent;
  QString OnClick;
};
class TTestMisspeltEvent : public TComponent {
  KBO_CLASS(TTestMisspeltEvent, TComponent)
 public:
  using TComponent::TComponent;
  QString OnClick;
};

KBO_CLASS_INFO(TTestEvents, c) {
  c.prop("OnClick", &TTestEvents::OnClick, &TTestEvents::OnClick).event("TNotifyEvent");
  c.method("OnChange", "TNotifyEvent");
}
KBO_CLASS_INFO(TTestMisspeltEvent, c) {
  // The spelling matters: no event type of this name is registered, and the test below needs the
  // registration to fail on it.
  c.prop("OnClick", &TTestMisspeltEvent::OnClick, &TTestMisspeltEvent::OnClick).event("TNotifyEvnt");
}

TEST(ReflectionEvents, TypesAreCheckedWhenAClassIsRegistered) {
  kbo::RegisterClass(TTestEvents::StaticClassInfo());
  EXPECT_EQ(kbo::GetClass("TTestEvents"), &TTestEvents::StaticClassInfo());
  kbo::UnRegisterClass(TTestEvents::StaticClassInfo());
  // A failed registration leaves no entry behind, as the lookup below shows, so there is nothing
  // to unregister.
  EXPECT_THROW(kbo::RegisterClass(TTestMisspeltEvent::StaticClassInfo()), EPropertyError);
  EXPECT_EQ(kbo::GetClass("TTestMisspeltEvent"), nullptr);
}
