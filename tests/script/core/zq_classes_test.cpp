/*
 * Checks how registered classes, functions and components behave when a script reads, sets or
 * calls them. Most tests use the script and the two registrations that SetUp makes, look a member
 * up with Find and drive it through Get and Set, which place the object and the arguments in the
 * helper before asking it for a value. Objects travel as integer handles inside a Variant:
 * zqObjectToVariant makes them, and zqVariantToObject resolves them and checks the class. The form
 * tests also change the class registry outside the script, so they undo that when they end.
 */
#include <gtest/gtest.h>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iobjects.h"
#include "tests/script/zq_test_util.h"

// Scripts handle values of both enums as integers: the tests write Color as 2 and the set Styles
// as 3.
KBO_ENUM(TTestColor, tcRed, tcGreen, tcBlue)
KBO_ENUM(TTestStyle, tsBold, tsItalic)

// A component with a property of every kind scripts meet.
class TTestThing : public TComponent {
  KBO_CLASS(TTestThing, TComponent)
 public:
  explicit TTestThing(TComponent* owner) : TComponent(owner) {}
  int FCount = 0;
  bool FActive = false;
  TTestColor FColor = tcRed;
  kbo::TSet<TTestStyle> FStyles;
  QChar FLetter = u'a';
  double FRatio = 0;
  QString FCaption;
  Variant FData;
  // Starts at a value other than 0, so that a write that is ignored can be told from one that
  // stored something.
  int64_t FBig = 7;
  // A plain reference that is not owned; the test that sets it keeps the other object alive
  // itself.
  TTestThing* FBuddy = nullptr;
};

// Adds no members, so whatever a lookup on its registration finds was inherited from TTestThing.
class TTestChild : public TTestThing {
  KBO_CLASS(TTestChild, TTestThing)
 public:
  using TTestThing::TTestThing;
};

KBO_CLASS_INFO(TTestThing, c) {
  c.prop("Count", &TTestThing::FCount, &TTestThing::FCount);
  c.prop("Active", &TTestThing::FActive, &TTestThing::FActive);
  c.prop("Color", &TTestThing::FColor, &TTestThing::FColor);
  c.prop("Styles", &TTestThing::FStyles, &TTestThing::FStyles);
  c.prop("Letter", &TTestThing::FLetter, &TTestThing::FLetter);
  c.prop("Ratio", &TTestThing::FRatio, &TTestThing::FRatio);
  c.prop("Caption", &TTestThing::FCaption, &TTestThing::FCaption);
  c.prop("Data", &TTestThing::FData, &TTestThing::FData);
  c.prop("Big", &TTestThing::FBig, &TTestThing::FBig);
  c.prop("Buddy", &TTestThing::FBuddy, &TTestThing::FBuddy);
  // Shares the field of Count but is given no setter, so reading works and writing raises
  // EPropertyError.
  c.prop("Fixed", &TTestThing::FCount);
  // Published with a name and an event type only, with no field behind it. It must not turn up
  // among the members of the registration.
  c.method("OnClick", "TNotifyEvent");
}
KBO_CLASS_INFO(TTestChild, c) {}

// Stand-ins for the form and data-module classes that the forms library
// registers, and a form and a data module derived from them.
class TForm : public TComponent {
  KBO_CLASS(TForm, TComponent)
 public:
  using TComponent::TComponent;
};
class TDataModule : public TComponent {
  KBO_CLASS(TDataModule, TComponent)
 public:
  using TComponent::TComponent;
};
class TTestForm : public TForm {
  KBO_CLASS(TTestForm, TForm)
 public:
  using TForm::TForm;
};
class TTestData : public TDataModule {
  KBO_CLASS(TTestData, TDataModule)
 public:
  using TDataModule::TDataModule;
};
KBO_CLASS_INFO(TForm, c) {}
KBO_CLASS_INFO(TDataModule, c) {}
KBO_CLASS_INFO(TTestForm, c) {}
KBO_CLASS_INFO(TTestData, c) {}

