// The evaluate window: expressions typed by the user run in the paused
// script and show their values. In watch mode (opened by the watch list) it
// only asks for an expression and is confirmed with OK or Cancel.
#pragma once

#include <QDialog>

#include "platform/kernel/kboWeak.h"
#include "ui_kboEvaluateForm.h"

class TObject;
class TkboCustomDesigner;
class TzqScript;

class TkboEvaluateForm : public QDialog, public Ui::kboEvaluateForm {
 public:
  explicit TkboEvaluateForm(QWidget* parent = nullptr);

  // The paused script; null once it is gone.
  kbo::Weak<TzqScript> Script;
  bool IsWatch = false;
  // Enter outside watch mode: the value of the expression into the result,
  // the expression selected for the next one. While it runs the window
  // answers: Stop (or Esc, or closing the window) ends the evaluated call at
  // its next line, and the paused script stays as it was.
  void Evaluate();
  bool Evaluating() const { return FEvaluating; }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  // Closes with Result, or only stops the evaluation running.
  void Close(int result);

  bool FEvaluating = false;
  bool FStopRequested = false;
};

// The opener of TkboDesignerDialog::ddEvaluate, on a TkboEvaluateRequest;
// in watch mode the request takes the confirmed expression back.
bool kboOpenEvaluateForm(TkboCustomDesigner& designer, TObject* object);
