// The report tree: the report, its pages, bands and objects in their
// ownership order. Selecting nodes selects the objects in the designer and
// the designer's selection shows in the tree; dragging nodes onto a band or a
// report page moves their objects there; Delete and the context menu act as
// in the workspace.
#pragma once

#include <QHash>
#include <QList>

#include "designer/seams/kboToolWindows.h"
#include "platform/kernel/kboWeakList.h"

class QTreeWidget;
class QTreeWidgetItem;
class TkboComponent;

class TkboReportTreeForm : public TkboCustomReportTree {
 public:
  explicit TkboReportTreeForm(TkboCustomDesigner* designer);

  // Rebuilds the whole tree, then mirrors the designer's selection.
  void UpdateItems() override;
  void UpdateSelection() override;
  void SetColor(TColor color) override;

  QTreeWidget* Tree() const { return FTree; }
  // The objects in tree order and their nodes, kept in step.
  const kbo::WeakList<TkboComponent>& Components() const { return FComponents; }
  const QList<QTreeWidgetItem*>& Nodes() const { return FNodes; }
  TkboComponent* ObjectOf(const QTreeWidgetItem* node) const;
  QTreeWidgetItem* NodeOf(const TkboComponent* obj) const;

  // Whether the selection may be dropped on Target, and the drop itself.
  bool CanDropOn(const QTreeWidgetItem* target) const;
  void DropOn(QTreeWidgetItem* target);
  void DeleteSelection();
  // The context menu at the global point, unless the report is selected.
  void ShowPopup(QPoint globalPos);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddObject(QTreeWidgetItem* parent, TkboComponent* obj);
  void TreeSelectionChanged();

  TkboCustomDesigner* FDesigner;
  QTreeWidget* FTree;
  kbo::WeakList<TkboComponent> FComponents;
  QList<QTreeWidgetItem*> FNodes;
  // The same pairs by either side, for the selection of large pages. An
  // object is only a key here: NodeOf confirms it through FObjectOf.
  QHash<const TkboComponent*, QTreeWidgetItem*> FNodeOf;
  QHash<const QTreeWidgetItem*, kbo::Weak<TkboComponent>> FObjectOf;
  QList<QTreeWidgetItem*> FSelectedNodes;
  // The tree's selection is being set by code.
  bool FUpdating = false;
};