namespace {

class ZqClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    S.reset(kbo::Create<TzqScript>(nullptr));
    // Ties the type names used in declarations to a kind of value. The test of Flag, declared
    // Boolean, expects a handler's 0 to come back as a Boolean.
    const std::pair<const char*, TzqVarType> types[] = {{"Integer", fvtInt},
                                                        {"Boolean", fvtBool},
                                                        {"String", fvtString},
                                                        {"Variant", fvtVariant},
                                                        {"Constructor", fvtConstructor}};
    for (const auto& [name, typ] : types) S->AddType(QLatin1String(name), typ);
    // TComponent is named as the ancestor but is not registered itself; OtherComponentsAreIgnored
    // relies on its absence.
    Thing = S->AddClass(TTestThing::StaticClassInfo(), QStringLiteral("TComponent"));
    Child = S->AddClass(TTestChild::StaticClassInfo(), QStringLiteral("TTestThing"));
  }

  // A member used as the designator uses it: on an object, with arguments.
  static Variant Get(TzqCustomHelper* m, const Variant& self, std::initializer_list<Variant> args = {}) {
    // The helper keeps the object and the arguments as state instead of taking them with the call,
    // so both have to be in place before GetValue runs.
    m->ParentValue = self;
    int i = 0;
    for (const Variant& a : args) m->Params(i++)->Value = a;
    return m->GetValue();
  }
  static void Set(TzqCustomHelper* m, const Variant& self, const Variant& value,
                  std::initializer_list<Variant> args = {}) {
    // The arguments are only the indices. The new value goes to SetValue separately, and the
    // helper puts it behind them for the handler.
    m->ParentValue = self;
    int i = 0;
    for (const Variant& a : args) m->Params(i++)->Value = a;
    m->SetValue(value);
  }

  Owned<TzqScript> S;
  // Both registrations are made by S in SetUp and are not freed by the tests; they must not be
  // used once S is reset.
  TzqClassVariable* Thing = nullptr;
  TzqClassVariable* Child = nullptr;
};

TEST_F(ZqClasses, PublishedPropertiesComeFirstSortedWithoutEvents) {
  QStringList names;
  for (int i = 0; i < Thing->MemberCount(); ++i) names << Thing->Members(i)->Name;
  // Count was published first, yet the list starts with Active: the order is by name and not by
  // publication.
  EXPECT_EQ(names.mid(0, 4), (QStringList{"Active", "Big", "Buddy", "Caption"}));
  EXPECT_FALSE(names.contains("OnClick"));
  EXPECT_TRUE(names.contains("Tag"));  // published by TComponent
  // A type name is expected only for enums, sets and classes. A set has the same kind as an enum
  // and differs by the prefix "set of", and the 64-bit Big counts as an integer.
  const struct {
    const char* name;
    TzqVarType typ;
    const char* typeName;
  } types[] = {{"Count", fvtInt, ""},
               {"Active", fvtBool, ""},
               {"Color", fvtEnum, "TTestColor"},
               {"Styles", fvtEnum, "set of TTestStyle"},
               {"Letter", fvtChar, ""},
               {"Ratio", fvtFloat, ""},
               {"Caption", fvtString, ""},
               {"Data", fvtVariant, ""},
               {"Big", fvtInt, ""},
               {"Buddy", fvtClass, "TTestThing"}};
  for (const auto& t : types) {
    TzqCustomHelper* m = Thing->Find(QLatin1String(t.name));
    // Stops the test on a missing member, since the next lines read through the pointer.
    ASSERT_NE(m, nullptr) << t.name;
    EXPECT_EQ(m->Typ, t.typ) << t.name;
    EXPECT_EQ(m->TypeName, t.typeName) << t.name;
  }
}

