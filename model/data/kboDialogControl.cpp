// The dialog control's forwarding of its properties to its widget and the
// widget's place in the window tree.
#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>

#include "model/data/kboDialogComponent.h"
#include "model/data/kboDialogControlEvents.h"
#include "model/data/kboParentForm.h"
#include "model/report/kboDialogForm.h"
#include "model/report/kboPage.h"
#include "model/util/kboWidgetRelease.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboRasterDecode.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

KBO_CLASS_INFO(TkboDialogControl, c) {
  using C = TkboDialogControl;
  c.publish("Left");
  c.publish("Top");
  c.publish("Width");
  c.publish("Height");
  c.publish("Font");
  c.publish("GroupIndex");
  c.publish("ParentFont");
  c.prop("Enabled", &C::Enabled, &C::SetEnabled).def(true);
  c.prop("Hint", &C::Hint, &C::SetHint);
  c.prop("ShowHint", &C::ShowHint, &C::SetShowHint).def(false);
  c.publish("Visible");
  // For descendants to publish.
  c.decl("Caption", &C::Caption, &C::SetCaption);
  c.decl("Color", &C::Color, &C::SetColor).type("TColor");
  c.decl("TabStop", &C::TabStop, &C::SetTabStop).def(true);
  c.decl("OnClick", &C::OnClick, &C::OnClick).event("TkboNotifyEvent");
  c.decl("OnDblClick", &C::OnDblClick, &C::OnDblClick).event("TkboNotifyEvent");
  c.decl("OnEnter", &C::OnEnter, &C::OnEnter).event("TkboNotifyEvent");
  c.decl("OnExit", &C::OnExit, &C::OnExit).event("TkboNotifyEvent");
  c.decl("OnKeyDown", &C::OnKeyDown, &C::OnKeyDown).event("TkboKeyEvent");
  c.decl("OnKeyPress", &C::OnKeyPress, &C::OnKeyPress).event("TkboKeyPressEvent");
  c.decl("OnKeyUp", &C::OnKeyUp, &C::OnKeyUp).event("TkboKeyEvent");
  c.decl("OnMouseDown", &C::OnMouseDown, &C::OnMouseDown).event("TkboMouseEvent");
  c.decl("OnMouseMove", &C::OnMouseMove, &C::OnMouseMove).event("TkboMouseMoveEvent");
  c.decl("OnMouseUp", &C::OnMouseUp, &C::OnMouseUp).event("TkboMouseEvent");
}

namespace {

// The widget's own text property: "text" for labels, buttons and editors,
// "title" for group boxes, else the window title.
const char* TextProperty(const QWidget* w) {
  const QMetaObject* meta = w->metaObject();
  if (meta->indexOfProperty("text") >= 0) return "text";
  if (meta->indexOfProperty("title") >= 0) return "title";
  return "windowTitle";
}

// Whether the widget takes focus: only such widgets stand for controls with
// a window of their own.
bool Windowed(const QWidget* w) { return w->focusPolicy() != Qt::NoFocus; }

}  // namespace

TkboDialogControl::TkboDialogControl(TComponent* owner) : TkboReportComponent(owner) {}

TkboDialogControl::~TkboDialogControl() { DeleteControl(); }

void TkboDialogControl::AfterConstruction() {
  TkboReportComponent::AfterConstruction();
  QString base = ClassName();
  qsizetype p = base.indexOf(QLatin1String("Tkbo"));
  if (p >= 0) base.remove(p, 4);
  p = base.indexOf(QLatin1String("Control"));
  if (p >= 0) base.remove(p, 7);
  SetBaseName(base);
}

void TkboDialogControl::BeforeDestruction() {
  // Child controls let go of their widgets with the inherited part; only
  // then does this widget leave, which would otherwise take theirs along.
  // Qt may be inside it (the event that freed the control): it goes with
  // the control's memory, and calls the control no more.
  FFreeing = true;
  TkboReportComponent::BeforeDestruction();
  kbo::RetireWidget(FControl, FEvents.get());
}

void TkboDialogControl::DeleteControl() {
  kbo::DeleteWhenQtIsDone(FEvents.release());
  kbo::DeleteWhenQtIsDone(FControl.data());
}

void TkboDialogControl::InitControl(QWidget* control) {
  DeleteControl();
  FControl = control;
  if (!control) return;
  FNameSetsCaption = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control) ||
                     qobject_cast<QGroupBox*>(control);
  FEvents = std::make_unique<TEventRouter>(this, Windowed(control));
  SetParent(Parent());
}

void TkboDialogControl::SetLeft(double value) {
  TkboReportComponent::SetLeft(value);
  if (FControl) FControl->move(int(Round(Left())), FControl->y());
}

