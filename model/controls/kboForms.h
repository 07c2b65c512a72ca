// Forms, data modules and the application object of the platform's form
// library. A form's window is a dialog, shown modally through the dialog
// service; closing it asks OnCloseQuery, then OnClose decides whether it
// hides (caHide), stays (caNone) or frees itself (caFree) once the event
// that closed it is over.
#pragma once

#include "model/controls/kboControls.h"
#include "platform/graphics/kboCanvas.h"

class TkboFormWindow;

class TCustomForm : public TScrollingWinControl {
  KBO_CLASS(TCustomForm, TScrollingWinControl)
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  void SetVisible(bool value) override;
  // Asks OnCloseQuery and OnClose; a modal form ends its modal run.
  void Close();
  // Runs the form modally through the dialog service; answers ModalResult.
  virtual int ShowModal();
  int ModalResult() const { return FModalResult; }
  // A value other than 0 closes a modal form with it.
  void SetModalResult(int value);
  bool Modal() const { return FModal; }
  // Draws on the window while OnPaint runs; has no surface otherwise.
  TCanvas* Canvas() const { return FCanvas.get(); }
  QString Caption() const override;
  void SetCaption(const QString& value) override;

  TNotifyEvent OnActivate, OnCreate, OnDestroy, OnDeactivate, OnHide, OnPaint, OnShow;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  QWidget* CreateWidget() override;

 private:
  friend class TkboFormWindow;
  // What the window does when asked to close; answers whether it may.
  bool CloseQuery();
  TkboFormWindow* Window() const;
  void Release();
  int FModalResult = 0;
  bool FReleasePending = false;
  bool FModal = false;
  bool FClosing = false;
  kbo::Owned<TCanvas> FCanvas;
};

class TForm : public TCustomForm {
  KBO_CLASS(TForm, TCustomForm)
 public:
  using TCustomForm::TCustomForm;
};

class TDataModule : public TComponent {
  KBO_CLASS(TDataModule, TComponent)
 public:
  using TComponent::TComponent;
};

// The one application object, from the platform's start to its end.
class TApplication : public TComponent {
  KBO_CLASS(TApplication, TComponent)
 public:
  using TComponent::TComponent;
  // Handles the pending events of the event loop, then returns.
  void ProcessMessages();
  void Minimize();
  void Restore();
  QString ExeName() const;
};

TApplication* Application();

namespace kbo {
// Made by InitPlatform, freed by DonePlatform.
void InitApplicationObject();
void DoneApplicationObject();
}  // namespace kbo
