/*
 * Reorders the focusable children of one container, keeping three orders in step: the container's
 * child list, the rows of ControlsLB and the focus chain of the live widgets. Load comes first,
 * since it sets the container, the saved order and the rows that the moves and Apply work on. Each
 * row carries a pointer to its child, so a move finds both children in the container and swaps
 * them there before it moves the row. Apply undoes all of it unless the result is OK.
 */
#include "editors/taborder/kboEditTabOrder.h"

#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboDialogComponent.h"
#include "model/report/kboPage.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption TabOrderCaptions[] = {
    {"", "5400"}, {"Label1", "5401"}, {"UpB", "5402"}, {"DownB", "5403"}, {"OkB", "1"}, {"CancelB", "2"},
};

// A control with a window of its own: its widget takes the focus.
QWidget* WindowOf(TkboComponent* child) {
  // A child that is no dialog control, has no widget or has one that refuses focus gives null, so
  // callers need one test.
  auto* control = kbo::As<TkboDialogControl>(child);
  QWidget* widget = control ? control->Control() : nullptr;
  return widget && widget->focusPolicy() != Qt::NoFocus ? widget : nullptr;
}

TkboComponent* EntryObject(const QListWidgetItem* item) {
  return static_cast<TkboComponent*>(item->data(Qt::UserRole).value<void*>());
}

}  // namespace

TkboTabOrderEditorForm::TkboTabOrderEditorForm(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  kboSetupDialog(*this, TabOrderCaptions);
  connect(UpB, &QPushButton::clicked, this, [this] { UpBClick(); });
  connect(DownB, &QPushButton::clicked, this, [this] { DownBClick(); });
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::span<const TkboCaption> TkboTabOrderEditorForm::Captions() { return TabOrderCaptions; }

void TkboTabOrderEditorForm::Load(TkboComponent* container) {
  FContainer = container;
  // The whole child list is kept, with the children that get no row, because SetChildOrder needs
  // all of them back.
  FSavedOrder = container ? container->Objects() : QList<TkboComponent*>();
  ControlsLB->clear();
  for (TkboComponent* child : FSavedOrder) {
    if (!WindowOf(child)) continue;
    auto* entry =
        new QListWidgetItem(child->Name() + QStringLiteral(": ") + child->GetDescription(), ControlsLB);
    entry->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(child)));
  }
}

void TkboTabOrderEditorForm::Apply(int modalResult) {
  if (modalResult == mrOk || !FContainer) return;
  FContainer->SetChildOrder(FSavedOrder);
  // The entries in their first order, so the focus chain goes back too.
  QList<QListWidgetItem*> entries;
  while (ControlsLB->count() > 0) entries << ControlsLB->takeItem(0);
  std::sort(entries.begin(), entries.end(), [this](QListWidgetItem* a, QListWidgetItem* b) {
    return FSavedOrder.indexOf(EntryObject(a)) < FSavedOrder.indexOf(EntryObject(b));
  });
  for (QListWidgetItem* entry : entries) ControlsLB->addItem(entry);
  ChainFocus();
}

void TkboTabOrderEditorForm::UpBClick() {
  const int row = ControlsLB->currentRow();
  if (row > 0) Exchange(row, row - 1);
}

void TkboTabOrderEditorForm::DownBClick() {
  const int row = ControlsLB->currentRow();
  if (row >= 0 && row < ControlsLB->count() - 1) Exchange(row, row + 1);
}

void TkboTabOrderEditorForm::Exchange(int row, int other) {
  QList<TkboComponent*> order = FContainer->Objects();
  // Neighbouring rows may lie apart in the container: with children A, x, B and no row for x,
  // moving B up swaps indexes 0 and 2 and gives B, x, A.
  order.swapItemsAt(order.indexOf(EntryObject(ControlsLB->item(row))),
                    order.indexOf(EntryObject(ControlsLB->item(other))));
  FContainer->SetChildOrder(order);
  QListWidgetItem* entry = ControlsLB->takeItem(row);
  // After the take, the target index fits both directions: A, B, C with row 0 moved to 1 becomes
  // B, C and then B, A, C.
  ControlsLB->insertItem(other, entry);
  ControlsLB->setCurrentRow(other);
  ChainFocus();
}

void TkboTabOrderEditorForm::ChainFocus() {
  QWidget* previous = nullptr;
  for (int i = 0; i < ControlsLB->count(); ++i) {
    QWidget* widget = WindowOf(EntryObject(ControlsLB->item(i)));
    // Each call puts one widget right after another, so the pairs must run from the top of the
    // list down.
    if (previous && widget) QWidget::setTabOrder(previous, widget);
    if (widget) previous = widget;
  }
}

bool kboOpenTabOrderEditor(TkboCustomDesigner& designer, TObject*) {
  TkboComponent* container =
      designer.SelectedObjects().isEmpty() ? designer.Page() : designer.SelectedObjects().first();
  if (!container) return false;
  TkboTabOrderEditorForm form(kboDialogParent(&designer));
  form.Load(container);
  const int result = kboShowDialog(form);
  form.Apply(result);
  return result == mrOk;
}
