// The event adapters between host events and script procedures, set by
// PascalScript programs.
#include <gtest/gtest.h>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboEvents.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/events/zq_ieventadapters.h"
#include "tests/script/sysfuncs/zq_sysfuncs_fixture.h"

// A form with one event of every type, and one of another type under the
// name a can-resize event has elsewhere.
class TAdapterForm : public TComponent {
  // Publishes the class info that AddHostItems hands to the script and that the list of events
  // below fills in.
  KBO_CLASS(TAdapterForm, TComponent)
 public:
  explicit TAdapterForm(TComponent* owner) : TComponent(owner) {}
  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TCanResizeEvent OnCanResize;
  TNotifyEvent OnConstrainedResize;
};

// The names given here are repeated in AddHostItems: this list ties a name to the host field, and
// AddEvent there ties the same name to an adapter type. An event that scripts are to set needs
// both entries.
KBO_CLASS_INFO(TAdapterForm, c) {
  c.event("OnClick", &TAdapterForm::OnClick);
  c.event("OnMouseDown", &TAdapterForm::OnMouseDown);
  c.event("OnMouseMove", &TAdapterForm::OnMouseMove);
  c.event("OnKeyDown", &TAdapterForm::OnKeyDown);
  c.event("OnKeyPress", &TAdapterForm::OnKeyPress);
  c.event("OnClose", &TAdapterForm::OnClose);
  c.event("OnCloseQuery", &TAdapterForm::OnCloseQuery);
  c.event("OnCanResize", &TAdapterForm::OnCanResize);
  c.event("OnConstrainedResize", &TAdapterForm::OnConstrainedResize);
}

namespace {

// Each test lets a script assign procedure names to the events of Form, then raises the events
// from C++ and looks at the messages shown and at the variables passed by reference.
class ZqEventAdapters : public ZqSysFunctions {
 protected:
  void SetUp() override {
    // AddHostItems puts Form.get() into the script, so the form has to exist before the base
    // set-up runs.
    Form.reset(kbo::Create<TAdapterForm>(nullptr));
    ZqSysFunctions::SetUp();
  }

  void AddHostItems() override {
    TzqClassVariable* form = S->AddClass(TAdapterForm::StaticClassInfo(), QStringLiteral("TComponent"));
    form->AddEvent(QStringLiteral("OnClick"), zqMakeEvent<TzqNotifyEvent>);
    form->AddEvent(QStringLiteral("OnMouseDown"), zqMakeEvent<TzqMouseEvent>);
    form->AddEvent(QStringLiteral("OnMouseMove"), zqMakeEvent<TzqMouseMoveEvent>);
    form->AddEvent(QStringLiteral("OnKeyDown"), zqMakeEvent<TzqKeyEvent>);
    form->AddEvent(QStringLiteral("OnKeyPress"), zqMakeEvent<TzqKeyPressEvent>);
    form->AddEvent(QStringLiteral("OnClose"), zqMakeEvent<TzqCloseEvent>);
    form->AddEvent(QStringLiteral("OnCloseQuery"), zqMakeEvent<TzqCloseQueryEvent>);
    form->AddEvent(QStringLiteral("OnCanResize"), zqMakeEvent<TzqCanResizeEvent>);
    // The field is a TNotifyEvent, yet it gets the can-resize adapter. Registering the pair is
    // accepted; the clash comes up when a script assigns a handler, which the last test relies on.
    form->AddEvent(QStringLiteral("OnConstrainedResize"), zqMakeEvent<TzqCanResizeEvent>);
    // The host raising the close query again from inside a handler, showing
    // what comes back.
    S->AddMethod(QStringLiteral("procedure QueryAgain"),
                 [this](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                   // Starts as true, so "again: no" can come only from the event writing false
                   // into it.
                   bool canClose = true;
                   Form->OnCloseQuery(Form.get(), canClose);
                   Dialogs.MessageBox(canClose ? QStringLiteral("again: yes") : QStringLiteral("again: no"),
                                      QString(), MB_OK);
                   return Null();
                 });
    S->AddObject(QStringLiteral("Form"), Form.get());
  }

  // Runs the program (its main block sets the handlers); what it showed.
  QStringList Set(const char* source) { return Run("PascalScript", QString::fromUtf8(source)); }
  // What the handlers showed since the last call.
  QStringList Shown() {
    QStringList shown;
    for (const auto& m : Dialogs.Messages) shown << m.Text;
    // Emptying the list lets each check compare just the messages raised since the one before.
    Dialogs.Messages.clear();
    return shown;
  }

