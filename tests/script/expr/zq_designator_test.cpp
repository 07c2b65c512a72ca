/*
 * Exercises designators, the chains of links through which script expressions read, write, index
 * and call items. The recursion tests give a script procedure a body written in C++ and evaluate a
 * call to it; that body evaluates a second designator, built in the procedure's local scope once
 * the procedure exists. The indexed tests finalize a general designator and hand its contents to a
 * specialised kind, then read and write through that. The late-binding test replaces a binder
 * shared by all designators and has to put the parser's own back at the end.
 */
#include <functional>

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iobjects.h"
#include "script/core/zq_iprocedure.h"
#include "script/core/zq_istatement.h"
#include "script/translator/zq_iilparser.h"
#include "script/xml/zq_xml.h"
#include "tests/script/expr/zq_expr_fixture.h"

// A host class whose one property is backed by an open field, so a test can write through the
// script and then look at the object itself.
class TDesignThing : public TComponent {
  KBO_CLASS(TDesignThing, TComponent)
 public:
  using TComponent::TComponent;
  QString FCaption;
};
KBO_CLASS_INFO(TDesignThing, c) { c.prop("Caption", &TDesignThing::FCaption, &TDesignThing::FCaption); }

// A procedure body written in C++.
class TTestBody : public TzqStatement {
  KBO_CLASS(TTestBody, TzqStatement)
 public:
  TTestBody(TzqScript* program, std::function<void()> run)
      : TzqStatement(program, QString(), QString()), FRun(std::move(run)) {}
  // Next lets the procedure carry on as after an ordinary statement. An exception from the
  // function is not caught here, so it leaves the call the way a script error would.
  TzqFlow Execute() override {
    FRun();
    return TzqFlow::Next;
  }

 private:
  // The tests pass lambdas that capture their locals by reference, so those locals must still be
  // alive whenever the procedure is called.
  std::function<void()> FRun;
};
KBO_CLASS_INFO(TTestBody, c) {}

