/*
 * Keeps a tree of controls in step with a tree of Qt widgets. A control makes its widget in
 * AfterConstruction, and from then on geometry, hint and enabled state live in that widget, with
 * no second copy here. SetParent updates the parent's child list and the Qt parent together. At
 * the end BeforeDestruction unlinks children and parent and retires the widget, then the
 * destructor hands it over for deletion.
 */
#include "model/controls/kboControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include "model/controls/kboControlEvents.h"
#include "model/util/kboWidgetRelease.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TControl, c) {
  c.prop("Caption", &TControl::Caption, &TControl::SetCaption).stored(false);
  c.prop("Enabled", &TControl::Enabled, &TControl::SetEnabled).def(true);
  c.prop("Font", &TControl::Font, &TControl::SetFont);
  c.prop("Height", &TControl::Height, &TControl::SetHeight);
  c.prop("Hint", &TControl::Hint, &TControl::SetHint);
  c.prop("Left", &TControl::Left, &TControl::SetLeft);
  c.prop("Tag", &TControl::Tag, &TControl::SetTag).def(0);
  c.prop("Top", &TControl::Top, &TControl::SetTop);
  c.prop("Visible", &TControl::Visible, &TControl::SetVisible).def(true);
  c.prop("Width", &TControl::Width, &TControl::SetWidth);
  c.event("OnCanResize", &TControl::OnCanResize);
  c.event("OnClick", &TControl::OnClick);
  c.event("OnDblClick", &TControl::OnDblClick);
  c.event("OnMouseDown", &TControl::OnMouseDown);
  c.event("OnMouseMove", &TControl::OnMouseMove);
  c.event("OnMouseUp", &TControl::OnMouseUp);
  c.event("OnResize", &TControl::OnResize);
}

// The event router installs key handlers for controls of this class only, so a graphic control
// such as TLabel gets none.
KBO_CLASS_INFO(TWinControl, c) {
  c.event("OnEnter", &TWinControl::OnEnter);
  c.event("OnExit", &TWinControl::OnExit);
  c.event("OnKeyDown", &TWinControl::OnKeyDown);
  c.event("OnKeyPress", &TWinControl::OnKeyPress);
  c.event("OnKeyUp", &TWinControl::OnKeyUp);
}

