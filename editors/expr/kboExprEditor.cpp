/*
 * Lets the user compose an expression in a memo beside an embedded data tree and returns the text.
 * kboEditExpression builds a form for each call, so the tree's position has to outlive the form:
 * hideEvent saves it to a static and showEvent of the next form restores it.
 */
#include "editors/expr/kboExprEditor.h"

#include "designer/dialogs/kboDialogPlace.h"
#include "designtools/trees/kboDataTree.h"
#include "editors/common/kboDataTreeDrop.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

constexpr TkboCaption ExprEditorCaptions[] = {
    {"", "4400"},
    {"ExprL", "4401"},
    {"OkB", "1"},
    {"CancelB", "2"},
};

}  // namespace

TkboExprEditorForm::TkboExprEditorForm(TkboReport* report, QWidget* parent)
    : QDialog(parent), FDataTree(new TkboDataTreeForm(nullptr)) {
  setupUi(this);
  // The tree is created without a parent; adding it to the layout makes Panel its parent, and with
  // that its owner.
  Panel->layout()->addWidget(FDataTree);
  Splitter1->setStretchFactor(0, 1);
  kboSetupDialog(*this, ExprEditorCaptions);
  QFont memoFont(QStringLiteral("Courier New"));
  memoFont.setPointSize(10);
  ExprMemo->setFont(memoFont);
  FDataTree->HintPanel->setFixedHeight(60);
  FDataTree->SetReport(report);
  kboAcceptDataTreeDrops(*ExprMemo, *FDataTree);
  FDataTree->UpdateItems();
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Enter confirms instead of breaking the line.
  kboPreviewKeys(*this, [this](int virtualKey, Qt::KeyboardModifiers) {
    // Enter is taken only while the memo has the focus; elsewhere it falls through unhandled, so
    // the tree or a button can use it.
    if (virtualKey == VK_RETURN && ExprMemo->hasFocus()) {
      done(mrOk);
      return true;
    }
    if (virtualKey != VK_ESCAPE) return false;
    done(mrCancel);
    return true;
  });
  if (report) kboRememberPlace(*this, *report);
  ExprMemo->setFocus();
}

std::span<const TkboCaption> TkboExprEditorForm::Captions() { return ExprEditorCaptions; }

// A single point shared by all forms of this class; it starts at 0, 0 and lasts until the program
// ends.
QPoint& TkboExprEditorForm::LastPosition() {
  static QPoint position;
  return position;
}

void TkboExprEditorForm::InsertFromTree() { kboInsertFromDataTree(*ExprMemo, *FDataTree); }

void TkboExprEditorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  kboGuarded([&] { FDataTree->SetLastPosition(LastPosition()); });
}

void TkboExprEditorForm::hideEvent(QHideEvent* event) {
  LastPosition() = FDataTree->GetLastPosition();
  QDialog::hideEvent(event);
}

QString kboEditExpression(TkboCustomDesigner& designer, const QString& expr) {
  TkboExprEditorForm form(designer.Report(), kboDialogParent(&designer));
  form.ExprMemo->setPlainText(expr);
  return kboShowDialog(form) == mrOk ? form.ExprMemo->toPlainText() : QString();
}
