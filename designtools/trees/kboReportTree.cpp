#include "designtools/trees/kboReportTree.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

#include "designer/workspace/kboWorkspaceModel.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDialogComponent.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// The tree widget: drags stay inside it, and its keys and right clicks go
// to the window.
class TkboReportTreeView : public QTreeWidget {
 public:
  TkboReportTreeView(TkboReportTreeForm* form) : QTreeWidget(form), FForm(form) {
    setObjectName(QStringLiteral("Tree"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);
    setDragDropMode(InternalMove);
    setFrameShape(QFrame::Box);
  }

 protected:
  void dragMoveEvent(QDragMoveEvent* event) override {
    const bool accept = event->source() == this && FForm->CanDropOn(itemAt(event->position().toPoint()));
    event->setAccepted(accept);
    if (accept) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    kboGuarded([&] {
      QTreeWidgetItem* target = itemAt(event->position().toPoint());
      if (event->source() == this && FForm->CanDropOn(target)) FForm->DropOn(target);
    });
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete) {
      kboGuarded([&] { FForm->DeleteSelection(); });
      return;
    }
    QTreeWidget::keyPressEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
      kboGuarded([&] { FForm->ShowPopup(event->globalPosition().toPoint()); });
  }

 private:
  TkboReportTreeForm* FForm;
};

QIcon ObjectIcon(TkboComponent* obj) {
  int image = -1;
  if (kbo::As<TkboReport>(obj))
    image = 34;
  else if (kbo::As<TkboReportPage>(obj))
    image = 35;
  else if (kbo::As<TkboDialogPage>(obj))
    image = 36;
  else if (kbo::As<TkboDataPage>(obj))
    image = 37;
  else if (kbo::As<TkboBand>(obj))
    image = 40;
  else if (const TkboObjectItem* item = kboObjects().ItemOfClass(obj->ClassType()))
    image = item->ImageIndex;
  if (image < 0) return {};
  try {
    return QIcon(kboResources().ObjectButtonImages().Pixmap(image));
  } catch (const Exception&) {
    return {};
  }
}

// An object dropped on a band lands in it where it lay on the page when
// that lies inside the band, else at the band's top-left; dropped on a page
// it keeps its place there. The band arrangement then leaves it there.
void DropIntoTarget(TkboComponent* obj, TkboComponent* target) {
  // A page is the origin of the positions on it.
  double left = obj->AbsLeft(), top = obj->AbsTop();
  if (kbo::As<TkboBand>(target)) {
    left -= target->AbsLeft();
    top -= target->AbsTop();
    if (left < 0 || left >= target->Width() || top < 0 || top >= target->Height()) left = top = 0;
  }
  obj->SetParent(target);
  obj->SetLeft(left);
  obj->SetTop(top);
}

// Objects that a drop may move: report objects other than dialog components,
// not held in place, and never into themselves or their own descendants.
bool MayMove(TkboComponent* obj, TkboComponent* target) {
  if (!kbo::As<TkboReportComponent>(obj) || kbo::As<TkboDialogComponent>(obj)) return false;
  if (obj->Restrictions().Contains(rfDontMove)) return false;
  for (TkboComponent* c = target; c; c = c->Parent())
    if (c == obj) return false;
  return obj->Parent() != target;
}

}  // namespace

TkboReportTreeForm::TkboReportTreeForm(TkboCustomDesigner* designer)
    : TkboCustomReportTree(designer), FDesigner(designer), FTree(new TkboReportTreeView(this)) {
  setObjectName(QStringLiteral("kboReportTreeForm"));
  setWindowTitle(kboGet(2200));
  setWidget(FTree);
  connect(FTree, &QTreeWidget::itemSelectionChanged, this,
          [this] { kboGuarded([&] { TreeSelectionChanged(); }); });
}

void TkboReportTreeForm::showEvent(QShowEvent* event) {
  TkboCustomReportTree::showEvent(event);
  kboGuarded([&] { UpdateItems(); });
}

TkboComponent* TkboReportTreeForm::ObjectOf(const QTreeWidgetItem* node) const {
  return FObjectOf.value(node).get();
}

// A freed object's key may come back with a new object at its address: the
// node answers only while its own weak reference names the object.
QTreeWidgetItem* TkboReportTreeForm::NodeOf(const TkboComponent* obj) const {
  QTreeWidgetItem* node = FNodeOf.value(obj);
  return node && obj && ObjectOf(node) == obj ? node : nullptr;
}