TEST_F(ZqClasses, PublishedValuesReadAndWriteByKind) {
  Owned<TTestThing> obj(kbo::Create<TTestThing>(nullptr));
  Owned<TTestThing> buddy(kbo::Create<TTestThing>(nullptr));
  const Variant self = zqObjectToVariant(obj.get());
  // The value read may differ from the one written: Count turns 2.5 into 2, Active turns 1 into
  // True and Letter keeps the x of "xyz". All rows work on the same object in this order, so the
  // second Active and the second Buddy also show that a value can be reset.
  const struct {
    const char* name;
    Variant written;
    Variant read;
  } cases[] = {
      {"Count", 2.5, 2},
      {"Active", 1, true},
      {"Active", false, false},
      {"Color", 2, 2},
      {"Styles", 3, 3},
      {"Letter", QStringLiteral("xyz"), QStringLiteral("x")},
      {"Ratio", 1.25, 1.25},
      {"Caption", QStringLiteral("\u00e4h"), QStringLiteral("\u00e4h")},
      {"Data", Variant::FromDate(3.5), Variant::FromDate(3.5)},
      {"Buddy", zqObjectToVariant(buddy.get()), zqObjectToVariant(buddy.get())},
      {"Buddy", int64_t(0), int64_t(0)},
  };
  for (const auto& c : cases) {
    TzqCustomHelper* m = Thing->Find(QLatin1String(c.name));
    Set(m, self, c.written);
    const Variant read = Get(m, self);
    EXPECT_TRUE(read.SameAs(c.read)) << c.name << ": " << VarToStr(read).toStdString();
  }
  // Looks at the fields themselves, to show that the writes reached the object and were not just
  // kept in the helper. False is the value of the last Active row.
  EXPECT_FALSE(obj->FActive);
  EXPECT_EQ(obj->FLetter, u'x');

  // Int64 reads Null and is never written.
  TzqCustomHelper* big = Thing->Find(QStringLiteral("big"));
  // The write is dropped without an exception, unlike the write to Fixed below.
  Set(big, self, 99);
  EXPECT_TRUE(Get(big, self).IsNull());
  EXPECT_EQ(obj->FBig, 7);

  // Three writes that have to fail: a property without a setter, an empty string that has no
  // character for Letter, and Null, which names no object. Reading through Null is allowed and
  // gives Null.
  EXPECT_THROW(Set(Thing->Find(QStringLiteral("Fixed")), self, 1), EPropertyError);
  EXPECT_THROW(Set(Thing->Find(QStringLiteral("Letter")), self, QString()), EPropertyError);
  EXPECT_THROW(Set(Thing->Find(QStringLiteral("Count")), Null(), 1), EzqObjectError);
  EXPECT_TRUE(Get(Thing->Find(QStringLiteral("Count")), Null()).IsNull());
}

