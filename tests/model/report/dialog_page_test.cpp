// Dialog pages: their form, bounds and look, modal showing through the
// dialog service, and the form's events as calls of script procedures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>

#include "model/report/kboDialogForm.h"
#include "model/report/kboPage.h"
#include "platform/io/kboStreams.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"
#include "script/core/zq_iobjects.h"
#include "tests/exception_message.h"
#include "tests/model/test_doubles.h"

namespace {

// Each test gets a recording report, one dialog page and that page's form. The dialogs member
// takes the place of the modal loop: a test puts its steps in OnShowModal, and they run inside
// page->ShowModal. As a fixture member it exists before SetUp and is still there when TearDown
// frees the report.
class DialogPages : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TTestReport>(nullptr);
    page = kbo::Create<TkboDialogPage>(report);
    // Asking for the form makes it, so tests using this page work on one whose form already
    // exists. Tests of the state before that create a page of their own.
    form = page->Form();
  }
  void TearDown() override { TObject::Free(report); }
  // The recorded events as "Name(arg,...)"; the form as "Form".
  QStringList Events() const {
    QStringList out;
    for (const TTestReport::Event& e : report->Events) {
      QStringList args;
      // The form can arrive as the call's object or as a variant in the first parameter. Both are
      // written as "Form", and another object as "?".
      if (e.Obj) args << (e.Obj == form ? "Form" : "?");
      for (size_t i = 0; i < e.Params.size(); ++i)
        args << (i == 0 && e.Params[0].SameAs(zqObjectToVariant(form)) ? QStringLiteral("Form")
                                                                       : VarToStr(e.Params[i]));
      // The suffix keeps a call without RunAlways from matching the plain strings the tests
      // expect.
      out << e.Name + "(" + args.join(',') + ")" + (e.RunAlways ? "" : " not forced");
    }
    return out;
  }
  // sendEvent delivers at once, so the handlers have run when this returns. It also leaves
  // ownership with the caller, which is why a temporary will do.
  static void Send(QObject* to, QEvent&& e) { QCoreApplication::sendEvent(to, &e); }
  static bool StaysOnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  // A new page of the report read from Text.
  TkboDialogPage* Read(const QByteArray& text) {
    TMemoryStream stream(text);
    auto* copy = kbo::Create<TkboDialogPage>(report);
    copy->LoadFromStream(stream);
    return copy;
  }
  // A copy of Source read back from what it saves.
  TkboDialogPage* Reloaded(TkboDialogPage* source) {
    TMemoryStream stream;
    source->SaveToStream(stream);
    return Read(stream.Data());
  }

  TTestReport* report = nullptr;
  TkboDialogPage* page = nullptr;
  TkboDialogForm* form = nullptr;
  TestDialogService dialogs;
};

// Keeps the keys that reach the form after its own handlers.
class TKeySpy : public QObject {
 public:
  // Notes a key press as "key:text" and returns false, so that watching does not swallow the
  // event.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress)
      Keys << QStringLiteral("%1:%2")
                  .arg(static_cast<QKeyEvent*>(e)->key())
                  .arg(static_cast<QKeyEvent*>(e)->text());
    return false;
  }
  QStringList Keys;
};

TEST_F(DialogPages, FormIsMadeWithThePageInItsOwnLook) {
  EXPECT_EQ(form->Page(), page);
  EXPECT_EQ(form->parent(), nullptr);
  EXPECT_EQ(form->windowTitle(), " ");
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_EQ(form->font().family(), "Tahoma");
  EXPECT_EQ(page->Font()->Name(), "Tahoma");
  EXPECT_EQ(page->Font()->Size(), 8);
  EXPECT_TRUE(form->KeyPreview);
  EXPECT_FALSE(form->AutoScroll);
  EXPECT_EQ(page->BorderStyle(), bsSizeable);
  EXPECT_EQ(page->Position, poScreenCenter);
  EXPECT_EQ(page->WindowState, wsNormal);
  EXPECT_EQ(page->GetDescription(), "Dialog form");
  EXPECT_TRUE(page->IsWindowOrigin());

  // The form is already there, so each setter has to pass its value on at once.
  page->SetCaption("Parameters");
  page->SetColor(clRed);
  page->Font()->SetName("DejaVu Sans");
  EXPECT_EQ(form->windowTitle(), "Parameters");
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_EQ(form->font().family(), "DejaVu Sans");
}

