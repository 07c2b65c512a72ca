/*
 * Builds and walks the nodes of the data trees and supplies the view they are dragged from.
 * AddNode stamps each node with its kind and icon, and BoldParents goes over the flat list from
 * AllNodes once the children are in place. The view leaves the content of a drag to its
 * MakeMimeData callback.
 */
#include "designtools/trees/kboDataTreeNodes.h"

#include <functional>

#include "designtools/trees/kboDataTree.h"
#include "designtools/trees/kboDataTreeView.h"

#include "model/util/kboRes.h"
#include "platform/kernel/kboException.h"

TkboDataTreeView::TkboDataTreeView(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setEditTriggers(NoEditTriggers);
  setDragEnabled(true);
  setDragDropMode(DragOnly);
  setFrameShape(QFrame::Box);
}

QStringList TkboDataTreeView::mimeTypes() const { return {QString::fromLatin1(kboDataTreeMimeType)}; }

QMimeData* TkboDataTreeView::mimeData(const QList<QTreeWidgetItem*>&) const {
  // The dragged items are not passed on, so the callback has to find the selection itself. Null
  // makes Qt start no drag.
  return MakeMimeData ? MakeMimeData() : nullptr;
}

namespace kbo::datatree {

QIcon DesignIcon(int index) {
  if (index < 0) return {};
  try {
    return QIcon(kboResources().DesignButtonImages().Pixmap(index));
  } catch (const Exception&) {
    return {};
  }
}

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, TNodeKind kind, int image) {
  auto* node = new QTreeWidgetItem(parent, {text});
  node->setData(0, KindRole, int(kind));
  node->setIcon(0, DesignIcon(image));
  return node;
}

void BoldParents(QTreeWidget& tree, bool topLevelOnly) {
  for (QTreeWidgetItem* node : AllNodes(tree)) {
    if (topLevelOnly ? node->parent() != nullptr : node->childCount() == 0) continue;
    QFont font = node->font(0);
    font.setBold(true);
    node->setFont(0, font);
  }
}

QList<QTreeWidgetItem*> AllNodes(const QTreeWidget& tree) {
  QList<QTreeWidgetItem*> nodes;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      // A parent is listed before its children; the invisible root itself is left out.
      nodes << node->child(i);
      walk(node->child(i));
    }
  };
  walk(tree.invisibleRootItem());
  return nodes;
}

}  // namespace kbo::datatree