TEST_F(ZqClasses, MembersOfAncestorsCarryTheAncestorsClass) {
  const kbo::ClassInfo* seen = nullptr;
  // The method is registered on Thing but called through Child on a TTestChild. The handler
  // records the class it is given, which has to be TTestThing, where the method was added.
  Thing->AddMethod(QStringLiteral("function Twice(X: Integer): Integer"),
                   [&seen](TObject*, const kbo::ClassInfo* cls, const QString& name, TzqMethodHelper* m) {
                     seen = cls;
                     return Variant(m->ParamValue(0).AsInteger() * 2);
                   });
  // The same name in other letters. If Find took this later entry, the call with 21 would give -1
  // instead of 42.
  Thing->AddMethod(
      QStringLiteral("function TWICE: Integer"),
      [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) { return Variant(-1); });
  Owned<TTestChild> obj(kbo::Create<TTestChild>(nullptr));
  TzqCustomHelper* m = Child->Find(QStringLiteral("twice"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Get(m, zqObjectToVariant(obj.get()), {21}).AsInteger(), 42);  // the first of two equal names
  EXPECT_EQ(seen, &TTestThing::StaticClassInfo());
  // An unknown name is answered with a null pointer and not with an exception, so callers have to
  // test the result.
  EXPECT_EQ(Child->Find(QStringLiteral("Nothing")), nullptr);
}

TEST_F(ZqClasses, HandledPropertiesCallTheirModule) {
  QStringList calls;
  Variant stored = 1;
  // The handlers log each call. They get the name in capitals, LEVEL, however it was spelled in
  // the registration or the lookup, and the class of the registration even for a TTestChild.
  Thing->AddProperty(
      QStringLiteral("Level"), QStringLiteral("Integer"),
      [&](TObject* self, const kbo::ClassInfo* cls, const QString& name) {
        calls << name + (cls == &TTestThing::StaticClassInfo() ? "@Thing" : "@?");
        return stored;
      },
      [&](TObject*, const kbo::ClassInfo*, const QString& name, const Variant& v) {
        calls << name + '=' + VarToStr(v);
        stored = v;
      });
  // This form of reader also gets the helper that calls it, whose Name keeps the spelling of the
  // registration. Without a writer the property is read-only.
  Thing->AddProperty(QStringLiteral("Flag"), QStringLiteral("Boolean"),
                     [](TObject*, const kbo::ClassInfo*, const QString&, TzqPropertyHelper* caller) {
                       return Variant(caller->Name == "Flag" ? 0 : 1);
                     });
  Owned<TTestChild> obj(kbo::Create<TTestChild>(nullptr));
  const Variant self = zqObjectToVariant(obj.get());
  TzqCustomHelper* level = Child->Find(QStringLiteral("level"));
  Set(level, self, 5);
  EXPECT_EQ(Get(level, self).AsInteger(), 5);
  // The exact list also shows that setting calls the writer once and does not read the old value
  // through the handler.
  EXPECT_EQ(calls, (QStringList{"LEVEL=5", "LEVEL@Thing"}));
  TzqCustomHelper* flag = Thing->Find(QStringLiteral("Flag"));
  EXPECT_TRUE(flag->IsReadOnly);
  EXPECT_TRUE(Get(flag, self).SameAs(Variant(false)));  // Boolean, read from 0
  Set(flag, self, true);                                // no writer: ignored
}

TEST_F(ZqClasses, HelpersCheckTheObjectsClass) {
  Thing->AddMethod(QStringLiteral("procedure Touch"),
                   [](TObject* self, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                     // The cast checks nothing, so the helper has to refuse a wrong object before
                     // it calls the handler.
                     static_cast<TTestThing*>(self)->FCount++;
                     return Variant(0);
                   });
  Owned<TStringList> list(kbo::Create<TStringList>());
  TzqCustomHelper* touch = Thing->Find(QStringLiteral("Touch"));
  // Three values that must not reach the handler: a live object of an unrelated class, a number
  // that is no handle, and a text.
  EXPECT_THROW(Get(touch, zqObjectToVariant(list.get())), EzqObjectError);
  EXPECT_THROW(Get(touch, int64_t(987654321)), EzqObjectError);
  EXPECT_THROW(Get(touch, QStringLiteral("text")), EzqObjectError);
}

TEST_F(ZqClasses, IndexedPropertiesPassTheirIndicesAndTheValueLast) {
  QStringList calls;
  // This form of handler gets its arguments as one Variant array: the indices and, when writing,
  // the value as the last element.
  auto handler = [&calls](TObject*, const kbo::ClassInfo*, const QString& name, Variant& params) {
    QStringList args;
    // The high bound is the last valid index, hence <=. For the write below the array holds 3, 4
    // and v, and the bound is 2.
    for (int i = 0; i <= VarArrayHighBound(params, 1); ++i) args << VarToStr(params.GetElement({i}));
    calls << name + '(' + args.join(',') + ')';
    return Variant(QStringLiteral("cell"));
  };
  // The parameter list gives types only; the helper makes up the names p0 and p1 for its Syntax.
  TzqMethodHelper* cells = Thing->AddDefaultProperty(
      QStringLiteral("Cells"), QStringLiteral("Integer, Integer"), QStringLiteral("String"), handler);
  EXPECT_EQ(cells->Syntax, "function Cells(p0: Integer; p1: Integer): String");
  EXPECT_TRUE(cells->IsIndexProperty);
  Owned<TTestThing> obj(kbo::Create<TTestThing>(nullptr));
  const Variant self = zqObjectToVariant(obj.get());
  EXPECT_EQ(Get(cells, self, {1, 2}).AsString(), "cell");
  Set(cells, self, QStringLiteral("v"), {3, 4});
  // One handler serves both directions and tells them apart by the ending of the name, .GET or
  // .SET.
  EXPECT_EQ(calls, (QStringList{"CELLS.GET(1,2)", "CELLS.SET(3,4,v)"}));

  // The caller form reads the value after the indices.
  Variant assigned;
  TzqMethodHelper* items = Thing->AddIndexProperty(
      QStringLiteral("Items"), QStringLiteral("Integer"), QStringLiteral("Variant"),
      [&assigned](TObject*, const kbo::ClassInfo*, const QString& name, TzqMethodHelper* m) {
        // Only a write has a value to fetch, so the name is checked before SetValueArg is called.
        if (name == "ITEMS.SET") assigned = m->SetValueArg();
        return m->ParamValue(0);
      });
  EXPECT_EQ(Get(items, self, {5}).AsInteger(), 5);
  Set(items, self, QStringLiteral("w"), {6});
  EXPECT_EQ(assigned.AsString(), "w");

  // A descendant registered later takes the default property.
  TzqClassVariable* later = S->AddClass(TTestChild::StaticClassInfo(), QStringLiteral("TTestThing"));
  EXPECT_EQ(later, nullptr);  // known already
  Owned<TzqScript> other(kbo::Create<TzqScript>(nullptr));
  other->SetParent(S.get());
  // The ancestor's name is found in the parent script S. TStringList does not derive from
  // TTestThing in C++, so the default property follows the name given here. The list then shares
  // Thing's helper instead of a copy, which is safe to compare by pointer while S lives.
  TzqClassVariable* list = other->AddClass(TStringList::StaticClassInfo(), QStringLiteral("TTestThing"));
  EXPECT_EQ(list->DefaultMember, cells);
}

TEST_F(ZqClasses, ACastKeepsItsValueAndTheNextUseMakesANewInstance) {
  // A class used without an argument gives a pending instance: a handle that stands for the class
  // to be built, with no object behind it yet.
  const Variant pending1 = Thing->GetValue();
  EXPECT_EQ(zqPendingClass(pending1), &TTestThing::StaticClassInfo());
  // With an argument the same call is a cast, which hands the value back unchanged: 42 stays 42.
  Thing->Params(0)->Value = 42;
  EXPECT_EQ(Thing->GetValue().AsInteger(), 42);
  // The argument counts for one use only. If it stayed, this call would return 42 again instead of
  // a new pending handle.
  const Variant pending2 = Thing->GetValue();
  EXPECT_NE(pending2.AsInt64(), pending1.AsInt64());
  EXPECT_NE(zqPendingClass(pending2), nullptr);
  // Nothing but a constructor works on a pending instance.
  EXPECT_THROW(Get(Thing->Find(QStringLiteral("Count")), pending2), EzqObjectError);
}

TEST_F(ZqClasses, ConstructorsBuildTheClassWritten) {
  TObject* seen = nullptr;
  // The constructor is declared on Thing but used with Child's pending value, and that value
  // decides the class: a TTestChild is built.
  Thing->AddConstructor(QStringLiteral("constructor Create(AOwner: TComponent)"),
                        [&seen](TObject* self, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                          seen = self;
                          // The result of the handler is not what the caller gets; Get returns the
                          // handle of the new object.
                          return Variant(0);
                        });
  TzqCustomHelper* create = Child->Find(QStringLiteral("Create"));
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->Typ, fvtConstructor);
  // Owns the object built below, which is why the test does not free it.
  Owned<TComponent> owner(kbo::Create<TComponent>(nullptr));
  const Variant handle = Get(create, Child->GetValue(), {zqObjectToVariant(owner.get())});
  auto* made = zqVariantToObject<TTestChild>(handle);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassType().Name(), "TTestChild");
  // The handler sets no owner, so it has to come from the argument AOwner.
  EXPECT_EQ(made->Owner(), owner.get());
  // The object is complete enough to be passed as self when the handler runs, and it is the very
  // one returned.
  EXPECT_EQ(seen, made);
  EXPECT_TRUE(zqIsScriptCreated(made));
  EXPECT_FALSE(zqIsScriptCreated(owner.get()));
}