// A page read from a template makes no window: it keeps what the form
// takes when it is first asked for.
TEST_F(DialogPages, TheFormIsMadeOnFirstUseWithWhatThePageHolds) {
  // A form has no parent, so it counts among the top-level widgets even while hidden. The
  // fixture's own form is included, hence the comparison with an earlier count instead of zero.
  const auto forms = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += w->objectName() == QLatin1String("kboDialogForm");
    return n;
  };
  const int before = forms();
  auto* later = kbo::Create<TkboDialogPage>(report);
  later->SetIsLoading(true);
  later->SetCaption("Parameters");
  later->SetColor(clRed);
  // Halves go to the even neighbour: 10.5 becomes 10 and 7.5 becomes 8 in the form's position, and
  // the client width 250.5 becomes 250. The pair 10.5 and 7.5 would expose both truncation and
  // rounding half up.
  later->SetLeft(10.5);
  later->SetTop(7.5);
  later->SetClientWidth(250.5);
  later->SetClientHeight(120);
  later->SetWidth(400);  // the client size read before it decides
  later->SetHeight(300);
  later->SetIsLoading(false);
  later->Font()->SetName("DejaVu Sans");
  EXPECT_EQ(forms(), before);
  EXPECT_EQ(later->ClientWidth(), 250);
  EXPECT_EQ(later->ClientHeight(), 120);
  EXPECT_EQ(later->ModalResult(), mrNone);
  // Reading the client size and the modal result must be answered from the page, without making
  // the form.
  EXPECT_EQ(forms(), before);

  TkboDialogForm* made = later->Form();
  EXPECT_EQ(later->Form(), made) << "made once";
  EXPECT_EQ(made->Page(), later);
  EXPECT_EQ(made->pos(), QPoint(10, 8));
  EXPECT_EQ(made->size(), QSize(250, 120));
  EXPECT_EQ(made->windowTitle(), "Parameters");
  EXPECT_EQ(made->palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_EQ(made->font().family(), "DejaVu Sans");
  // A page never sized gives the form the size of a new window.
  const QDialog window;
  EXPECT_EQ(kbo::Create<TkboDialogPage>(report)->Form()->size(), window.size());
}

TEST_F(DialogPages, BoundsGoToTheFormRounded) {
  page->SetLeft(10.5);
  page->SetTop(7.5);
  page->SetWidth(300.4);
  page->SetHeight(200.6);
  EXPECT_EQ(form->pos(), QPoint(10, 8));
  EXPECT_EQ(form->size(), QSize(300, 201));
  // Only the form gets whole pixels. The page keeps its fractions, so 200.6 stays 200.6 although
  // the form is 201 high.
  EXPECT_EQ(page->Left(), 10.5);
  EXPECT_EQ(page->Height(), 200.6);
}

TEST_F(DialogPages, ClientSizeDecidesWhileLoading) {
  page->SetClientWidth(250.5);
  page->SetClientHeight(120);
  EXPECT_EQ(form->size(), QSize(250, 120));
  EXPECT_EQ(page->Width(), 250);
  EXPECT_EQ(page->ClientHeight(), 120);
  // While loading, Width and Height are stored in the page but do not resize a form that already
  // has a client size: the page says 400, the form stays at 250.
  page->SetIsLoading(true);
  page->SetWidth(400);
  page->SetHeight(300);
  EXPECT_EQ(form->size(), QSize(250, 120)) << "a stored client size keeps the form";
  EXPECT_EQ(page->Width(), 400);
  page->SetIsLoading(false);
  // The page already holds 400 from loading, yet the form is still 250 wide. A setter that
  // returned early on an equal value would leave it so.
  page->SetWidth(400);
  EXPECT_EQ(form->width(), 400);
}

// A page whose size was never set saves what it reloads with, and so does
// one whose file gave only its client size.
TEST_F(DialogPages, SaveAndLoadAgreeOnTheSize) {
  // The second source has already been saved and read once, so its copy shows that the size does
  // not drift over two rounds.
  for (TkboDialogPage* source : {page, Reloaded(page)}) {
    const TkboDialogPage* copy = Reloaded(source);
    EXPECT_EQ(copy->Width(), 640);
    EXPECT_EQ(copy->Height(), 480);
    EXPECT_EQ(copy->ClientHeight(), 480);
    EXPECT_EQ(copy->Form()->size(), QSize(640, 480));
  }
  auto* sized = kbo::Create<TkboDialogPage>(report);
  sized->SetIsLoading(true);
  sized->SetClientHeight(300);
  sized->SetIsLoading(false);
  const TkboDialogPage* copy = Reloaded(sized);
  EXPECT_EQ(copy->Height(), 300);
  EXPECT_EQ(copy->ClientHeight(), 300);
}

