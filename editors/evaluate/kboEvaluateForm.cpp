#include "editors/evaluate/kboEvaluateForm.h"

#include "designer/debug/kboValueText.h"
#include "designer/dialogs/kboDialogBase.h"
#include "designer/seams/kboEvaluateRequest.h"
#include "model/bases/kboCustomDesigner.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

constexpr TkboCaption EvaluateCaptions[] = {
    {"", "5500"}, {"Label1", "5501"}, {"Label2", "5502"}, {"OkB", "1"}, {"CancelB", "2"},
};

}  // namespace

TkboEvaluateForm::TkboEvaluateForm(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  kboSetupDialog(*this, EvaluateCaptions);
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  kboPreviewKeys(*this, [this](int virtualKey, Qt::KeyboardModifiers) {
    if (virtualKey == VK_ESCAPE) {
      done(mrCancel);
      return true;
    }
    // In watch mode Enter reaches the default button.
    if (virtualKey != VK_RETURN || IsWatch) return false;
    Evaluate();
    return true;
  });
}

void TkboEvaluateForm::showEvent(QShowEvent* event) {
  ExpressionE->selectAll();
  ResultM->clear();
  OkB->setVisible(IsWatch);
  CancelB->setVisible(IsWatch);
  ResultM->setVisible(!IsWatch);
  Label2->setVisible(!IsWatch);
  if (IsWatch) adjustSize();
  QDialog::showEvent(event);
}

void TkboEvaluateForm::Evaluate() {
  ResultM->setPlainText(Script ? kboEvaluateText(*Script, ExpressionE->text()) : QString());
  ExpressionE->selectAll();
}

bool kboOpenEvaluateForm(TkboCustomDesigner& designer, TObject* object) {
  auto* request = kbo::As<TkboEvaluateRequest>(object);
  if (!request) return false;
  TkboEvaluateForm form(&designer);
  form.Script = request->Script;
  form.IsWatch = request->IsWatch;
  form.ExpressionE->setText(request->Expression);
  const bool confirmed = kboShowDialog(form) == mrOk;
  if (confirmed) request->Expression = form.ExpressionE->text();
  return confirmed;
}