TEST_F(ZqClasses, HandlesAreUniqueAndDieWithTheirObjects) {
  // Held by a plain pointer because the test frees it halfway through.
  auto* obj = kbo::Create<TTestThing>(nullptr);
  const Variant h = zqObjectToVariant(obj);
  EXPECT_EQ(zqObjectToVariant(obj).AsInt64(), h.AsInt64());
  EXPECT_EQ(zqVariantToObject<TComponent>(h), obj);
  // Both 0 and Null mean nil and give a null pointer, whereas a handle of the wrong class or of a
  // freed object throws.
  EXPECT_EQ(zqVariantToObject<TTestThing>(Variant(0)), nullptr);
  EXPECT_EQ(zqVariantToObject<TTestThing>(Null()), nullptr);
  EXPECT_THROW(zqVariantToObject<TTestChild>(h), EzqObjectError);
  TObject::Free(obj);
  EXPECT_THROW(zqVariantToObject<TTestThing>(h), EzqObjectError);
  // A new object, even at the same address, gets a new handle.
  Owned<TTestThing> next(kbo::Create<TTestThing>(nullptr));
  EXPECT_NE(zqObjectToVariant(next.get()).AsInt64(), h.AsInt64());
  // Numbers that were never handed out as handles. Cut to 32 bits, 2 to the power of 40 would
  // become 0 and pass for nil, so the full width has to be checked.
  for (int64_t forged : {int64_t(-1), h.AsInt64() + 1000, int64_t(1) << 40})
    EXPECT_THROW(zqVariantToObject<TObject>(Variant(forged)), EzqObjectError) << forged;
}