// Once read, the page's size is its form's, in whichever order the file
// gives the size and the client size; a fraction that rounds to the form's
// size stays the page's own. Saved, the page reads back the same.
TEST_F(DialogPages, ReadSizesAgreeWithTheFormAndReadBackTheSame) {
  // The form takes the rounded client height, and the page's Height survives only if it rounds to
  // the same number. So 18.9 beside 19 stays 18.9, while 300 beside 273 gives way to 273. With a
  // client height alone, 300.6 makes both 301.
  const struct {
    const char* Attributes;
    double Height;
    int ClientHeight;
  } rows[] = {
      {"Height=\"18.9\"", 18.9, 19},
      {"Height=\"18.9\" ClientHeight=\"19\"", 18.9, 19},
      {"ClientHeight=\"19\" Height=\"18.9\"", 18.9, 19},
      {"Height=\"300\" ClientHeight=\"273\"", 273, 273},
      {"ClientHeight=\"273\" Height=\"300.4\"", 273, 273},
      {"ClientHeight=\"300.6\"", 301, 301},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Attributes);
    TkboDialogPage* read =
        Read(QByteArray("<?xml version=\"1.0\"?><TkboDialogPage ") + row.Attributes + "/>");
    // The page as read and its saved copy must meet the same row, so saving may not lose the
    // fraction in 18.9.
    for (const TkboDialogPage* p : {read, Reloaded(read)}) {
      EXPECT_DOUBLE_EQ(p->Height(), row.Height);
      EXPECT_EQ(p->ClientHeight(), row.ClientHeight);
      EXPECT_EQ(p->Form()->height(), row.ClientHeight);
    }
  }
}

TEST_F(DialogPages, ShowModalAnswersTheServicesResultAndStaysOnTopAfterwards) {
  for (int answer : {int(mrOk), int(mrCancel)}) {
    page->SetBorderStyle(bsNone);
    dialogs.OnShowModal = [&](QDialog& d) {
      EXPECT_EQ(&d, form);
      // In the second round the form comes from a run that left it staying on top, so the flag has
      // to be gone again by the time the service shows it.
      EXPECT_FALSE(StaysOnTop(form));
      EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
      return answer;
    };
    EXPECT_EQ(page->ShowModal(), answer);
    EXPECT_EQ(page->ModalResult(), answer);
    EXPECT_TRUE(StaysOnTop(form));
  }
  // A result the form was closed with wins.
  dialogs.OnShowModal = [&](QDialog& d) {
    // The form now carries mrYes while the service answers mrCancel, so the two sources of the
    // result can be told apart.
    d.done(mrYes);
    return int(mrCancel);
  };
  EXPECT_EQ(page->ShowModal(), mrYes);
}

