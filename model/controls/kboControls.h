// The control classes of the platform's form library, as scripts build and
// drive them: components that own a Qt widget each, with the geometry, text,
// font and events of the original library's controls. A control lives in
// its Parent's widget; a window control (TWinControl) holds its children
// and lets them go, not frees them, when it ends.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboClasses.h"
#include "platform/ui/kboEvents.h"

class QWidget;
class TWinControl;

KBO_EXCEPTION(EInvalidOperation, Exception);

class TControl : public TComponent {
  KBO_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  void AfterConstruction() override;
  // The widget ends before the control: no event reaches a control half gone.
  void BeforeDestruction() override;

  // The widget; null only when Qt destroyed it.
  QWidget* Widget() const { return FWidget; }

  TWinControl* Parent() const { return FParent; }
  // Null takes the control out of its parent. Raises EInvalidOperation for
  // the control itself or one of its children as the parent.
  virtual void SetParent(TWinControl* value);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
  void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
  void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
  void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
  // OnCanResize may change or refuse a new size; OnResize follows a change.
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);
  virtual void Show() { SetVisible(true); }
  virtual void Hide() { SetVisible(false); }
  bool Enabled() const;
  void SetEnabled(bool value);
  // The caption, or the text of an edit.
  virtual QString Caption() const;
  virtual void SetCaption(const QString& value);
  QString Hint() const;
  void SetHint(const QString& value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  int Tag() const { return FTag; }
  void SetTag(int value) { FTag = value; }

  // What a click of the user does: OnClick here; buttons do more.
  virtual void Click();

  TNotifyEvent OnClick, OnDblClick, OnResize;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TCanResizeEvent OnCanResize;

 protected:
  // The widget of the concrete class, made once after construction.
  virtual QWidget* CreateWidget();
  // The widget children go into.
  virtual QWidget* ClientWidget() const { return FWidget; }
  void ApplyFont();
  // Lets the children go (window controls have them).
  virtual void ReleaseControls() {}

 private:
  friend class TWinControl;
  QPointer<QWidget> FWidget;
  QPointer<QObject> FRouter;  // the widget's events to this control's
  TWinControl* FParent = nullptr;
  bool FVisible = true;
  int FTag = 0;
  kbo::Owned<TFont> FFont;
};

class TWinControl : public TControl {
  KBO_CLASS(TWinControl, TControl)
 public:
  using TControl::TControl;
  ~TWinControl() override;

  int ControlCount() const { return int(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(size_t(index)); }
  // Focuses the control; raises EInvalidOperation when it can't take the
  // focus (hidden or disabled).
  virtual void SetFocus();
  QWidget* ChildWidgetParent() const { return ClientWidget(); }

  TNotifyEvent OnEnter, OnExit;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  void ReleaseControls() override;

 private:
  friend class TControl;
  std::vector<TControl*> FControls;
};

class TCustomControl : public TWinControl {
  KBO_CLASS(TCustomControl, TWinControl)
 public:
  using TWinControl::TWinControl;
};

class TGraphicControl : public TControl {
  KBO_CLASS(TGraphicControl, TControl)
 public:
  using TControl::TControl;
};

// The scroll bar settings of a scrolling control.
class TControlScrollBar : public TPersistent {
  KBO_CLASS(TControlScrollBar, TPersistent)
 public:
  TControlScrollBar() = default;
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }

 private:
  bool FVisible = true;
};

class TScrollingWinControl : public TWinControl {
  KBO_CLASS(TScrollingWinControl, TWinControl)
 public:
  using TWinControl::TWinControl;
};

class TScrollBox : public TScrollingWinControl {
  KBO_CLASS(TScrollBox, TScrollingWinControl)
 public:
  using TScrollingWinControl::TScrollingWinControl;

 protected:
  QWidget* CreateWidget() override;
  QWidget* ClientWidget() const override;
};

class TGroupBox : public TWinControl {
  KBO_CLASS(TGroupBox, TWinControl)
 public:
  using TWinControl::TWinControl;
  QString Caption() const override;
  void SetCaption(const QString& value) override;

 protected:
  QWidget* CreateWidget() override;
};

class TLabel : public TGraphicControl {
  KBO_CLASS(TLabel, TGraphicControl)
 public:
  using TGraphicControl::TGraphicControl;
  QString Caption() const override;
  void SetCaption(const QString& value) override;

 protected:
  QWidget* CreateWidget() override;
};