void TkboDialogControl::SetTop(double value) {
  TkboReportComponent::SetTop(value);
  if (FControl) FControl->move(FControl->x(), int(Round(Top())));
}

void TkboDialogControl::SetWidth(double value) {
  TkboReportComponent::SetWidth(value);
  if (FControl) FControl->resize(int(Round(Width())), FControl->height());
}

void TkboDialogControl::SetHeight(double value) {
  TkboReportComponent::SetHeight(value);
  if (FControl) FControl->resize(FControl->width(), int(Round(Height())));
}

void TkboDialogControl::SetVisible(bool value) {
  TkboReportComponent::SetVisible(value);
  ShowIfParented();
}

// A widget without a parent would become a window of its own when shown.
void TkboDialogControl::ShowIfParented() {
  if (FControl && (!Visible() || FControl->parentWidget())) FControl->setVisible(Visible());
}

void TkboDialogControl::FontChanged(TObject* sender) {
  TkboReportComponent::FontChanged(sender);
  ApplyFont();
}

void TkboDialogControl::SetParentFont(bool value) {
  TkboReportComponent::SetParentFont(value);
  ApplyFont();
}

// With the parent's font the widget takes its window parent's (an empty
// font resolves every attribute there); otherwise it gets the object's.
void TkboDialogControl::ApplyFont() {
  if (!FControl) return;
  FControl->setFont(ParentFont() ? QFont() : Font()->ToQFont());
  ApplyPalette();
}

// Built anew each time so that what is not set here comes from the parent.
void TkboDialogControl::ApplyPalette() {
  QPalette palette;
  const bool ownColor = FColor != clDefault && FColor != clNone;
  if (ownColor)
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
      palette.setColor(role, ToQColor(FColor));
  if (!ParentFont() && Font()->Color() != clDefault)
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(role, ToQColor(Font()->Color()));
  FControl->setPalette(palette);
  FControl->setAutoFillBackground(ownColor);
}

void TkboDialogControl::SetParent(TkboComponent* value) {
  TkboReportComponent::SetParent(value);
  if (!FControl || FFreeing) return;
  QWidget* window = nullptr;
  if (auto* control = kbo::As<TkboDialogControl>(value))
    window = control->Control();
  else if (auto* page = kbo::As<TkboDialogPage>(value))
    window = page->Form();
  // A page without its form yet, or a parent control without a widget, is
  // no place to show in: the hidden form keeps the widget meanwhile.
  if (!window) window = kboParentForm();
  if (FControl->parentWidget() != window) {
    FControl->setParent(window);
    ShowIfParented();  // a new parent hides the widget
  }
}

void TkboDialogControl::SetName(const QString& newName) {
  const bool showsName = FControl && FNameSetsCaption && Caption() == Name() && !IsLoading();
  TkboReportComponent::SetName(newName);
  if (showsName) SetCaption(newName);
}

QString TkboDialogControl::Caption() const {
  return FControl ? FControl->property(TextProperty(FControl)).toString() : QString();
}

void TkboDialogControl::SetCaption(const QString& value) {
  if (FControl) FControl->setProperty(TextProperty(FControl), value);
}

void TkboDialogControl::SetColor(TColor value) {
  FColor = value;
  if (FControl) ApplyPalette();
}

bool TkboDialogControl::Enabled() const {
  return !FControl || !FControl->testAttribute(Qt::WA_ForceDisabled);
}

void TkboDialogControl::SetEnabled(bool value) {
  if (FControl) FControl->setEnabled(value);
}

QString TkboDialogControl::Hint() const { return FControl ? FControl->toolTip() : QString(); }

void TkboDialogControl::SetHint(const QString& value) {
  if (FControl) FControl->setToolTip(value);
}

bool TkboDialogControl::TabStop() const {
  return !FControl || !Windowed(FControl) || (FControl->focusPolicy() & Qt::TabFocus);
}

void TkboDialogControl::SetTabStop(bool value) {
  if (!FControl || !Windowed(FControl)) return;
  const int policy = FControl->focusPolicy();
  FControl->setFocusPolicy(Qt::FocusPolicy(value ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
}

void TkboDialogControl::SetFocus() {
  if (FControl) FControl->setFocus();
}

void TkboDialogControl::Draw(TCanvas* canvas, double, double, double, double) {
  const int w = int(Round(Width())), h = int(Round(Height()));
  if (w <= 0 || h <= 0) return;
  // The control's size comes from the form: its picture is paid for.
  const auto charge = kbo::ChargeMadePixels(w, h);
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(ToQColor(clBtnFace));
  {
    const auto lock = kbo::LockScope(*canvas);
    if (FControl) FControl->render(&image);
  }
  TBitmap bitmap;
  bitmap.SetImage(image);
  canvas->Draw(int(Round(AbsLeft())), int(Round(AbsTop())), &bitmap);
}
