#include "model/controls/kboForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPainter>
#include <QTimer>

#include "model/kernel/kboRunHold.h"
#include "model/scriptreport/kboClassMembers.h"
#include "model/util/kboErrorGuard.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboHold.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboWeak.h"
#include "platform/ui/kboDialogs.h"

KBO_CLASS_INFO(TCustomForm, c) {
  c.event("OnActivate", &TCustomForm::OnActivate);
  c.event("OnClose", &TCustomForm::OnClose);
  c.event("OnCloseQuery", &TCustomForm::OnCloseQuery);
  c.event("OnCreate", &TCustomForm::OnCreate);
  c.event("OnDeactivate", &TCustomForm::OnDeactivate);
  c.event("OnDestroy", &TCustomForm::OnDestroy);
  c.event("OnHide", &TCustomForm::OnHide);
  c.event("OnPaint", &TCustomForm::OnPaint);
  c.event("OnShow", &TCustomForm::OnShow);
}
KBO_CLASS_INFO(TForm, c) {}
KBO_CLASS_INFO(TDataModule, c) {}
KBO_CLASS_INFO(TApplication, c) {}

// The window of a form: its close, show, hide, activation and painting
// reach the form's events. The form is weakly referenced: once a script
// frees it, the window (which goes with the form's memory) calls it no
// more; while an event runs, the form is held, so that a handler that
// frees it returns into a form that is still there.
class TkboFormWindow : public QDialog {
 public:
  explicit TkboFormWindow(TCustomForm* form) : FForm(form) {}

  void done(int result) override {
    // Ending the modal run asks the form first, as closing it does.
    const kbo::Hold<TCustomForm> form = FForm.get();
    if (!form || form->FClosing || form->CloseQuery()) QDialog::done(result);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    kboGuarded([&] {
      if (const kbo::Hold<TCustomForm> form = FForm.get(); form && !form->CloseQuery()) event->ignore();
    });
  }
  // Escape asks the form to close like any other way.
  void reject() override { done(mrCancel); }

  bool event(QEvent* event) override {
    const kbo::Hold<TCustomForm> form = FForm.get();
    const TNotifyEvent* handler = nullptr;
    switch (form ? event->type() : QEvent::None) {
      case QEvent::Show:
        handler = &form->OnShow;
        break;
      case QEvent::Hide:
        handler = &form->OnHide;
        break;
      case QEvent::WindowActivate:
        handler = &form->OnActivate;
        break;
      case QEvent::WindowDeactivate:
        handler = &form->OnDeactivate;
        break;
      default:
        break;
    }
    if (handler && *handler) kboGuarded([&] { (*handler)(form.get()); });
    return QDialog::event(event);
  }

  void paintEvent(QPaintEvent* event) override {
    QDialog::paintEvent(event);
    const kbo::Hold<TCustomForm> form = FForm.get();
    if (!form || !form->OnPaint) return;
    QPainter painter(this);
    TCanvas* canvas = form->Canvas();
    canvas->SetPainter(&painter);
    const auto detach = kbo::ScopeGuard([canvas] { canvas->SetPainter(nullptr); });
    kboGuarded([&] { form->OnPaint(form.get()); });
  }

 private:
  kbo::Weak<TCustomForm> FForm;
};

TCustomForm::TCustomForm(TComponent* owner)
    : TScrollingWinControl(owner), FCanvas(kbo::MakeOwned<TCanvas>()) {
  SetVisible(false);
}

TCustomForm::~TCustomForm() = default;

void TCustomForm::AfterConstruction() {
  TScrollingWinControl::AfterConstruction();
  if (OnCreate) OnCreate(this);
}

void TCustomForm::BeforeDestruction() {
  if (OnDestroy) OnDestroy(this);
  TScrollingWinControl::BeforeDestruction();
}

QWidget* TCustomForm::CreateWidget() { return new TkboFormWindow(this); }
TkboFormWindow* TCustomForm::Window() const { return static_cast<TkboFormWindow*>(Widget()); }

QString TCustomForm::Caption() const { return TControl::Caption(); }
void TCustomForm::SetCaption(const QString& value) { TControl::SetCaption(value); }

void TCustomForm::SetVisible(bool value) {
  TScrollingWinControl::SetVisible(value);
  // A form is a window of its own, with or without a parent.
  if (Window() && !Parent() && !FModal) Window()->setVisible(value);
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return false;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  switch (action) {
    case caNone:
      return false;
    case caMinimize:
      if (Window()) Window()->showMinimized();
      return false;
    case caFree:
      // A modal form ends once its modal run is over.
      if (FModal)
        FReleasePending = true;
      else
        Release();
      return true;
    default:
      return true;
  }
}

namespace {

// Whether a script's free of Form would be refused now: a run holds what it
// would take along.
bool RunRefusesFree(const TCustomForm& form) {
  try {
    kboclassrtti::CheckFreeable(form, "freed");
    return false;
  } catch (const Exception&) {
    return true;
  }
}

// Frees the form, or once the runs let go, when one would refuse a script's
// free of it: this free has no script to be told.
void FreeWhenNoRunRefuses(const kbo::Weak<TCustomForm>& form) {
  TCustomForm* live = form.get();
  if (!live) return;
  if (RunRefusesFree(*live))
    TkboRunHold::AfterRuns([form] { FreeWhenNoRunRefuses(form); });
  else
    TObject::Free(live);
}

}  // namespace

void TCustomForm::Release() {
  // The form ends once the event that closed it is over, unless it was
  // freed meanwhile.
  QTimer::singleShot(0, qApp, [form = kbo::Weak<TCustomForm>(this)] { FreeWhenNoRunRefuses(form); });
}

void TCustomForm::Close() {
  if (!Window()) return;
  if (FModal) {
    SetModalResult(mrCancel);
  } else if (CloseQuery()) {
    Window()->hide();
    TControl::SetVisible(false);
  }
}

int TCustomForm::ShowModal() {
  if (FModal) throw EInvalidOperation(QStringLiteral("The form is already shown modally"));
  FModalResult = mrNone;
  FModal = true;
  const auto done = kbo::ScopeGuard([this] {
    FModal = false;
    if (FReleasePending) Release();
  });
  const int result = Dialogs().ShowModal(*Window());
  // A button or the script set the result; otherwise the service's answer.
  return FModalResult != mrNone ? FModalResult : FModalResult = result;
}

void TCustomForm::SetModalResult(int value) {
  FModalResult = value;
  if (!FModal || value == mrNone || !Window()) return;
  FClosing = true;
  const auto reset = kbo::ScopeGuard([this] { FClosing = false; });
  if (CloseQuery())
    Window()->QDialog::done(value);
  else
    FModalResult = mrNone;
}

// ---- TApplication ----

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Minimize() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->showMinimized();
}

void TApplication::Restore() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isMinimized()) w->showNormal();
}

QString TApplication::ExeName() const { return QCoreApplication::applicationFilePath(); }

namespace {
kbo::Owned<TApplication>& ApplicationObject() {
  static kbo::Owned<TApplication> application;
  return application;
}
}  // namespace

TApplication* Application() { return ApplicationObject().get(); }

namespace kbo {
void InitApplicationObject() { ApplicationObject() = MakeOwned<TApplication>(nullptr); }
void DoneApplicationObject() { ApplicationObject().reset(); }
}  // namespace kbo
