/*
 * Shows a list of script expressions with their current values and lets the user add, edit, delete
 * and switch them off. FWatches holds the truth and the list widget is only a picture of it, row i
 * standing for watch i. The buttons change FWatches and then call UpdateWatches, which rebuilds
 * every row; a check box click goes through ItemChanged, which rewrites one row. FUpdating keeps
 * changes made by code from being taken for the user's.
 */
#include "designtools/watch/kboWatchForm.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "designer/debug/kboValueText.h"
#include "designer/dialogs/kboDialogBase.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboEvaluateRequest.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/util/kboErrorGuard.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iinterpreter.h"

namespace {

constexpr TkboCaption WatchCaptions[] = {
    {"", "5900"},
    {"AddB", "5901"},
    {"AddB", "5901", true},
    {"DeleteB", "5902"},
    {"DeleteB", "5902", true},
    {"EditB", "5903"},
    {"EditB", "5903", true},
};

}  // namespace

TkboWatchForm::TkboWatchForm(TkboCustomDesigner* designer)
    : TkboCustomWatchWindow(designer), FDesigner(designer), FWatches(kbo::MakeOwned<TStringList>()) {
  setObjectName(QStringLiteral("kboWatchForm"));
  // Takes away the close button; closeEvent refuses the close requests that arrive by other ways.
  setFeatures(features() & ~QDockWidget::DockWidgetClosable);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(body);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  const struct {
    const char* Name;
    void (TkboWatchForm::*Click)();
  } buttons[] = {{"AddB", &TkboWatchForm::AddBClick},
                 {"DeleteB", &TkboWatchForm::DeleteBClick},
                 {"EditB", &TkboWatchForm::EditBClick}};
  for (const auto& b : buttons) {
    QAction* action = bar->addAction(QString());
    // The actions start without a text; their object names are the ones WatchCaptions lists.
    action->setObjectName(QString::fromLatin1(b.Name));
    // Copied because b refers to an array that is gone once the constructor returns, while the
    // slot lives on.
    const auto click = b.Click;
    QObject::connect(action, &QAction::triggered, this, kboGuardedSlot([this, click] { (this->*click)(); }));
  }
  layout->addWidget(bar);
  FWatchLB = new QListWidget(body);
  FWatchLB->setObjectName(QStringLiteral("WatchLB"));
  layout->addWidget(FWatchLB);
  setWidget(body);
  QObject::connect(FWatchLB, &QListWidget::itemDoubleClicked, this, kboGuardedSlot([this] { EditBClick(); }));
  // Qt emits itemChanged for changes made by code too, which is why ItemChanged checks FUpdating
  // first.
  QObject::connect(FWatchLB, &QListWidget::itemChanged, this,
                   [this](QListWidgetItem* item) { kboGuarded([&] { ItemChanged(item); }); });
  // The texts, mirroring and F1, as the designer's dialogs have them.
  kboSetupDialog(*this, WatchCaptions);
}

TkboWatchForm::~TkboWatchForm() = default;

void TkboWatchForm::SetScript(TzqScript* script) { FScript = script; }

TStrings& TkboWatchForm::Watches() { return *FWatches; }

void TkboWatchForm::closeEvent(QCloseEvent* event) { event->ignore(); }

QString TkboWatchForm::ValueText(const QString& expression) const {
  TzqScript* script = FScript.get();
  // Nothing is evaluated unless there is a script and it is running; the fixed text stands in for
  // the value.
  if (!script || !FScriptRunning) return QStringLiteral("not accessible");
  return kboEvaluateText(*script, expression);
}

QString TkboWatchForm::WatchText(int index) const {
  const QString expression = FWatches->Get(index);
  // A disabled watch is not evaluated at all: "a + b" reads "a + b: disabled".
  if (!WatchEnabled(*FWatches, index)) return expression + QStringLiteral(": disabled");
  return expression + QStringLiteral(": ") + ValueText(expression);
}

void TkboWatchForm::UpdateWatches() {
  // Runs on every way out, exceptions included. The former flag is put back rather than false, so
  // a call made during another update does not end that one's protection.
  const auto updating = kbo::ScopeGuard([this, was = FUpdating] {
    FUpdating = was;
    FWatchLB->setUpdatesEnabled(true);
  });
  FUpdating = true;
  FWatchLB->setUpdatesEnabled(false);
  // Read before clear, which loses the current row.
  const int current = FWatchLB->currentRow();
  FWatchLB->clear();
  for (int i = 0; i < FWatches->Count(); ++i) {
    auto* item = new QListWidgetItem(WatchText(i));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(WatchEnabled(*FWatches, i) ? Qt::Checked : Qt::Unchecked);
    FWatchLB->addItem(item);
  }
  // Deleting row 1 of 3 leaves row 1 current, now the following watch. Deleting row 2 of 3 leaves
  // two rows, and as 2 is not below 2, no row is restored.
  if (current >= 0 && current < FWatchLB->count()) FWatchLB->setCurrentRow(current);
}

bool TkboWatchForm::AskExpression(QString& expression) {
  const kbo::Owned<TkboEvaluateRequest> request = kbo::MakeOwned<TkboEvaluateRequest>();
  request->Script = FScript;
  request->Expression = expression;
  request->IsWatch = true;
  // Without a designer no dialog opens and the answer is the same as a refusal. The caller's
  // expression is overwritten only after the dialog succeeds.
  if (!FDesigner || !kboOpenDialog(TkboDesignerDialog::ddEvaluate, *FDesigner, request.get())) return false;
  expression = request->Expression;
  return true;
}

void TkboWatchForm::AddBClick() {
  QString expression;
  if (!AskExpression(expression)) return;
  AddWatch(*FWatches, expression);
  UpdateWatches();
}

void TkboWatchForm::EditBClick() {
  const int i = FWatchLB->currentRow();
  // The current row is -1 when nothing is selected, and there is then nothing to edit.
  if (i < 0 || i >= FWatches->Count()) return;
  QString expression = FWatches->Get(i);
  if (!AskExpression(expression)) return;
  FWatches->Put(i, expression);
  UpdateWatches();
}

void TkboWatchForm::DeleteBClick() {
  const int i = FWatchLB->currentRow();
  if (i < 0 || i >= FWatches->Count()) return;
  FWatches->Delete(i);
  UpdateWatches();
}

// A click on a check box enables or disables the watch. The item is being
// reported on, so it is rewritten in place rather than rebuilt.
void TkboWatchForm::ItemChanged(QListWidgetItem* item) {
  // Rows being rewritten by code report changes as well; those must not reach FWatches.
  if (FUpdating) return;
  const int i = FWatchLB->row(item);
  if (i < 0 || i >= FWatches->Count()) return;
  const bool enabled = item->checkState() == Qt::Checked;
  // The signal does not say what changed, so an unchanged check state means there is nothing to
  // store.
  if (enabled == WatchEnabled(*FWatches, i)) return;
  SetWatchEnabled(*FWatches, i, enabled);
  // Plain false is enough here, as the check at the top has shown the flag was not set.
  const auto updating = kbo::ScopeGuard([this] { FUpdating = false; });
  // setText raises itemChanged for the same item again; the flag makes that inner call return at
  // once.
  FUpdating = true;
  item->setText(WatchText(i));
}

TkboCustomWatchWindow* kboCreateWatchForm(TkboCustomDesigner* designer) {
  return new TkboWatchForm(designer);
}
