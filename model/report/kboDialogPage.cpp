// The dialog page: its bounds, caption, colour and font go to its form, and
// the form's events run the report script's procedures.
#include <mutex>

#include "model/data/kboDialogComponent.h"
#include "model/report/kboDialogForm.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboHold.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"
#include "script/core/zq_iobjects.h"

KBO_CLASS_INFO(TkboDialogPage, c) {
  using P = TkboDialogPage;
  c.prop("BorderStyle", &P::BorderStyle, &P::SetBorderStyle).def(bsSizeable);
  c.prop("Caption", &P::Caption, &P::SetCaption);
  c.prop("Color", &P::Color, &P::SetColor).def(clBtnFace).type("TColor");
  c.publish("Height");
  c.prop("ClientHeight", &P::ClientHeight, &P::SetClientHeight);
  c.publish("Left");
  c.prop("Position", &P::Position, &P::Position).def(poScreenCenter);
  c.publish("Top");
  c.publish("Width");
  c.prop("ClientWidth", &P::ClientWidth, &P::SetClientWidth);
  c.prop("WindowState", &P::WindowState, &P::WindowState).def(wsNormal);
  c.prop("OnActivate", &P::OnActivate, &P::OnActivate).event("TkboNotifyEvent");
  c.prop("OnClick", &P::OnClick, &P::OnClick).event("TkboNotifyEvent");
  c.prop("OnCloseQuery", &P::OnCloseQuery, &P::OnCloseQuery).event("TkboCloseQueryEvent");
  c.prop("OnDeactivate", &P::OnDeactivate, &P::OnDeactivate).event("TkboNotifyEvent");
  c.prop("OnHide", &P::OnHide, &P::OnHide).event("TkboNotifyEvent");
  c.prop("OnKeyDown", &P::OnKeyDown, &P::OnKeyDown).event("TkboKeyEvent");
  c.prop("OnKeyPress", &P::OnKeyPress, &P::OnKeyPress).event("TkboKeyPressEvent");
  c.prop("OnKeyUp", &P::OnKeyUp, &P::OnKeyUp).event("TkboKeyEvent");
  c.prop("OnShow", &P::OnShow, &P::OnShow).event("TkboNotifyEvent");
  c.prop("OnResize", &P::OnResize, &P::OnResize).event("TkboNotifyEvent");
}

TkboDialogPage::TkboDialogPage(TComponent* owner) : TkboPage(owner) {
  // The page's size is its form's from the start, so that a page whose size
  // was never set saves the size it reloads with.
  TkboPage::SetWidth(FFormGeometry.width());
  TkboPage::SetHeight(FFormGeometry.height());
}

TkboDialogPage::~TkboDialogPage() = default;

void TkboDialogPage::AfterConstruction() {
  TkboPage::AfterConstruction();
  Font()->SetName(QStringLiteral("Tahoma"));
  Font()->SetSize(8);
}

void TkboDialogPage::BeforeDestruction() {
  std::lock_guard<std::recursive_mutex> lock(kboGlobalLock());
  // The form goes after the children, also when freeing them failed.
  const kbo::ScopeGuard freeForm([this] { FForm.reset(); });
  TkboPage::BeforeDestruction();
}

QString TkboDialogPage::GetDescription() const { return kboResources().Get(QStringLiteral("obDlgPage")); }

TkboDialogForm* TkboDialogPage::Form() const {
  if (FForm) return FForm.get();
  auto* self = const_cast<TkboDialogPage*>(this);
  FForm = kbo::MakeOwned<TkboDialogForm>(self);
  FForm->move(FFormGeometry.topLeft());
  FForm->resize(FFormGeometry.size());
  // The form's own caption stands while the page has none.
  if (!FCaption.isEmpty()) FForm->setWindowTitle(FCaption);
  FForm->SetColor(FColor);
  FForm->setFont(self->Font()->ToQFont());
  return FForm.get();
}

void TkboDialogPage::FontChanged(TObject* sender) {
  TkboPage::FontChanged(sender);
  if (FForm) FForm->setFont(Font()->ToQFont());
}

// ---- Bounds -----------------------------------------------------------

// The place is the window's with its frame, as the form moves.
QRect TkboDialogPage::FormGeometry() const {
  return FForm ? QRect(FForm->pos(), FForm->size()) : FFormGeometry;
}

void TkboDialogPage::SetFormGeometry(const QRect& value) {
  FFormGeometry = value;
  if (!FForm) return;
  FForm->move(value.topLeft());
  FForm->resize(value.size());
}

void TkboDialogPage::SetLeft(double value) {
  TkboPage::SetLeft(value);
  QRect r = FormGeometry();
  r.moveLeft(int(Round(value)));
  SetFormGeometry(r);
}

void TkboDialogPage::SetTop(double value) {
  TkboPage::SetTop(value);
  QRect r = FormGeometry();
  r.moveTop(int(Round(value)));
  SetFormGeometry(r);
}

// A template stores the size and the client size; the client size, when
// it was read already, decides the form's size.
void TkboDialogPage::SetWidth(double value) {
  TkboPage::SetWidth(value);
  if (IsLoading() && FClientWidth != 0) return;
  QRect r = FormGeometry();
  r.setWidth(int(Round(value)));
  SetFormGeometry(r);
}

void TkboDialogPage::SetHeight(double value) {
  TkboPage::SetHeight(value);
  if (IsLoading() && FClientHeight != 0) return;
  QRect r = FormGeometry();
  r.setHeight(int(Round(value)));
  SetFormGeometry(r);
}