TEST_F(ZqClasses, ComponentsAndObjectsReachScriptsAsHandles) {
  Owned<TComponent> form(kbo::Create<TComponent>(nullptr));
  auto* button = kbo::Create<TTestThing>(form.get());
  button->SetName(QStringLiteral("Button1"));
  // The component becomes a member of the class under its own name, Button1, and is found without
  // regard to case.
  Thing->AddComponent(button);
  TzqCustomHelper* member = Thing->Find(QStringLiteral("button1"));
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->TypeName, "TTestThing");
  EXPECT_EQ(zqVariantToObject<TTestThing>(member->GetValue()), button);
  // The member outlives the component, but its value is then a stale handle that throws when it is
  // resolved.
  TObject::Free(button);
  EXPECT_THROW(zqVariantToObject<TTestThing>(member->GetValue()), EzqObjectError);

  // The new variable takes the class name of the object as its type name.
  S->AddObject(QStringLiteral("Form"), form.get());
  TzqCustomVariable* v = S->Find(QStringLiteral("form"));
  EXPECT_EQ(v->TypeName, "TComponent");
  EXPECT_EQ(zqVariantToObject<TComponent>(v->GetValue()), form.get());
}

TEST_F(ZqClasses, ScriptFunctionsWithEitherHandler) {
  S->AddMethod(QStringLiteral("function Add(A, B: Integer): Integer"),
               [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* m) {
                 return m->ParamValue(0) + m->ParamValue(1);
               });
  // This form hands the arguments over as an array, and what the handler changes there goes back
  // to the helper's parameters.
  S->AddMethodWithArgs(
      QStringLiteral("procedure Swap(var A, B: Variant)"),
      [](TObject* self, const kbo::ClassInfo* cls, const QString& name, Variant& args) {
        // Saved before element 0 is overwritten. With 1 and 2 the array ends as 2 and 1; without
        // the copy both would be 2.
        const Variant a = args.GetElement({0});
        args.PutElement({0}, args.GetElement({1}));
        args.PutElement({1}, a);
        // A function of the script itself has no object and no class, so both pointers are null.
        // The check is returned as the result, for the test to read.
        return Variant(self == nullptr && cls == nullptr && name == "SWAP");
      },
      QStringLiteral("ctOther"), QStringLiteral("swaps"));
  auto* add = kbo::As<TzqMethodHelper>(S->Find(QStringLiteral("add")));
  ASSERT_NE(add, nullptr);
  // No description was given, so the function's own name takes its place.
  EXPECT_EQ(add->Description, "Add");
  EXPECT_EQ(Get(add, Null(), {2, 3}).AsInteger(), 5);
  auto* swap = kbo::As<TzqMethodHelper>(S->Find(QStringLiteral("swap")));
  EXPECT_EQ(swap->Category, "ctOther");
  EXPECT_TRUE(Get(swap, Null(), {1, 2}).AsBoolean());
  EXPECT_EQ(swap->Params(0)->Value.AsInteger(), 2);  // var parameters read back
  EXPECT_EQ(swap->Params(1)->Value.AsInteger(), 1);
}

// IIF(c, IIF(...), x): a handler that reaches the same member again.
TEST_F(ZqClasses, ACallWithinACallKeepsItsOwnArguments) {
  // Runs once for each form of handler, with a new script each time because both register the name
  // IIF.
  for (bool withArray : {false, true}) {
    Owned<TzqScript> s(kbo::Create<TzqScript>(nullptr));
    // Filled in only after the registration. The lambdas hold it by reference and read it when
    // called, by which time it is set.
    TzqMethodHelper* iif = nullptr;
    auto inner = [&iif]() {
      return Get(iif, Null(), {false, QStringLiteral("inner-t"), QStringLiteral("inner-f")});
    };
    if (withArray) {
      s->AddMethodWithArgs(QStringLiteral("function IIF(C: Boolean; T, F: Variant): Variant"),
                           [&](TObject*, const kbo::ClassInfo*, const QString&, Variant& args) {
                             // The nested call has "inner-t" as its second argument, so it does
                             // not nest again. It happens before the outer arguments are read: had
                             // it overwritten them, the condition would be False and the result
                             // "inner-f".
                             if (args.GetElement({1}).AsString() == "outer-t") inner();
                             return args.GetElement({0}).AsBoolean() ? args.GetElement({1})
                                                                     : args.GetElement({2});
                           });
    } else {
      s->AddMethod(QStringLiteral("function IIF(C: Boolean; T, F: Variant): Variant"),
                   [&](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* m) {
                     // Same order as in the other form, but here the arguments are fetched from
                     // the shared helper, which has to bring back the outer ones after the nested
                     // call.
                     if (m->ParamValue(1).AsString() == "outer-t") inner();
                     return m->ParamValue(0).AsBoolean() ? m->ParamValue(1) : m->ParamValue(2);
                   });
    }
    iif = kbo::As<TzqMethodHelper>(s->Find(QStringLiteral("IIF")));
    EXPECT_EQ(Get(iif, Null(), {true, QStringLiteral("outer-t"), QStringLiteral("outer-f")}).AsString(),
              "outer-t")
        << withArray;
  }
}