namespace {

class ZqDesignator : public ZqExprFixture {
 protected:
  // A script function with Integer parameters, its body in C++.
  TzqProcVariable* Proc(const QString& name, const QStringList& params, std::function<void()> body) {
    TzqProcVariable* proc = NewProc(name, params);
    // The body becomes a statement of the procedure's local script, so it runs whenever a
    // designator calls the procedure.
    proc->LocalScript()->RootStatement()->Add(kbo::Create<TTestBody>(proc->LocalScript(), std::move(body)));
    return proc;
  }
  // A procedure has one local script, not one for each call, so this gives the parameter as it
  // stands now. During recursion the value is right only if each call puts back what it replaced.
  static Variant Local(TzqProcVariable* proc, const char* name) {
    return proc->LocalScript()->Find(QLatin1String(name))->GetValue();
  }
};

TEST_F(ZqDesignator, RecursiveCallsKeepTheCallersParameters) {
  TzqProcVariable* fact = nullptr;
  Owned<TzqDesignator> inner;
  // The body refers to fact and inner by reference because neither is set yet: the procedure must
  // exist before a call to it can be built.
  fact = Proc(QStringLiteral("Fact"), {QStringLiteral("N")}, [&] {
    const int n = Local(fact, "N").AsInteger();
    Variant result = 1;
    if (n > 1) {
      // Every inner call binds N to one less. If N were not put back afterwards, each level would
      // multiply by the innermost 1 and Fact(6) would come out as 1, not 720.
      const Variant below = inner->GetValue();
      // N is read again after the inner call.
      result = Local(fact, "N") * below;
    }
    // Result is a variable of the local script that all levels share, so it is written after the
    // inner call has finished with it.
    fact->LocalScript()->Find(QStringLiteral("Result"))->SetValue(result);
  });
  // The argument is built in the local scope of Fact, where N means the parameter of the call now
  // running.
  inner.reset(Call(fact, {QStringLiteral("N - 1")}, fact->LocalScript()));
  const Owned<TzqDesignator> call(Call(fact, {QStringLiteral("6")}, S.get()));
  EXPECT_EQ(call->GetValue().AsInteger(), 720);
  // The flag must be down again once the outermost call has returned, even after nested calls.
  EXPECT_FALSE(fact->Executing);
}

TEST_F(ZqDesignator, ArgumentsAreComputedBeforeAnyParameterChanges) {
  TzqProcVariable* swap = nullptr;
  Owned<TzqDesignator> inner;
  std::vector<std::pair<int, int>> seen;
  swap = Proc(QStringLiteral("Swap"), {QStringLiteral("A"), QStringLiteral("B")}, [&] {
    seen.emplace_back(Local(swap, "A").AsInteger(), Local(swap, "B").AsInteger());
    // Limits the recursion to one inner call, since the body runs again for that call with seen
    // already holding two entries.
    if (seen.size() == 1) inner->GetValue();
  });
  // The arguments are crossed on purpose. With A = 1 and B = 2, storing B into A before reading A
  // would give {2, 2}; computing both first gives {2, 1}.
  inner.reset(Call(swap, {QStringLiteral("B"), QStringLiteral("A")}, swap->LocalScript()));
  const Owned<TzqDesignator> call(Call(swap, {QStringLiteral("1"), QStringLiteral("2")}, S.get()));
  call->GetValue();
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
}

TEST_F(ZqDesignator, ACallThatRaisesStillRestoresTheOuterCall) {
  TzqProcVariable* proc = nullptr;
  Owned<TzqDesignator> inner;
  int after = 0;
  proc = Proc(QStringLiteral("P"), {QStringLiteral("N")}, [&] {
    // The inner call passes 0 and ends here, so its exception leaves through the call that had
    // replaced N.
    if (Local(proc, "N").AsInteger() == 0) throw EzqScriptError(QStringLiteral("bottom"));
    try {
      inner->GetValue();
    } catch (const EzqScriptError&) {
      // Reads 7 if the failed call restored N on its way out; without that it would read 0.
      after = Local(proc, "N").AsInteger();
    }
  });
  inner.reset(Call(proc, {QStringLiteral("0")}, proc->LocalScript()));
  const Owned<TzqDesignator> call(Call(proc, {QStringLiteral("7")}, S.get()));
  call->GetValue();
  EXPECT_EQ(after, 7);
}

TEST_F(ZqDesignator, MacrosGetTextAndVarArgumentsGetTheParameterBack) {
  // A macrofunction receives the source text of its argument, which Call stores in SourceText. The
  // result is therefore "a + 1" and not 41.
  S->AddMethod(
      QStringLiteral("macrofunction Text(X: Variant): String"),
      [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* m) { return m->ParamValue(0); });
  S->AddMethod(QStringLiteral("procedure Bump(var X: Integer; By: Integer)"),
               [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* m) {
                 // Writes to the helper's parameter; the call then copies it into the variable
                 // named as the var argument, so a goes from 40 to 42.
                 m->SetParamValue(0, m->ParamValue(0) + m->ParamValue(1));
                 return Variant(0);
               });
  Var(QStringLiteral("a"), QStringLiteral("Integer"), 40);
  const Owned<TzqDesignator> text(Call(S->Find(QStringLiteral("Text")), {QStringLiteral("a + 1")}, S.get()));
  EXPECT_EQ(text->GetValue().AsString(), "a + 1");
  const Owned<TzqDesignator> bump(
      Call(S->Find(QStringLiteral("Bump")), {QStringLiteral("a"), QStringLiteral("2")}, S.get()));
  bump->GetValue();
  EXPECT_EQ(S->Variables(QStringLiteral("a")).AsInteger(), 42);
}

class ZqIndexed : public ZqDesignator {
 protected:
  void SetUp() override {
    ZqDesignator::SetUp();
    // The second character lies outside ASCII and takes two bytes in UTF-8, so counting bytes
    // instead of characters would show up in the tests.
    Str = Var(QStringLiteral("s"), QStringLiteral("String"), QStringLiteral("h\u00e4llo"));
    Other = Var(QStringLiteral("other"), QStringLiteral("String"));
    // Takes its value from Str, so that a later write to one character of Str can be checked not
    // to reach this variable too.
    Other->SetValue(Str->GetValue());
    Var(QStringLiteral("i"), QStringLiteral("Integer"), 2);
    auto* helper = kbo::Create<TzqArrayHelper>(QString(), 1, fvtVariant, QString());
    S->AddItem(QString(), helper);
    // The bounds are 0 to 2, so there are three elements and index 3 is the first one outside.
    Arr = Var(QStringLiteral("arr"), QStringLiteral("Variant"), VarArrayCreate({0, 2}, varVariant));
    // The fixture has no array type to name, so the variable is made as a Variant and turned into
    // an array by hand, with the helper as its RefItem.
    Arr->Typ = fvtArray;
    Arr->RefItem = helper;
  }
  // Item[index] as the builder makes it: a general designator first, then
  // moved into the kind Finalize chose.
  template <class Kind>
  TzqDesignator* Indexed(TzqCustomVariable* item, TzqCustomVariable* indexer, const QString& index) {
    Owned<TzqDesignator> general(kbo::Create<TzqDesignator>(S.get()));
    general->AddLink(item);
    // The index expression belongs to the indexer's link, the second one, not to the link of the
    // item being indexed.
    general->AddLink(indexer)->Add(Ready(index).release());
    general->Finalize();
    auto* kind = kbo::Create<Kind>(S.get());
    // The general designator is destroyed when this method returns, so whatever the result needs
    // must have moved over by then.
    kind->Borrow(general.get());
    return kind;
  }

