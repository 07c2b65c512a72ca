/*
 * Runs typed expressions in a script and keeps its window responsive meanwhile, or in watch mode
 * merely collects one expression. Evaluate works synchronously: the script calls back at its
 * lines, and that callback pumps the event queue, so button clicks and keys arrive while Evaluate
 * is still on the stack. FEvaluating and FStopRequested link the two: event handlers set the stop
 * flag, and the next callback terminates the call.
 */
#include "editors/evaluate/kboEvaluateForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "designer/debug/kboValueText.h"
#include "designer/dialogs/kboDialogBase.h"
#include "designer/seams/kboEvaluateRequest.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"
#include "script/core/zq_iinterpreter.h"

namespace {

constexpr TkboCaption EvaluateCaptions[] = {
    {"", "5500"}, {"Label1", "5501"}, {"Label2", "5502"}, {"StopB", "5503"}, {"OkB", "1"}, {"CancelB", "2"},
};

// How often a long evaluation lets the window answer.
constexpr int EvaluateAnswerMs = 50;

}  // namespace

TkboEvaluateForm::TkboEvaluateForm(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  kboSetupDialog(*this, EvaluateCaptions);
  connect(OkB, &QPushButton::clicked, this, [this] { Close(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { Close(mrCancel); });
  connect(StopB, &QPushButton::clicked, this, [this] { FStopRequested = true; });
  kboPreviewKeys(*this, [this](int virtualKey, Qt::KeyboardModifiers) {
    if (virtualKey == VK_ESCAPE) {
      Close(mrCancel);
      return true;
    }
    // In watch mode Enter reaches the default button.
    if (virtualKey != VK_RETURN || IsWatch) return false;
    Evaluate();
    return true;
  });
}

void TkboEvaluateForm::Close(int result) {
  // The evaluation runs below this call: the window may close only once
  // it has returned.
  if (FEvaluating)
    FStopRequested = true;
  else
    done(result);
}

// QDialog comes here when the window is closed, so that route also stops a running evaluation
// before anything closes.
void TkboEvaluateForm::reject() { Close(mrCancel); }

void TkboEvaluateForm::showEvent(QShowEvent* event) {
  ExpressionE->selectAll();
  ResultM->clear();
  StopB->setVisible(FEvaluating);
  OkB->setVisible(IsWatch);
  CancelB->setVisible(IsWatch);
  ResultM->setVisible(!IsWatch);
  Label2->setVisible(!IsWatch);
  if (IsWatch) adjustSize();
  QDialog::showEvent(event);
}

void TkboEvaluateForm::Evaluate() {
  if (FEvaluating) return;  // Enter again while a call runs
  FEvaluating = true;
  FStopRequested = false;
  ExpressionE->setReadOnly(true);
  StopB->setVisible(true);
  // The guard resets the state on every way out, an exception included; otherwise Enter would stay
  // dead and Close could not close the window.
  const auto ended = kbo::ScopeGuard([this] {
    FEvaluating = false;
    StopB->setVisible(false);
    ExpressionE->setReadOnly(false);
  });
  QElapsedTimer answered;
  answered.start();
  const auto onLine = [this, &answered](TzqScript* sender, const QString&, const QString&) {
    // Pumping events at each line would slow the script, so it waits for 50 ms to pass: lines at
    // 10 and 30 ms skip it, one at 52 ms pumps and restarts the clock.
    if (answered.elapsed() >= EvaluateAnswerMs) {
      QCoreApplication::processEvents();
      answered.restart();
    }
    // Asked again at every line, so that a finally block stops too.
    if (FStopRequested) sender->Terminate();
  };
  TzqScript* script = Script.get();
  const QString text = script ? kboEvaluateText(*script, ExpressionE->text(), onLine) : QString();
  ResultM->setPlainText(FStopRequested ? kboGet(5504) : text);
  ExpressionE->selectAll();
}

bool kboOpenEvaluateForm(TkboCustomDesigner& designer, TObject* object) {
  auto* request = kbo::As<TkboEvaluateRequest>(object);
  if (!request) return false;
  TkboEvaluateForm form(kboDialogParent(&designer));
  // These are set before the dialog is shown, because showEvent picks the visible controls by
  // IsWatch and selects the text of ExpressionE.
  form.Script = request->Script;
  form.IsWatch = request->IsWatch;
  form.ExpressionE->setText(request->Expression);
  const bool confirmed = kboShowDialog(form) == mrOk;
  if (confirmed) request->Expression = form.ExpressionE->text();
  return confirmed;
}