  Owned<TAdapterForm> Form;
};

TEST_F(ZqEventAdapters, NotifyAndMouseEventsPassTheirArguments) {
  // Click declares no parameters although the event passes a sender, so a handler may take fewer
  // arguments than it is offered. The main block assigns procedures by name, as texts.
  Set("procedure Click;\nbegin\n  ShowMessage('click');\nend;\n"
      "procedure Down(Sender: Variant; Button, Shift, X, Y: Integer);\n"
      "begin\n  ShowMessage(Format('%d %d %d %d %s', [Button, Shift, X, Y, BoolToStr(Sender = "
      "Form)]));\nend;\n"
      "procedure Move(Sender: Variant; Shift, X, Y: Integer);\n"
      "begin\n  ShowMessage(Format('%d %d %d', [Shift, X, Y]));\nend;\n"
      "begin\n  Form.OnClick := 'Click';\n  Form.OnMouseDown := 'Down';\n  Form.OnMouseMove := "
      "'Move';\nend.");
  Form->OnClick(Form.get());
  // Enums and sets reach the script as integers: mbRight comes as 1, and ssShift with ssCtrl as 1
  // + 4 = 5. The sender compares equal to the script's Form, which BoolToStr shows as -1.
  Form->OnMouseDown(Form.get(), mbRight, TShiftState{ssShift, ssCtrl}, 3, 4);
  // Only the low 8 bits of the shift state go to the script.
  Form->OnMouseMove(Form.get(), TShiftState::FromBits(0x1FF), -1, 7);
  // 0x1FF is 511; its low 8 bits give the 255 seen here. The negative X arrives with its sign.
  EXPECT_EQ(Shown(), QStringList({"click", "1 5 3 4 -1", "255 -1 7"}));
}

TEST_F(ZqEventAdapters, VarArgumentsGoBackToTheHost) {
  // The script declares Key and Action as Integer, while the host passes a uint16_t and an enum,
  // so these values are converted on the way in and again on the way back.
  Set("procedure Query(Sender: Variant; var CanClose: Boolean);\nbegin\n  CanClose := False;\nend;\n"
      "procedure KeyDown(Sender: Variant; var Key: Integer; Shift: Integer);\n"
      "begin\n  ShowMessage(Format('%d %d', [Key, Shift]));\n  Key := 0;\nend;\n"
      "procedure KeyPress(Sender: Variant; var Key: Char);\n"
      "begin\n  if Key = 'x' then Key := 'ab' else Key := '';\nend;\n"
      "procedure Close(Sender: Variant; var Action: Integer);\nbegin\n  Action := Action + 1;\nend;\n"
      "procedure Resize(Sender: Variant; var W, H: Integer; var Resize: Boolean);\n"
      "begin\n  W := W * 2;\n  H := 70000;\n  Resize := not Resize;\nend;\n"
      "begin\n  Form.OnCloseQuery := 'Query';\n  Form.OnKeyDown := 'KeyDown';\n  Form.OnKeyPress := "
      "'KeyPress';\n"
      "  Form.OnClose := 'Close';\n  Form.OnCanResize := 'Resize';\nend.");
  bool canClose = true;
  // The variable holds true beforehand, so a false afterwards must have come from the script.
  Form->OnCloseQuery(Form.get(), canClose);
  EXPECT_FALSE(canClose);
  uint16_t key = 65;
  // The handler shows what it received, "65 5", before it sets Key to 0; this checks the way in
  // and the way back with one call.
  Form->OnKeyDown(Form.get(), key, TShiftState{ssShift, ssCtrl});
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Shown(), QStringList({"65 5"}));
  char c = 'x';
  // 'x' takes the first branch, which sets the two-letter text 'ab'; the host variable has room
  // for one character and gets the first.
  Form->OnKeyPress(Form.get(), c);
  EXPECT_EQ(c, 'a');
  // c is now 'a', no longer 'x', so this second call takes the else branch.
  Form->OnKeyPress(Form.get(), c);
  EXPECT_EQ(c, '\0');  // an empty text hands back no character
  TCloseAction action = caHide;
  // The handler adds 1 to the number it gets, and caFree is the value after caHide.
  Form->OnClose(Form.get(), action);
  EXPECT_EQ(action, caFree);
  int width = 10, height = 20;
  bool resize = true;
  // Width doubles from 10 to 20. 70000 does not fit in 16 bits, so an adapter that narrowed the
  // sizes would fail on the height.
  Form->OnCanResize(Form.get(), width, height, resize);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 70000);
  EXPECT_FALSE(resize);

  // A handler that leaves the argument alone hands back what it got.
  Set("procedure Keep(Sender: Variant; var CanClose: Boolean);\nbegin\nend;\n"
      "begin\n  Form.OnCloseQuery := 'Keep';\nend.");
  // Both values are tried because a single one could match a fixed default by chance.
  for (const bool given : {true, false}) {
    canClose = given;
    Form->OnCloseQuery(Form.get(), canClose);
    EXPECT_EQ(canClose, given);
  }
}

