// The user at the password dialog: while an object of this class lives, the
// dialog is a double whose field holds Typed and which closes with Answer;
// Asked counts the questions.
#pragma once

#include <QDialog>
#include <memory>

#include "model/bases/kboPasswordDialog.h"
#include "platform/ui/kboDialogs.h"

class TTypedPassword {
 public:
  TTypedPassword() : FPrevious(kboPasswordDialogClass) {
    kboPasswordDialogClass = Make;
    Dialogs.OnShowModal = [this](QDialog&) {
      ++Asked;
      return Answer;
    };
    Current() = this;
  }
  ~TTypedPassword() {
    kboPasswordDialogClass = FPrevious;
    Current() = nullptr;
  }
  TTypedPassword(const TTypedPassword&) = delete;
  TTypedPassword& operator=(const TTypedPassword&) = delete;

  // The user types Text and closes the dialog with ModalResult.
  void Type(const QString& text, int modalResult) {
    Typed = text;
    Answer = modalResult;
  }
  // Without a dialog class, as before the preview layer installs one.
  void Uninstall() { kboPasswordDialogClass = nullptr; }
  void Install() { kboPasswordDialogClass = Make; }

  TestDialogService Dialogs;
  QString Typed;
  int Answer = mrCancel;
  int Asked = 0;

 private:
  class TDialog : public TkboPasswordDialog {
   public:
    QDialog& Dialog() override { return FDialog; }
    QString Password() const override { return Current() ? Current()->Typed : QString(); }

   private:
    QDialog FDialog;
  };
  static TTypedPassword*& Current() {
    static TTypedPassword* current = nullptr;
    return current;
  }
  static std::unique_ptr<TkboPasswordDialog> Make() { return std::make_unique<TDialog>(); }

  TkboPasswordDialogClass FPrevious;
};