TEST_F(ZqClasses, StringHelperIndexesCharacters) {
  TzqStringHelper helper;
  TzqVariable text(QStringLiteral("s"), fvtString, QString());
  text.Value = Variant(QStringLiteral("h\u00e4llo"));
  // Writes go to this variable. The text passed as self is only a copy, so without the link there
  // would be nothing to change.
  helper.ParentObject = &text;
  EXPECT_EQ(Get(&helper, text.Value, {2}).AsString(), "\u00e4");
  // Only the first character of the new value is used, so the text keeps its length of five.
  Set(&helper, text.Value, QStringLiteral("ab"), {2});
  EXPECT_EQ(text.Value.AsString(), "hallo");
  // The valid range is 1 to 5 here; 0 and 6 lie just outside it.
  for (int bad : {0, 6, -1}) EXPECT_THROW(Get(&helper, text.Value, {bad}), EzqScriptError) << bad;
  // An empty value has no character to put in, and an empty text has no valid index, not even 1.
  EXPECT_THROW(Set(&helper, text.Value, QString(), {1}), EzqScriptError);
  EXPECT_THROW(Get(&helper, QString(), {1}), EzqScriptError);
}

TEST_F(ZqClasses, ArrayHelperEditsInPlace) {
  TzqVariable holder(QStringLiteral("a"), fvtArray, QString());
  TzqArrayHelper helper(QStringLiteral("__ArrayHelper"), -1, fvtVariant, QString());
  EXPECT_EQ(helper.RequiredParamCount(), 1);
  helper.ParentObject = &holder;
  // Bounds come in pairs of lowest and highest index, one pair for each dimension. The last row
  // has three dimensions that run from 1 to 2, so 2, 1, 2 is a valid place. One helper serves all
  // three shapes.
  const struct {
    std::vector<int> bounds;
    std::initializer_list<Variant> at;
  } cases[] = {{{0, 3}, {2}}, {{0, 1, 0, 1}, {1, 0}}, {{1, 2, 1, 2, 1, 2}, {2, 1, 2}}};
  for (const auto& c : cases) {
    holder.Value = VarArrayCreate(c.bounds, varVariant);
    Set(&helper, Null(), QStringLiteral("x"), c.at);
    EXPECT_EQ(Get(&helper, Null(), c.at).AsString(), "x");
    std::vector<int> indices;
    for (const Variant& v : c.at) indices.push_back(v.AsInteger());
    EXPECT_EQ(holder.Value.GetElement(indices).AsString(), "x");  // the stored array itself
  }
  holder.Value = VarArrayCreate({0, 1}, varVariant);
  // An index out of bounds throws, but three indices for four dimensions, or a value that is no
  // array, just read as Null.
  EXPECT_THROW(Get(&helper, Null(), {5}), EVariantBoundsError);
  holder.Value = VarArrayCreate({0, 1, 0, 1, 0, 1, 0, 1}, varVariant);
  EXPECT_TRUE(Get(&helper, Null(), {0, 0, 0}).IsNull());
  holder.Value = 5;
  EXPECT_TRUE(Get(&helper, Null(), {0}).IsNull());
}

}  // namespace

// ---- forms ----