void TkboReportTreeForm::UpdateItems() {
  {
    const QSignalBlocker blocker(FTree);
    FTree->setUpdatesEnabled(false);
    auto enable = kbo::ScopeGuard([this] { FTree->setUpdatesEnabled(true); });
    FTree->clear();
    FComponents.clear();
    FNodes.clear();
    FNodeOf.clear();
    FObjectOf.clear();
    FSelectedNodes.clear();
    if (FDesigner && FDesigner->Report()) AddObject(FTree->invisibleRootItem(), FDesigner->Report());
    FTree->expandAll();
  }
  UpdateSelection();
}

void TkboReportTreeForm::AddObject(QTreeWidgetItem* parent, TkboComponent* obj) {
  const bool dataPage = kbo::As<TkboDataPage>(obj) != nullptr;
  if (dataPage && HideInternalDatasets) return;
  auto* node =
      new QTreeWidgetItem(parent, {kbo::As<TkboReport>(obj) ? QStringLiteral("Report") : obj->Name()});
  node->setIcon(0, ObjectIcon(obj));
  FComponents << obj;
  FNodes << node;
  FNodeOf.insert(obj, node);
  FObjectOf.insert(node, obj);
  for (TkboComponent* child : obj->Objects())
    if (!dataPage || kbo::As<TkboDialogComponent>(child)) AddObject(node, child);
}

void TkboReportTreeForm::UpdateSelection() {
  if (!FDesigner || FDesigner->SelectedObjects().isEmpty()) return;
  FUpdating = true;
  auto done = kbo::ScopeGuard([this] { FUpdating = false; });
  FTree->clearSelection();
  FSelectedNodes.clear();
  for (TkboComponent* obj : FDesigner->SelectedObjects())
    if (QTreeWidgetItem* node = NodeOf(obj)) {
      node->setSelected(true);
      FSelectedNodes << node;
      FTree->scrollToItem(node, QAbstractItemView::PositionAtTop);
    }
}

void TkboReportTreeForm::TreeSelectionChanged() {
  if (FUpdating || !FDesigner) return;
  FDesigner->SelectedObjects().clear();
  FSelectedNodes.clear();
  for (QTreeWidgetItem* node : FTree->selectedItems())
    if (TkboComponent* obj = ObjectOf(node)) {
      FDesigner->SelectedObjects() << obj;
      FSelectedNodes << node;
    }
  if (OnSelectionChanged) OnSelectionChanged(nullptr);
}

void TkboReportTreeForm::SetColor(TColor color) {
  QPalette palette = FTree->palette();
  palette.setColor(QPalette::Base, ToQColor(color));
  FTree->setPalette(palette);
  UpdateItems();
}

// Bands and report pages take objects, but not from a selection they are
// part of or lie inside.
bool TkboReportTreeForm::CanDropOn(const QTreeWidgetItem* target) const {
  TkboComponent* obj = ObjectOf(target);
  if (!kbo::As<TkboBand>(obj) && !kbo::As<TkboReportPage>(obj)) return false;
  for (const QTreeWidgetItem* node : FSelectedNodes)
    for (TkboComponent* c = obj; c; c = c->Parent())
      if (c == ObjectOf(node)) return false;
  return true;
}

void TkboReportTreeForm::DropOn(QTreeWidgetItem* targetNode) {
  TkboComponent* target = ObjectOf(targetNode);
  QList<TkboComponent*> moved;
  auto move = [&](TkboComponent* obj) {
    if (!MayMove(obj, target)) return;
    DropIntoTarget(obj, target);
    moved << obj;
  };
  for (const QTreeWidgetItem* node : QList<QTreeWidgetItem*>(FSelectedNodes)) {
    TkboComponent* obj = ObjectOf(node);
    if (kbo::As<TkboBand>(obj)) {
      for (TkboComponent* child : QList<TkboComponent*>(obj->Objects())) move(child);
    } else {
      move(obj);
    }
  }
  if (!moved.isEmpty()) {
    // The page's object list no longer matches once objects left it; the
    // moved objects stay selected, in one undo step.
    if (UpdateObjects) UpdateObjects();
    FDesigner->SelectedObjects() = moved;
    UpdateItems();
    FDesigner->SetModified(true);
  }
  if (OnSelectionChanged) OnSelectionChanged(nullptr);
}

void TkboReportTreeForm::DeleteSelection() {
  if (!Workspace) return;
  auto rebuild = kbo::ScopeGuard([this] { UpdateItems(); });
  Workspace->DeleteObjects();
}

void TkboReportTreeForm::ShowPopup(QPoint globalPos) {
  if (!PopupMenu) return;
  for (const QTreeWidgetItem* node : FSelectedNodes)
    if (kbo::As<TkboReport>(ObjectOf(node))) return;
  PopupMenu->popup(globalPos);
}
