#include "editors/expr/kboExprEditor.h"

#include <QDropEvent>

#include "designer/dialogs/kboDialogPlace.h"
#include "designtools/trees/kboDataTree.h"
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
  Panel->layout()->addWidget(FDataTree);
  Splitter1->setStretchFactor(0, 1);
  kboSetupDialog(*this, ExprEditorCaptions);
  QFont memoFont(QStringLiteral("Courier New"));
  memoFont.setPointSize(10);
  ExprMemo->setFont(memoFont);
  ExprMemo->setAcceptDrops(true);
  ExprMemo->viewport()->installEventFilter(this);
  FDataTree->HintPanel->setFixedHeight(60);
  FDataTree->SetReport(report);
  FDataTree->OnDblClick = [this] { InsertFromTree(); };
  FDataTree->UpdateItems();
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Enter confirms instead of breaking the line.
  kboPreviewKeys(*this, [this](int virtualKey, Qt::KeyboardModifiers) {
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

QPoint& TkboExprEditorForm::LastPosition() {
  static QPoint position;
  return position;
}

void TkboExprEditorForm::InsertFromTree() {
  const QString text = FDataTree->GetInsertText(-1);
  if (text.isEmpty()) return;
  ExprMemo->textCursor().insertText(text);
  ExprMemo->setFocus();
}

void TkboExprEditorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  kboGuarded([&] { FDataTree->SetLastPosition(LastPosition()); });
}

void TkboExprEditorForm::hideEvent(QHideEvent* event) {
  LastPosition() = FDataTree->GetLastPosition();
  QDialog::hideEvent(event);
}

QString TkboExprEditorForm::DraggedText(const QObject* source) const {
  for (const QObject* o = source; o; o = o->parent())
    if (o == FDataTree) return FDataTree->GetInsertText(-1);
  return {};
}

bool TkboExprEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ExprMemo->viewport()) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      drag->setAccepted(!DraggedText(drag->source()).isEmpty());
      if (drag->isAccepted()) drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      kboGuarded([&] {
        if (DraggedText(drop->source()).isEmpty()) return;
        InsertFromTree();
        drop->acceptProposedAction();
      });
      return true;
    }
    default:
      return QDialog::eventFilter(watched, event);
  }
}

QString kboEditExpression(TkboCustomDesigner& designer, const QString& expr) {
  TkboExprEditorForm form(designer.Report(), &designer);
  form.ExprMemo->setPlainText(expr);
  return kboShowDialog(form) == mrOk ? form.ExprMemo->toPlainText() : QString();
}
