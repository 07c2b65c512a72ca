// Objects of dialog pages and of the data page: non-visual components, shown
// by the designer as icons, and controls that wrap a live widget.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "model/kernel/kboComponent.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/ui/kboShiftState.h"
#include "platform/values/kboVariant.h"

class TkboDialogPage;

// A non-visual object (datasets and database connections descend from it);
// it never reaches prepared pages. Its design position is stored as the
// extra values "pLeft" and "pTop", as it publishes no bounds.
class TkboDialogComponent : public TkboReportComponent {
  KBO_CLASS(TkboDialogComponent, TkboReportComponent)
 public:
  explicit TkboDialogComponent(TComponent* owner);
  void AfterConstruction() override;
  void DefineProperties(TFiler& filer) override;
  // The designer's icon: a raised 28 x 28 square with the class's image and
  // the name centred below; scale and offset are not used.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
};

// A control of a dialog page: it wraps a widget that a concrete class makes
// and hands to InitControl, forwards its bounds, font, visibility, colour and
// state to it, keeps it parented in the right window, and runs the report
// script's procedures named by its events.
class TkboDialogControl : public TkboReportComponent {
  KBO_CLASS(TkboDialogControl, TkboReportComponent)
 public:
  explicit TkboDialogControl(TComponent* owner);
  ~TkboDialogControl() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  // The designer's picture of the control: the widget rendered at its place.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;

  QWidget* Control() const { return FControl; }

  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetWidth(double value) override;
  void SetHeight(double value) override;
  void SetVisible(bool value) override;
  void SetParentFont(bool value) override;
  // The widget's window parent follows: a parent control's widget, a dialog
  // page's form, or else the hidden parent form.
  void SetParent(TkboComponent* value) override;
  // A control that shows its name as its text shows the new name.
  void SetName(const QString& newName) override;

  // Forwarded to the widget; without one they read as defaults.
  QString Caption() const;
  void SetCaption(const QString& value);
  TColor Color() const { return FColor; }
  virtual void SetColor(TColor value);
  bool Enabled() const;
  void SetEnabled(bool value);
  QString Hint() const;
  void SetHint(const QString& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  // Only a widget that takes focus has a tab stop; any other reads true.
  bool TabStop() const;
  void SetTabStop(bool value);
  void SetFocus();
  // Called when the form of the dialog page that holds the control is
  // activated; for controls that set themselves up from their window.
  virtual void FormActivated(TkboDialogPage* page) {}

  // Names of the report script's procedures run for the widget's events.
  QString OnClick, OnDblClick, OnEnter, OnExit, OnKeyDown, OnKeyPress, OnKeyUp, OnMouseDown, OnMouseMove,
      OnMouseUp;

 protected:
  // Takes the widget (owned from now on) and routes its events here. A
  // widget that never takes focus (a label) stands for a control without a
  // window of its own: it gets no focus or key events.
  void InitControl(QWidget* control);
  void FontChanged(TObject* sender) override;
  // Whether giving the control a name shows it as its text (labels, buttons
  // and group boxes do, editors don't); InitControl sets it from the widget.
  void SetNameSetsCaption(bool value) { FNameSetsCaption = value; }

  // The event handlers: each runs its script procedure when the control has
  // a report and the procedure name is set. Key handlers give back the key
  // the script left: a virtual-key number, a text of one character (empty:
  // the key is dropped).
  void DoClick();
  void DoDblClick();
  void DoEnter();
  void DoExit();
  void DoKeyDown(int& key, TShiftState shift);
  void DoKeyPress(QString& key);
  void DoKeyUp(int& key, TShiftState shift);
  void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void DoMouseMove(TShiftState shift, int x, int y);
  void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y);

 private:
  class TEventRouter;
  void ApplyFont();
  void ApplyPalette();
  void ShowIfParented();
  void DeleteControl();
  void RunNotifyEvent(const QString& procName);
  void RunParamEvent(const QString& procName, std::vector<Variant>& args);

  QPointer<QWidget> FControl;
  std::unique_ptr<TEventRouter> FEvents;
  TColor FColor = clDefault;  // clDefault: the widget's own colours
  bool FShowHint = false;
  bool FNameSetsCaption = false;
  bool FFreeing = false;  // the widget stays where it is until it goes
};

// The shift state as scripts receive it: shift 1, alt 2, ctrl 4, left button
// 8, right 16, middle 32, double click 64, meta 128.
int kboShiftToByte(TShiftState shift);
