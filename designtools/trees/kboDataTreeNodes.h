// What the data tree's nodes carry, shared by the window and its fills.
#pragma once

#include <QIcon>
#include <QTreeWidgetItem>

namespace kbo::datatree {

enum TNodeKind { nkRoot = 1, nkCategory, nkDataSet, nkField, nkVariable, nkFunction, nkClass, nkMember };

// Item data roles.
constexpr int KindRole = Qt::UserRole;       // TNodeKind
constexpr int AliasRole = Qt::UserRole + 1;  // the data set's alias (data set and field nodes)
constexpr int TextRole = Qt::UserRole + 2;   // a function's whole declaration
constexpr int DescRole = Qt::UserRole + 3;   // a function's description
constexpr int ItemRole = Qt::UserRole + 4;   // a class's contents item until it is expanded

inline TNodeKind KindOf(const QTreeWidgetItem* node) {
  return node ? TNodeKind(node->data(0, KindRole).toInt()) : TNodeKind(0);
}

// A designer glyph; none when the image strip cannot be read.
QIcon DesignIcon(int index);
QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, TNodeKind kind, int image);
// Nodes with children drawn bold (in the classes tree only the top ones).
void BoldParents(QTreeWidget& tree, bool topLevelOnly = false);
// Every node in tree order, collapsed ones included.
QList<QTreeWidgetItem*> AllNodes(const QTreeWidget& tree);

}  // namespace kbo::datatree
