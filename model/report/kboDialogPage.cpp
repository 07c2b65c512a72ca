// The dialog page: its bounds, caption, colour and font go to its form, and
// the form's events run the report script's procedures.
#include <mutex>

#include "model/data/kboDialogComponent.h"
#include "model/report/kboDialogForm.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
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

TkboDialogPage::TkboDialogPage(TComponent* owner) : TkboPage(owner) {}

TkboDialogPage::~TkboDialogPage() = default;

void TkboDialogPage::AfterConstruction() {
  // The form first: the font set below goes to it.
  FForm = kbo::MakeOwned<TkboDialogForm>(this);
  TkboPage::AfterConstruction();
  Font()->SetName(QStringLiteral("Tahoma"));
  Font()->SetSize(8);
  FForm->SetColor(FColor);
}

void TkboDialogPage::BeforeDestruction() {
  std::lock_guard<std::recursive_mutex> lock(kboGlobalLock());
  // The form goes after the children, also when freeing them failed.
  const kbo::ScopeGuard freeForm([this] { FForm.reset(); });
  TkboPage::BeforeDestruction();
}

QString TkboDialogPage::GetDescription() const { return kboResources().Get(QStringLiteral("obDlgPage")); }

void TkboDialogPage::FontChanged(TObject* sender) {
  TkboPage::FontChanged(sender);
  if (FForm) FForm->setFont(Font()->ToQFont());
}

// ---- Bounds -----------------------------------------------------------

void TkboDialogPage::SetLeft(double value) {
  TkboPage::SetLeft(value);
  FForm->move(int(Round(value)), FForm->y());
}

void TkboDialogPage::SetTop(double value) {
  TkboPage::SetTop(value);
  FForm->move(FForm->x(), int(Round(value)));
}

// A template stores the size and the client size; the client size, when
// it was read already, decides the form's size.
void TkboDialogPage::SetWidth(double value) {
  TkboPage::SetWidth(value);
  if (!(IsLoading() && FClientWidth != 0)) FForm->resize(int(Round(value)), FForm->height());
}

void TkboDialogPage::SetHeight(double value) {
  TkboPage::SetHeight(value);
  if (!(IsLoading() && FClientHeight != 0)) FForm->resize(FForm->width(), int(Round(value)));
}

double TkboDialogPage::ClientWidth() const { return FForm->width(); }

void TkboDialogPage::SetClientWidth(double value) {
  FForm->resize(int(Round(value)), FForm->height());
  FClientWidth = value;
  TkboPage::SetWidth(FForm->width());
}

double TkboDialogPage::ClientHeight() const { return FForm->height(); }

void TkboDialogPage::SetClientHeight(double value) {
  FForm->resize(FForm->width(), int(Round(value)));
  FClientHeight = value;
  TkboPage::SetHeight(FForm->height());
}

void TkboDialogPage::SetCaption(const QString& value) {
  FCaption = value;
  FForm->setWindowTitle(value);
}

void TkboDialogPage::SetColor(TColor value) {
  FColor = value;
  FForm->SetColor(value);
}

int TkboDialogPage::ModalResult() const { return FForm->ModalResult(); }

void TkboDialogPage::SetModalResult(int value) { FForm->SetModalResult(value); }

// ---- Showing ----------------------------------------------------------

int TkboDialogPage::ShowModal() {
  if (FForm->isVisible()) FForm->hide();
  FForm->Place(Position, WindowState);
  ConnectFormEvents();
  FForm->SetBorderStyle(FBorderStyle);
  FForm->SetFormStyle(fsNormal);
  const kbo::ScopeGuard stayOnTop([this] { FForm->SetFormStyle(fsStayOnTop); });
  return FForm->RunModal();
}

// The script gets the form, the sender of the events, not the page.
void TkboDialogPage::RunNotify(const QString& procName) {
  TkboReport* report = Report();
  if (report && !procName.isEmpty()) report->DoNotifyEvent(FForm.get(), procName, true);
}

bool TkboDialogPage::RunParams(const QString& procName, std::vector<Variant>& args) {
  TkboReport* report = Report();
  if (!report || procName.isEmpty()) return false;
  report->DoParamEvent(procName, args, true);
  return args.size() > 1;
}

void TkboDialogPage::ConnectFormEvents() {
  TkboDialogForm& form = *FForm;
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