KBO_CLASS_INFO(TCustomControl, c) {}
KBO_CLASS_INFO(TGraphicControl, c) {}
KBO_CLASS_INFO(TControlScrollBar, c) {
  c.prop("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).def(true);
}
KBO_CLASS_INFO(TScrollingWinControl, c) {}
KBO_CLASS_INFO(TScrollBox, c) {}
KBO_CLASS_INFO(TGroupBox, c) {}
KBO_CLASS_INFO(TLabel, c) {}

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(kbo::MakeOwned<TFont>()) {}

void TControl::AfterConstruction() {
  TComponent::AfterConstruction();
  // CreateWidget is virtual and would not reach the derived class from the constructor. Until this
  // line runs, geometry reads as 0 and the widget's setters do nothing.
  FWidget = CreateWidget();
  // A plain QWidget has an invalid size hint of -1 by -1, which becomes 1 by 1 here.
  FWidget->resize(FWidget->sizeHint().expandedTo(QSize(1, 1)));
  // The router is the widget's child, so it ends with the widget.
  FRouter = kboRouteControlEvents(this, FWidget);
  FFont->OnChange = [this](TObject*) { ApplyFont(); };
}

TControl::~TControl() { kbo::DeleteWhenQtIsDone(FWidget.data()); }

void TControl::BeforeDestruction() {
  // Qt deletes child widgets along with their parent, so the children's widgets must move out
  // before this one goes.
  ReleaseControls();
  if (FParent) SetParent(nullptr);
  // Qt may be inside the widget (the event that freed the control): it
  // goes with the control's memory, and calls the control no more.
  kbo::RetireWidget(FWidget, FRouter);
  TComponent::BeforeDestruction();
}

QWidget* TControl::CreateWidget() { return new QWidget; }

void TControl::SetParent(TWinControl* value) {
  if (value == FParent) return;
  // Walks up from the new parent to refuse a cycle. It runs before anything changes, so a throw
  // leaves the old parent in place.
  for (const TControl* p = value; p; p = p->FParent)
    if (p == this)
      throw EInvalidOperation(value == this ? QStringLiteral("A control cannot be its own parent")
                                            : QStringLiteral("A control cannot be the parent of its parent"));
  if (FParent) std::erase(FParent->FControls, this);
  FParent = value;
  if (FParent) FParent->FControls.push_back(this);
  if (!FWidget) return;
  // Qt moves a reparented widget to 0,0 and hides it, so the geometry is saved here and set again
  // below, followed by the visibility.
  const QRect geometry = FWidget->geometry();
  FWidget->setParent(FParent ? FParent->ClientWidget() : nullptr);
  FWidget->setGeometry(geometry);
  // A control out of any parent has no window of its own to show in.
  FWidget->setVisible(FVisible && FParent);
}

int TControl::Left() const { return FWidget ? FWidget->x() : 0; }
int TControl::Top() const { return FWidget ? FWidget->y() : 0; }
int TControl::Width() const { return FWidget ? FWidget->width() : 0; }
int TControl::Height() const { return FWidget ? FWidget->height() : 0; }

void TControl::SetBounds(int left, int top, int width, int height) {
  if (!FWidget) return;
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Only a size change asks OnCanResize, so SetLeft and SetTop never do. With a width of 100,
  // SetWidth(-5) asks about 0; a refusal restores 100 and still applies the position.
  if (width != Width() || height != Height()) {
    bool resize = true;
    if (OnCanResize) OnCanResize(this, width, height, resize);
    if (!resize) {
      width = Width();
      height = Height();
    }
  }
  // Qt's widgets stop at this size; larger asks are held to it.
  constexpr int MaxSize = 16777215;
  FWidget->setGeometry(left, top, std::min(width, MaxSize), std::min(height, MaxSize));
}

// Without a parent the wish is only remembered, and SetParent applies it later.
void TControl::SetVisible(bool value) {
  FVisible = value;
  if (FWidget && FParent) FWidget->setVisible(value);
}

// Qt also reports a widget as disabled while its parent is, so this can be false after
// SetEnabled(true).
bool TControl::Enabled() const { return FWidget && FWidget->isEnabled(); }
void TControl::SetEnabled(bool value) {
  if (FWidget) FWidget->setEnabled(value);
}
QString TControl::Caption() const { return FWidget ? FWidget->windowTitle() : QString(); }
void TControl::SetCaption(const QString& value) {
  if (FWidget) FWidget->setWindowTitle(value);
}
QString TControl::Hint() const { return FWidget ? FWidget->toolTip() : QString(); }
void TControl::SetHint(const QString& value) {
  if (FWidget) FWidget->setToolTip(value);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::ApplyFont() {
  if (!FWidget) return;
  FWidget->setFont(FFont->ToQFont());
  // With clDefault the widget's palette is left untouched.
  if (FFont->Color() != clDefault) {
    QPalette palette = FWidget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(role, ToQColor(FFont->Color()));
    FWidget->setPalette(palette);
  }
}

// Clears the FParent of children still listed, which would otherwise point to a freed control.
// After BeforeDestruction the list is normally empty.
TWinControl::~TWinControl() { ReleaseControls(); }

void TWinControl::ReleaseControls() {
  // The children are let go, not freed: their owners free them.
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
}

// Qt's isVisible is also false when an ancestor is hidden, so that raises too.
void TWinControl::SetFocus() {
  QWidget* w = Widget();
  if (!w || !w->isVisible() || !w->isEnabled())
    throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
  w->setFocus(Qt::OtherFocusReason);
}

QWidget* TScrollBox::CreateWidget() {
  auto* area = new QScrollArea;
  // The scroll area owns this inner widget; ClientWidget returns it, so children are placed inside
  // the scrolled surface.
  area->setWidget(new QWidget);
  return area;
}

QWidget* TScrollBox::ClientWidget() const {
  // The cast relies on CreateWidget above having made a QScrollArea; a subclass with another
  // widget must override both.
  auto* area = static_cast<QScrollArea*>(Widget());
  return area ? area->widget() : nullptr;
}

QWidget* TGroupBox::CreateWidget() { return new QGroupBox; }
QString TGroupBox::Caption() const {
  return Widget() ? static_cast<QGroupBox*>(Widget())->title() : QString();
}
void TGroupBox::SetCaption(const QString& value) {
  if (Widget()) static_cast<QGroupBox*>(Widget())->setTitle(value);
}

QWidget* TLabel::CreateWidget() { return new QLabel; }
QString TLabel::Caption() const { return Widget() ? static_cast<QLabel*>(Widget())->text() : QString(); }
void TLabel::SetCaption(const QString& value) {
  if (Widget()) static_cast<QLabel*>(Widget())->setText(value);
}
