/*
 * Checks how a script procedure becomes the handler of a control's event, and what a raised event
 * does once its procedure or adapter is gone. Assign writes a procedure name to the event's
 * helper; the helper resolves it in the script and gives the control's event a closure made by the
 * adapter. Raising the event then passes through CallHandler to the procedure, whose body here is
 * a C++ callback instead of compiled statements. The tests share the fixture's script, class and
 * control, and a procedure has to be added before its name is assigned.
 */
#include <gtest/gtest.h>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboEvents.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iconst.h"
#include "script/core/zq_ievents.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iobjects.h"
#include "script/core/zq_iprocedure.h"
#include "script/core/zq_istatement.h"
#include "tests/script/zq_test_util.h"

// A control with events a script can set.
class TTestButton : public TComponent {
  KBO_CLASS(TTestButton, TComponent)
 public:
  explicit TTestButton(TComponent* owner) : TComponent(owner) {}
  TNotifyEvent OnClick;
  TKeyEvent OnKeyDown;
};

// The names match the ones SetUp passes to AddEvent and Assign later looks up.
KBO_CLASS_INFO(TTestButton, c) {
  c.event("OnClick", &TTestButton::OnClick);
  c.event("OnKeyDown", &TTestButton::OnKeyDown);
}

namespace {

// The adapter of notify events.
class TestNotifyAdapter : public TzqCustomEvent {
 public:
  using TzqCustomEvent::TzqCustomEvent;
  // The handler travels as a std::any, so a type that differs from the event's shows only at
  // assignment, not at compile time. The OnKeyDown check relies on that.
  std::any GetMethod() override {
    return Bound<TNotifyEvent>(
        this, [](TestNotifyAdapter* a, TObject* sender) { a->CallHandler({zqObjectToVariant(sender)}); });
  }
};

// A statement that runs a callback: the body of the test procedures.
class CallbackStatement : public TzqStatement {
 public:
  CallbackStatement(TzqScript* program, std::function<void()> body)
      : TzqStatement(program, QString(), QString()), FBody(std::move(body)) {}
  // Next lets the enclosing block go on; a callback that wants to leave early sets ExitCalled
  // itself.
  TzqFlow Execute() override {
    FBody();
    return TzqFlow::Next;
  }

 private:
  std::function<void()> FBody;
};

class ZqEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    S.reset(kbo::Create<TzqScript>(nullptr));
    S->AddType(QStringLiteral("Variant"), fvtVariant);
    Button = S->AddClass(TTestButton::StaticClassInfo(), QStringLiteral("TComponent"));
    Button->AddEvent(QStringLiteral("OnClick"), zqMakeEvent<TestNotifyAdapter>);
    // A notify adapter on a key event is a deliberate mismatch: assigning a handler here has to
    // fail.
    Button->AddEvent(QStringLiteral("OnKeyDown"), zqMakeEvent<TestNotifyAdapter>);
    Obj.reset(kbo::Create<TTestButton>(nullptr));
  }

  // A procedure "name(Sender)" whose body runs Body.
  TzqProcVariable* AddProcedure(const QString& name, std::function<void(TzqProcVariable*)> body,
                                bool isFunc = false) {
    auto* proc =
        kbo::Create<TzqProcVariable>(name, isFunc ? fvtVariant : fvtClass, QString(), S.get(), isFunc);
    auto* sender = kbo::Create<TzqParamItem>(QStringLiteral("Sender"), fvtVariant, QString(), false, false);
    proc->Add(sender);
    // The parameter goes into the parameter list and also into the local script, where names are
    // looked up.
    proc->LocalScript()->AddItem(sender->Name, sender);
    proc->LocalScript()->RootStatement()->Add(
        kbo::Create<CallbackStatement>(proc->LocalScript(), [proc, body] { body(proc); }));
    // The item is added under the OwnerTag set at the time of the call, so a test can tag a
    // procedure and later remove it without the rest.
    S->AddItem(name, proc);
    return proc;
  }

  // The helper belongs to the class, not to one object, so the target object and the script have
  // to be set before the value is written.
  void Assign(const char* event, const Variant& value) {
    TzqCustomHelper* helper = Button->Find(QLatin1String(event));
    helper->ParentValue = zqObjectToVariant(Obj.get());
    helper->Script = S.get();
    helper->SetValue(value);
  }

  // Members are destroyed in reverse order: the control goes first, the script with its registered
  // class last. Button is only a pointer into the script.
  Owned<TzqScript> S;
  TzqClassVariable* Button = nullptr;
  Owned<TTestButton> Obj;
};