namespace {

// Registering TForm and TDataModule by class is what lets a script recognise forms and data
// modules. That registry is not part of S, so TearDown has to clear what SetUp added.
class ZqForms : public ZqClasses {
 protected:
  void SetUp() override {
    ZqClasses::SetUp();
    kbo::RegisterClass(TForm::StaticClassInfo());
    kbo::RegisterClass(TDataModule::StaticClassInfo());
  }
  void TearDown() override {
    // Also runs after a test that has already taken TForm out of the registry itself.
    kbo::UnRegisterClass(TForm::StaticClassInfo());
    kbo::UnRegisterClass(TDataModule::StaticClassInfo());
  }

  // A named component with named children.
  template <class T>
  static Owned<T> Make(const char* name, std::initializer_list<const char*> children) {
    Owned<T> owner(kbo::Create<T>(nullptr));
    owner->SetName(QLatin1String(name));
    // The pointers are dropped because each child belongs to the owner and is freed with it.
    for (const char* child : children) kbo::Create<TTestThing>(owner.get())->SetName(QLatin1String(child));
    return owner;
  }
};

}  // namespace

TEST_F(ZqForms, FormsAndDataModulesRegisterTheirClassWithTheirComponents) {
  const auto form = Make<TTestForm>("Form1", {"Button1", "Edit1"});
  const auto data = Make<TTestData>("Data1", {"Table1"});
  // The form goes in through AddForm and the data module through AddComponent; the checks below
  // expect the same outcome from both.
  S->AddForm(form.get());
  S->AddComponent(data.get());
  const struct {
    TComponent* owner;
    const char* ancestor;
  } cases[] = {{form.get(), "TForm"}, {data.get(), "TDataModule"}};
  for (const auto& c : cases) {
    // The registration bears the object's own class, such as TTestForm, while its ancestor is the
    // registered base, TForm.
    TzqClassVariable* registration = S->FindClass(c.owner->ClassName());
    ASSERT_NE(registration, nullptr) << c.ancestor;
    EXPECT_EQ(registration->Ancestor, c.ancestor);
    for (int i = 0; i < c.owner->ComponentCount(); ++i) {
      TComponent* child = c.owner->Components(i);
      TzqCustomHelper* member = registration->Find(child->Name().toLower());
      ASSERT_NE(member, nullptr) << child->Name().toStdString();
      EXPECT_EQ(zqVariantToObject<TTestThing>(member->GetValue()), child);
    }
    // Besides the class, the script gets a variable with the component's name that holds its
    // handle.
    TzqCustomVariable* object = S->Find(c.owner->Name());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->TypeName, c.owner->ClassName());
    EXPECT_EQ(zqVariantToObject<TComponent>(object->GetValue()), c.owner);
  }
}

TEST_F(ZqForms, AKnownClassGetsTheComponentsOfEachForm) {
  const auto first = Make<TTestForm>("Form1", {"Button1"});
  const auto second = Make<TTestForm>("Form2", {"Button2"});
  S->AddForm(first.get());
  // The class is known from the first form, so no second registration is made; Button2 joins
  // Button1 in the existing one.
  S->AddForm(second.get());
  TzqClassVariable* registration = S->FindClass(QStringLiteral("TTestForm"));
  ASSERT_NE(registration, nullptr);
  EXPECT_NE(registration->Find(QStringLiteral("Button1")), nullptr);
  EXPECT_NE(registration->Find(QStringLiteral("Button2")), nullptr);
  EXPECT_NE(S->Find(QStringLiteral("Form2")), nullptr);
}

TEST_F(ZqForms, OtherComponentsAreIgnored) {
  // TComponent has no registration in this script, nor is it a form.
  const auto plain = Make<TComponent>("Plain1", {"Inner1"});
  // Comparing the count also reveals an entry added under a name that the lookups below do not
  // try.
  const int before = S->Count();
  S->AddForm(plain.get());
  // A null pointer is accepted and adds nothing.
  S->AddForm(nullptr);
  EXPECT_EQ(S->Count(), before);
  EXPECT_EQ(S->Find(QStringLiteral("Plain1")), nullptr);
  EXPECT_EQ(S->FindClass(QStringLiteral("TComponent")), nullptr);
  // Without a registered form class nothing counts as a form.
  kbo::UnRegisterClass(TForm::StaticClassInfo());
  // Still derives from TForm in C++, so it is the missing entry in the registry that makes AddForm
  // pass it over.
  const auto form = Make<TTestForm>("Form1", {});
  S->AddForm(form.get());
  EXPECT_EQ(S->FindClass(QStringLiteral("TTestForm")), nullptr);
}
