// The window behind a dialog page: a dialog without owner whose events the
// page turns into calls of the report script. Until the page shows it, its
// close query refuses, so that it is not closed through it. It is an object
// of the library too, so that scripts get it as the sender of its events.
#pragma once

#include <QDialog>
#include <exception>
#include <functional>

#include "model/data/kboKeyEmulation.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClasses.h"
#include "platform/ui/kboFormTypes.h"

class TkboDialogPage;

class TkboDialogForm : public QDialog, public TObject {
  KBO_CLASS(TkboDialogForm, TObject)
 public:
  // The form is no child of the page's window: it lives as long as the page
  // keeps it.
  explicit TkboDialogForm(TkboDialogPage* page);
  ~TkboDialogForm() override;
  TkboDialogPage* Page() const { return FPage; }

  // mrNone while the form shows; a result set while it shows closes it
  // (when the close query lets it).
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  // The position and window state it takes when shown.
  void Place(TPosition position, TWindowState state);
  // The form sees every key of its controls before they do.
  bool KeyPreview = true;
  bool AutoScroll = false;
  // The widgets placed directly on the form.
  int ControlCount() const;

  // The close query the form is made with: it refuses.
  static void FormCloseQuery(bool& canClose) { canClose = false; }
  // The handlers; the page installs its own when it shows the form.
  std::function<void(bool& canClose)> OnCloseQuery = FormCloseQuery;
  std::function<void()> OnActivate, OnClick, OnDeactivate, OnHide, OnShow, OnResize, OnMouseMove;
  TkboKeyHandlers OnKeys;

  // Shows the form modally through the dialog service and answers its
  // modal result. The error of a handler ends the modal run and is raised
  // here after it; outside a modal run it becomes the error box.
  int RunModal();

  // Every way of closing ends here: the close query decides.
  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Run(const std::function<void()>& handler);
  static void Call(const std::function<void()>& handler) {
    if (handler) handler();
  }

  TkboDialogPage* FPage;
  int FModalResult = 0;
  TColor FColor = clBtnFace;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  bool FModal = false;
  bool FClickPending = false;
  std::exception_ptr FError;
};