TEST_F(ZqEvents, AProcedureNameSetsTheHandlerAndZeroClearsIt) {
  int runs = 0;
  Variant sender;
  AddProcedure(QStringLiteral("ButtonClick"), [&](TzqProcVariable* p) {
    ++runs;
    sender = p->Params(0)->Value;
  });
  // Written in another case than the added ButtonClick, since script names ignore case.
  Assign("OnClick", QStringLiteral("buttonclick"));
  ASSERT_TRUE(bool(Obj->OnClick));
  Obj->OnClick(Obj.get());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(zqVariantToObject<TTestButton>(sender), Obj.get());
  // Reading the event gives an empty string even while a handler is set, not the procedure's name.
  EXPECT_TRUE(Button->Find(QStringLiteral("OnClick"))->GetValue().AsString().isEmpty());
  Assign("OnClick", 0);
  EXPECT_FALSE(bool(Obj->OnClick));
}

TEST_F(ZqEvents, OnlyProceduresAndFunctionsAreHandlers) {
  int runs = 0;
  AddProcedure(
      QStringLiteral("Answer"), [&](TzqProcVariable*) { ++runs; }, true);
  // A known name that is no procedure must fail with the same message as a name nobody added.
  S->AddVariable(QStringLiteral("NotAProc"), QStringLiteral("Variant"), 1);
  for (const char* name : {"NotAProc", "Nothing"}) {
    try {
      Assign("OnClick", QLatin1String(name));
      ADD_FAILURE() << name;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), zqScriptMessages().SEventError);
    }
  }
  // A function is accepted as well; its result is simply not used.
  Assign("OnClick", QStringLiteral("Answer"));
  Obj->OnClick(Obj.get());
  EXPECT_EQ(runs, 1);
  // The adapter's handler type must be the event's.
  EXPECT_THROW(Assign("OnKeyDown", QStringLiteral("Answer")), EPropertyError);
}

TEST_F(ZqEvents, AGoneAdapterOrProcedureMakesTheEventDoNothing) {
  int runs = 0;
  // Only the address of this constant matters: it is the tag that marks the procedure.
  const int compiled = 0;
  S->OwnerTag = &compiled;
  AddProcedure(QStringLiteral("Click"), [&](TzqProcVariable*) { ++runs; });
  S->OwnerTag = nullptr;
  Assign("OnClick", QStringLiteral("Click"));
  // A copy of the event outlives any change to the control, as when an event is raised from a
  // saved handler.
  const TNotifyEvent kept = Obj->OnClick;
  S->ClearItems(&compiled);  // the procedure goes, the adapter stays
  kept(Obj.get());
  EXPECT_EQ(runs, 0);

  AddProcedure(QStringLiteral("Click"), [&](TzqProcVariable*) { ++runs; });
  Assign("OnClick", QStringLiteral("Click"));
  const TNotifyEvent second = Obj->OnClick;
  // Clear drops the registered class too, so Button must not be used after it.
  S->Clear();  // the adapter goes
  second(Obj.get());
  EXPECT_EQ(runs, 0);
}

// The nested raise inside the body returns without running the procedure again. Without that rule
// the handler would call itself without end.
TEST_F(ZqEvents, AnEventRaisedByItsRunningHandlerIsNotDelivered) {
  int runs = 0;
  AddProcedure(QStringLiteral("Click"), [&](TzqProcVariable*) {
    ++runs;
    Obj->OnClick(Obj.get());
  });
  Assign("OnClick", QStringLiteral("Click"));
  Obj->OnClick(Obj.get());
  EXPECT_EQ(runs, 1);
}

TEST_F(ZqEvents, ProceduresRunTheirBodyAndKeepTheMainProgramsContext) {
  S->MainProgram = true;
  TzqScript* running = nullptr;
  bool executing = false;
  TzqProcVariable* f = AddProcedure(
      QStringLiteral("F"),
      [&](TzqProcVariable* p) {
        running = S->RunningProgram;
        executing = p->Executing;
        // RefItem holds the function's result, so this 42 is what GetValue returns.
        p->RefItem->SetValue(42);
        // Left set on purpose: the call has to reset the flag when it ends, or it would carry over
        // into the next call.
        p->LocalScript()->ExitCalled = true;
      },
      true);
  EXPECT_EQ(f->GetValue().AsInteger(), 42);
  EXPECT_EQ(running, f->LocalScript());
  EXPECT_TRUE(executing);
  EXPECT_FALSE(f->Executing);
  EXPECT_EQ(S->RunningProgram, nullptr);
  EXPECT_FALSE(f->LocalScript()->ExitCalled);
  f->SetValue(1);  // read-only
  // The running state must be undone when the body throws too, or the procedure would look busy
  // for good.
  TzqProcVariable* p = AddProcedure(QStringLiteral("P"), [](TzqProcVariable*) { throw Exception("boom"); });
  EXPECT_THROW(p->GetValue(), Exception);
  EXPECT_FALSE(p->Executing);
  EXPECT_FALSE(p->LocalScript()->IsRunning);
}

}  // namespace