namespace {
// The form's size is whole pixels. The page keeps a size of its own where
// it rounds to the form's, so that a fraction saves and reads back as it
// was; else it takes the form's.
double FittedSize(double page, int form) { return int(Round(page)) == form ? page : double(form); }
}  // namespace

// A template may give a size that the client size read before it overrode:
// once read, the page's size is the form's, which it saves and reads back.
void TkboDialogPage::Loaded() {
  TkboPage::Loaded();
  const QRect r = FormGeometry();
  TkboPage::SetWidth(FittedSize(Width(), r.width()));
  TkboPage::SetHeight(FittedSize(Height(), r.height()));
}

double TkboDialogPage::ClientWidth() const { return FormGeometry().width(); }

void TkboDialogPage::SetClientWidth(double value) {
  QRect r = FormGeometry();
  r.setWidth(int(Round(value)));
  SetFormGeometry(r);
  FClientWidth = value;
  TkboPage::SetWidth(FittedSize(Width(), FormGeometry().width()));
}

double TkboDialogPage::ClientHeight() const { return FormGeometry().height(); }

void TkboDialogPage::SetClientHeight(double value) {
  QRect r = FormGeometry();
  r.setHeight(int(Round(value)));
  SetFormGeometry(r);
  FClientHeight = value;
  TkboPage::SetHeight(FittedSize(Height(), FormGeometry().height()));
}

void TkboDialogPage::SetCaption(const QString& value) {
  FCaption = value;
  if (FForm) FForm->setWindowTitle(value);
}

void TkboDialogPage::SetColor(TColor value) {
  FColor = value;
  if (FForm) FForm->SetColor(value);
}

int TkboDialogPage::ModalResult() const { return FForm ? FForm->ModalResult() : int(mrNone); }

void TkboDialogPage::SetModalResult(int value) { Form()->SetModalResult(value); }

// ---- Showing ----------------------------------------------------------

int TkboDialogPage::ShowModal() {
  // A run without a user answers at once, as cancelled, before any window
  // is made (a host may have no widgets).
  if (const TkboReport* report = Report(); report && report->EngineOptions()->Unattended()) return mrCancel;
  // The modal run goes on with the page and its form whatever their
  // events free.
  const kbo::Hold<TkboDialogPage> self(this);
  const kbo::Hold<TkboDialogForm> form(Form());
  if (form->isVisible()) form->hide();
  form->Place(Position, WindowState);
  ConnectFormEvents();
  form->SetBorderStyle(FBorderStyle);
  form->SetFormStyle(fsNormal);
  const kbo::ScopeGuard stayOnTop([form] { form->SetFormStyle(fsStayOnTop); });
  return form->RunModal();
}

// The script gets the form, the sender of the events, not the page. Both
// are held while it runs: Qt and the modal run go on with them.
void TkboDialogPage::RunNotify(const QString& procName) {
  const kbo::Hold<TkboDialogPage> self(this);
  const kbo::Hold<TkboDialogForm> form(Form());
  TkboReport* report = Report();
  if (report && !procName.isEmpty()) report->DoNotifyEvent(Form(), procName, true);
}

bool TkboDialogPage::RunParams(const QString& procName, std::vector<Variant>& args) {
  const kbo::Hold<TkboDialogPage> self(this);
  const kbo::Hold<TkboDialogForm> form(Form());
  TkboReport* report = Report();
  if (!report || procName.isEmpty()) return false;
  report->DoParamEvent(procName, args, true);
  return args.size() > 1;
}

void TkboDialogPage::ConnectFormEvents() {
  TkboDialogForm& form = *Form();
  form.OnActivate = [this] {
    const QRect r = FForm->geometry();
    TkboPage::SetBounds(r.x(), r.y(), r.width(), r.height());
    if (!Report()) return;
    RunNotify(OnActivate);
    for (TkboComponent* c : AllObjects())
      if (auto* control = kbo::As<TkboDialogControl>(c)) control->FormActivated(this);
  };
  form.OnClick = [this] { RunNotify(OnClick); };
  form.OnDeactivate = [this] { RunNotify(OnDeactivate); };
  form.OnHide = [this] { RunNotify(OnHide); };
  form.OnResize = [this] { RunNotify(OnResize); };
  form.OnShow = [this] {
    if (QWidget* active = FForm->focusWidget()) active->setFocus();
    RunNotify(OnShow);
  };
  form.OnMouseMove = [this] {
    if (TkboReport* report = Report()) report->InternalOnProgress(QString(), true);
  };
  form.OnCloseQuery = [this](bool& canClose) {
    std::vector<Variant> args{zqObjectToVariant(FForm.get()), canClose};
    if (RunParams(OnCloseQuery, args)) canClose = args[1].AsBoolean();
  };
  form.OnKeys.KeyDown = [this](int& key, TShiftState shift) {
    std::vector<Variant> args{zqObjectToVariant(FForm.get()), key, kboShiftToByte(shift)};
    if (RunParams(OnKeyDown, args)) key = args[1].AsInteger();
  };
  form.OnKeys.KeyPress = [this](QString& key) {
    std::vector<Variant> args{zqObjectToVariant(FForm.get()), key};
    if (RunParams(OnKeyPress, args)) key = kboFirstChar(args[1].AsString());
  };
  form.OnKeys.KeyUp = [this](int& key, TShiftState shift) {
    std::vector<Variant> args{zqObjectToVariant(FForm.get()), key, kboShiftToByte(shift)};
    if (RunParams(OnKeyUp, args)) key = args[1].AsInteger();
  };
}