TEST_F(DialogPages, FormEventsRunTheScriptProceduresForced) {
  // Each event field gets the procedure name "Dlg" plus the event's name, by way of a pointer to
  // member. A new event needs a row here and a string in the expected list.
  for (auto [name, field] : std::initializer_list<std::pair<const char*, QString TkboDialogPage::*>>{
           {"Activate", &TkboDialogPage::OnActivate},
           {"Click", &TkboDialogPage::OnClick},
           {"CloseQuery", &TkboDialogPage::OnCloseQuery},
           {"Deactivate", &TkboDialogPage::OnDeactivate},
           {"Hide", &TkboDialogPage::OnHide},
           {"KeyDown", &TkboDialogPage::OnKeyDown},
           {"KeyPress", &TkboDialogPage::OnKeyPress},
           {"KeyUp", &TkboDialogPage::OnKeyUp},
           {"Show", &TkboDialogPage::OnShow},
           {"Resize", &TkboDialogPage::OnResize}})
    page->*field = QStringLiteral("Dlg") + QLatin1String(name);
  // The script refuses to close, turns B into C, drops the character "x".
  report->Answer = [](const QString& name, std::vector<Variant>& args) {
    // The first argument is the form. The second works as a var parameter: what the script leaves
    // in it decides whether the form closes, or which key or character goes on.
    if (name == "DlgCloseQuery") args[1] = false;
    if (name == "DlgKeyDown" && args[1].AsInteger() == 'B') args[1] = int('C');
    if (name == "DlgKeyPress" && args[1].AsString() == "x") args[1] = QString();
  };
  TKeySpy spy;
  form->installEventFilter(&spy);
  dialogs.OnShowModal = [&](QDialog& d) {
    // The bounds are set before the activation event, because activation is what copies them into
    // the page. The checks after ShowModal read 20 and 100 back from there.
    d.setGeometry(20, 30, 200, 100);
    Send(&d, QEvent(QEvent::WindowActivate));
    Send(&d, QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier));
    Send(&d, QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                         Qt::NoButton, Qt::NoModifier));
    Send(&d, QMouseEvent(QEvent::MouseMove, QPointF(6, 5), QPointF(6, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier));
    // Key_B is 66 and Shift is passed as state 1, giving DlgKeyDown(Form,66,1). The X key without
    // a modifier gives 88 and 0.
    Send(&d, QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier, "B"));
    Send(&d, QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    Send(&d, QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x"));
    Send(&d, QResizeEvent(QSize(200, 100), QSize(100, 100)));
    Send(&d, QEvent(QEvent::WindowDeactivate));
    d.done(mrOk);  // refused
    EXPECT_EQ(form->ModalResult(), mrNone);
    // Showing and hiding raise the Show and Hide events. Neither asks the close query, so the
    // script's refusal does not matter here.
    d.show();
    d.hide();
    return int(mrOk);
  };
  // The refused close left the form's own result at mrNone, so the service's mrOk is the one
  // returned.
  EXPECT_EQ(page->ShowModal(), mrOk);
  EXPECT_EQ(page->Left(), 20) << "activation copies the form's bounds";
  EXPECT_EQ(page->Height(), 100);
  // Arguments appear as they were passed in, before the script's changes: the key is still 66 and
  // the close query still True.
  const QStringList expected = {"DlgActivate(Form)",     "DlgClick(Form)",      "DlgKeyDown(Form,66,1)",
                                "DlgKeyPress(Form,B)",  // pressed as C, its text stays
                                "DlgKeyDown(Form,88,0)", "DlgKeyPress(Form,x)", "DlgKeyUp(Form,88,0)",
                                "DlgResize(Form)",       "DlgDeactivate(Form)", "DlgCloseQuery(Form,True)",
                                "DlgShow(Form)",         "DlgHide(Form)"};
  const QStringList events = Events();
  // Only presence is checked. The order of events is left open, and further events may occur
  // between them.
  for (const QString& e : expected)
    EXPECT_TRUE(events.contains(e)) << e.toStdString() << "\n" << events.join('\n').toStdString();
  EXPECT_EQ(report->Progress, QStringList({""})) << "mouse moves clear the status text";
  // Key_C is 67, so the one entry is "67:B": the key code was replaced but the text was not.
  EXPECT_EQ(spy.Keys, QStringList({QStringLiteral("%1:B").arg(int(Qt::Key_C))}))
      << "the changed key reached the form, the dropped character did not";
}

TEST_F(DialogPages, AHandlersErrorEndsTheRunAndComesOutOfShowModal) {
  page->OnCloseQuery = "DlgCloseQuery";
  report->Answer = [](const QString&, std::vector<Variant>&) {
    throw Exception(QStringLiteral("script failed"));
  };
  // Starts at a value that is no result, so it would still be -1 if the exception escaped from
  // done and cut the callback short.
  int after = -1;
  dialogs.OnShowModal = [&](QDialog& d) {
    d.done(mrOk);
    after = form->ModalResult();
    return int(mrOk);
  };
  // The error is held while the service runs and thrown only when ShowModal ends. Until then the
  // form reports mrCancel, even though done was given mrOk.
  EXPECT_EQ(MessageOf<Exception>([&] { page->ShowModal(); }), "script failed");
  EXPECT_EQ(after, mrCancel);
  // The window flag has to be set again on the error path too, not only after a normal return.
  EXPECT_TRUE(StaysOnTop(form));
  EXPECT_TRUE(dialogs.Messages.empty()) << "no error box: the caller gets the error";
}

TEST_F(DialogPages, TheFormRefusesToCloseUntilShown) {
  // A plain show does not count as a modal run, so both close and done are turned down and no
  // result is kept.
  form->show();
  form->close();
  EXPECT_TRUE(form->isVisible());
  form->done(mrOk);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->ModalResult(), mrNone);
  bool canClose = true;
  TkboDialogForm::FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  // hide does not go through the close query, so it works where close was refused.
  form->hide();
}

TEST_F(DialogPages, FreeingThePageFreesItsControlsAndForm) {
  // QPointer turns null when its widget is destroyed, so the form can be checked without touching
  // freed memory.
  QPointer<QWidget> watched(form);
  TObject::Free(page);
  EXPECT_TRUE(watched.isNull());
  EXPECT_TRUE(report->Objects().isEmpty());
}

}  // namespace