TEST_F(ZqEventAdapters, AQueryRaisedWhileItsHandlerRunsGetsTheRunningValue) {
  // Query sets False, raises its own event through QueryAgain, then sets True. The inner raise
  // must not run the handler again: it answers with what CanClose holds at that moment.
  Set("var Runs: Integer;\n"
      "procedure Query(Sender: Variant; var CanClose: Boolean);\n"
      "begin\n  Inc(Runs);\n  CanClose := False;\n  QueryAgain;\n  CanClose := True;\nend;\n"
      "begin\n  Runs := 0;\n  Form.OnCloseQuery := 'Query';\nend.");
  // Starts as false so that the final true proves the handler's last assignment came back, not the
  // False it set halfway.
  bool canClose = false;
  Form->OnCloseQuery(Form.get(), canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(Shown(), QStringList({"again: no"}));
  // A count of 1 shows that the inner raise never entered the procedure. Had it done so, each run
  // would have raised the event again without end.
  EXPECT_EQ(S->Variables(QStringLiteral("Runs")).AsInteger(), 1);
}

TEST_F(ZqEventAdapters, OnlyTheParametersAHandlerDeclaresAreCopied) {
  // Fewer parameters than the event copies back: those there are copied.
  Set("procedure Resize(Sender: Variant; var W: Integer);\nbegin\n  W := 5;\nend;\n"
      "procedure Extra(Sender: Variant; X: Variant);\nbegin\n  ShowMessage('[' + VarToStr(X) + ']');\nend;\n"
      "begin\n  Form.OnCanResize := 'Resize';\n  Form.OnClick := 'Extra';\nend.");
  int width = 1, height = 2;
  bool resize = true;
  // Resize declares the sender and W, two of the four arguments. W comes back as 5, while height
  // and resize keep what the host put in.
  Form->OnCanResize(Form.get(), width, height, resize);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 2);
  EXPECT_TRUE(resize);
  // More parameters than the event passes: the extra one is not filled.
  Form->OnClick(Form.get());
  // X was never given a value, so VarToStr yields an empty text between the brackets.
  EXPECT_EQ(Shown(), QStringList({"[]"}));
}

TEST_F(ZqEventAdapters, AFailingHandlerHandsNothingBack) {
  // CanClose is set before the exception is raised, so the parameter already differs from the
  // host's variable when the handler fails.
  Set("procedure Query(Sender: Variant; var CanClose: Boolean);\n"
      "begin\n  CanClose := False;\n  RaiseException('no');\nend;\n"
      "begin\n  Form.OnCloseQuery := 'Query';\nend.");
  bool canClose = true;
  // The script's exception passes through the adapter to whoever raised the event. Values are
  // copied back after a handler that ended normally, hence canClose stays true.
  EXPECT_THROW(Form->OnCloseQuery(Form.get(), canClose), Exception);
  EXPECT_TRUE(canClose);
}

TEST_F(ZqEventAdapters, AnEventAfterItsAdapterWentDoesNothing) {
  Set("procedure Query(Sender: Variant; var CanClose: Boolean);\nbegin\n  CanClose := False;\nend;\n"
      "begin\n  Form.OnCloseQuery := 'Query';\nend.");
  // A copy of the event outlives whatever happens to the form's own field, as when host code holds
  // on to a handler.
  const TCloseQueryEvent kept = Form->OnCloseQuery;
  S->Clear();  // the adapter and the procedure go
  bool canClose = true;
  // The handler would have set false. The call has to notice that its adapter is gone and return
  // without touching the argument.
  kept(Form.get(), canClose);
  EXPECT_TRUE(canClose);
}

TEST_F(ZqEventAdapters, ACanResizeAdapterServesOnlyItsOwnSignature) {
  // The mismatch is found when the script assigns the handler, not later when the event is raised
  // with the wrong arguments.
  EXPECT_THROW(Set("procedure Resize(Sender: Variant; var W, H: Integer; var Resize: Boolean);\nbegin\nend;\n"
                   "begin\n  Form.OnConstrainedResize := 'Resize';\nend."),
               EPropertyError);
  // The refused assignment leaves the event empty, so nothing half set can be called.
  EXPECT_FALSE(bool(Form->OnConstrainedResize));
}

}  // namespace