  TzqVariable* Str = nullptr;
  TzqVariable* Other = nullptr;
  TzqVariable* Arr = nullptr;
  // Links are given the address of this member; it outlives the designators, which are locals of
  // the tests.
  TzqStringHelper StringHelper;
};

TEST_F(ZqIndexed, CharactersOfAStringByCodePoint) {
  const Owned<TzqDesignator> second(Indexed<TzqStringDesignator>(Str, &StringHelper, QStringLiteral("i")));
  EXPECT_EQ(second->Kind, dkStringArray);
  EXPECT_EQ(second->Typ, fvtChar);
  EXPECT_EQ(second->GetValue().AsString(), "\u00e4");
  // i is 2 and one character is replaced by one: the first of the two given, 'e', takes the place
  // of the second letter.
  second->SetValue(QStringLiteral("e\u00df"));
  EXPECT_EQ(Str->GetValue().AsString(), "hello");
  EXPECT_EQ(Other->GetValue().AsString(), "h\u00e4llo");  // shared the text before

  // The general path through the string helper agrees.
  Owned<TzqDesignator> general(kbo::Create<TzqDesignator>(S.get()));
  // This one goes through its links without Finalize or a special kind. Index 5 is the last letter
  // because strings count from 1.
  general->AddLink(Str);
  general->AddLink(&StringHelper)->Add(Ready(QStringLiteral("5")).release());
  general->SetValue(QStringLiteral("!"));
  EXPECT_EQ(Str->GetValue().AsString(), "hell!");
  EXPECT_EQ(general->GetValue().AsString(), "!");
}

TEST_F(ZqIndexed, BadIndicesAndEmptyCharactersRaise) {
  // Valid indices of the five-letter text run from 1 to 5, so 0 and 6 lie just outside; "unminus
  // 1" is the fixture's way to write -1.
  for (const char* index : {"0", "6", "unminus 1"}) {
    const Owned<TzqDesignator> d(Indexed<TzqStringDesignator>(Str, &StringHelper, QLatin1String(index)));
    EXPECT_THROW(d->GetValue(), EzqScriptError) << index;
    EXPECT_THROW(d->SetValue(QStringLiteral("x")), EzqScriptError) << index;
  }
  const Owned<TzqDesignator> first(Indexed<TzqStringDesignator>(Str, &StringHelper, QStringLiteral("1")));
  // An empty text has no character to store. The assignment is refused, not taken as a deletion,
  // and the text stays whole.
  EXPECT_THROW(first->SetValue(QString()), EzqScriptError);
  EXPECT_EQ(Str->GetValue().AsString(), "h\u00e4llo");
  const Owned<TzqDesignator> outside(Indexed<TzqArrayDesignator>(Arr, Arr->RefItem, QStringLiteral("3")));
  // Array bounds raise the variant's own error, not EzqScriptError as the string indices do.
  EXPECT_THROW(outside->GetValue(), EVariantBoundsError);
  EXPECT_THROW(outside->SetValue(1), EVariantBoundsError);
}

TEST_F(ZqIndexed, ArrayElementsInPlace) {
  const Owned<TzqDesignator> element(Indexed<TzqArrayDesignator>(Arr, Arr->RefItem, QStringLiteral("i - 1")));
  EXPECT_EQ(element->Kind, dkArray);
  element->SetValue(QStringLiteral("x"));
  // i - 1 is 1. Looking into the variable's own value shows that the write reached the stored
  // array and not a copy of it.
  EXPECT_EQ(Arr->Value.GetElement({1}).AsString(), "x");
  EXPECT_EQ(element->GetValue().AsString(), "x");
}

TEST_F(ZqDesignator, MembersAndConstructors) {
  TzqClassVariable* cls = S->AddClass(TDesignThing::StaticClassInfo(), QStringLiteral("TComponent"));
  // The constructor function returns 0, yet the call below yields an object: the instance does not
  // come from this function's result.
  cls->AddConstructor(
      QStringLiteral("constructor Create(AOwner: TComponent)"),
      [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) { return Variant(0); });
  Owned<TzqDesignator> create(kbo::Create<TzqDesignator>(S.get()));
  create->AddLink(cls);
  // The argument 0 stands for no owner, which leaves the test free to hold the new object in an
  // Owned pointer.
  create->AddLink(cls->Find(QStringLiteral("Create")))->Add(Ready(QStringLiteral("0")).release());
  create->Finalize();
  EXPECT_EQ(create->Typ, fvtClass);
  EXPECT_EQ(create->TypeName, "TDesignThing");
  const Owned<TDesignThing> made(zqVariantToObject<TDesignThing>(create->GetValue()));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(zqIsScriptCreated(made.get()));

  TzqVariable* obj =
      Var(QStringLiteral("obj"), QStringLiteral("TDesignThing"), zqObjectToVariant(made.get()));
  Owned<TzqDesignator> caption(kbo::Create<TzqDesignator>(S.get()));
  caption->AddLink(obj);
  caption->AddLink(cls->Find(QStringLiteral("Caption")));
  caption->Finalize();
  // A plain member needs neither the string nor the array kind.
  EXPECT_EQ(caption->Kind, dkOther);
  EXPECT_EQ(caption->Typ, fvtString);
  caption->SetValue(QStringLiteral("Title"));
  EXPECT_EQ(made->FCaption, "Title");
  EXPECT_EQ(caption->GetValue().AsString(), "Title");
}

TEST_F(ZqDesignator, LateBoundRestIsBuiltAtFirstUseFromTheValue) {
  TzqVariable* a = Var(QStringLiteral("a"), QStringLiteral("Variant"), 5);
  Owned<TzqDesignator> late(kbo::Create<TzqDesignator>(S.get()));
  late->AddLink(a);
  late->Finalize();
  // An empty item is enough, because the binder installed below ignores its third argument.
  late->LateBindingSource = kbo::Create<TzqXMLItem>();
  // The binder is static and so shared by all designators; the one built above is affected
  // although it was made earlier.
  TzqDesignator::SetLateBinder(nullptr);
  EXPECT_THROW(late->GetValue(), EzqScriptError);  // nothing installed to build it

  int built = 0;
  TzqDesignator::SetLateBinder([&](TzqScript* script, TzqCustomVariable* first, TzqXMLItem*) {
    ++built;
    return Designate(script, first);  // a variable is its own holder
  });
  // The first read builds the rest; Finalize did not.
  EXPECT_EQ(late->GetValue().AsInteger(), 5);
  late->SetValue(6);
  EXPECT_EQ(S->Variables(QStringLiteral("a")).AsInteger(), 6);
  EXPECT_EQ(built, 1);  // the same kind of value: built once
  // a still holds an integer at this write, so the built rest serves once more; the read that
  // follows finds a text and builds a new one.
  late->SetValue(QStringLiteral("text"));
  EXPECT_EQ(late->GetValue().AsString(), "text");
  EXPECT_EQ(built, 2);  // a text now: built again
  // Needed for whatever runs next in the same process, and because the lambda refers to the local
  // built, which ends with this test.
  TzqDesignator::SetLateBinder(&TzqILParser::BuildLateDesignator);
}

TEST_F(ZqDesignator, TheMainProgramDecidesLateBinding) {
  S->MainProgram = true;
  S->LateBinding = true;
  auto* proc = kbo::Create<TzqProcVariable>(QStringLiteral("P"), fvtInt, QString(), S.get());
  S->AddItem(proc->Name, proc);
  // Set against the main program on purpose, so the check can tell which of the two wins.
  proc->LocalScript()->LateBinding = false;
  // Creating the designator is the step under test: it makes the local script take over the main
  // program's setting.
  const Owned<TzqDesignator> d(kbo::Create<TzqDesignator>(proc->LocalScript()));
  EXPECT_TRUE(proc->LocalScript()->LateBinding);
}

}  // namespace
