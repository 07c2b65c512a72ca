/*
 * Presents the grid's painted rows, which are no widgets, to assistive technology as children of a
 * table. The grid's interface makes one row interface per index when it is first asked for, and
 * registers it with Qt. Each row interface stores just the grid and its index and reads the
 * inspector anew on each call, so a rebuilt list needs no new interfaces. Children are numbered
 * rows first, then real child widgets, and the notifications at the end use the same numbers.
 */
#include "designtools/properties/kboPropertyGridAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "designtools/properties/kboPropertyGrid.h"
#include "designtools/properties/kboPropertyWindow.h"
#include "model/propedit/kboPropertyList.h"

namespace {

// Walks up the parents because the scroll area stands between the grid and the inspector. A null
// grid gives null.
TkboObjectInspector* InspectorOf(const QWidget* grid) {
  for (QWidget* w = grid ? grid->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* inspector = dynamic_cast<TkboObjectInspector*>(w)) return inspector;
  return nullptr;
}

// Row Index of the grid as it is now: the row is looked up on every call,
// so that an interface never outlives the row it reads.
class RowAccessible : public QAccessibleInterface {
 public:
  RowAccessible(TkboInspectorGrid* grid, int index) : FGrid(grid), FIndex(index) {}

  // An index beyond the current rows makes the interface invalid but leaves it registered; it is
  // valid again once there are enough rows.
  bool isValid() const override { return Row() != nullptr; }
  // No QObject stands behind a row, so Qt cannot tie the interface's life to one; GridAccessible
  // registers and deletes it by id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FGrid ? FGrid->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FGrid); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    const TkboInspectorRow* row = Row();
    if (!row) return {};
    if (t == QAccessible::Name) return row->Item->Editor()->GetName();
    if (t == QAccessible::Value || t == QAccessible::Description) return row->Item->Editor()->GetValue();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    TkboObjectInspector* inspector = InspectorOf(FGrid);
    if (!inspector || !Row()) return {};
    const int h = inspector->RowHeight();
    // Row 3 at height 17 starts 51 pixels below the grid's top. The grid's position moves with
    // scrolling, so the rectangle does too.
    return QRect(FGrid->mapToGlobal(QPoint(0, FIndex * h)), QSize(FGrid->width(), h));
  }
  QAccessible::Role role() const override { return QAccessible::Row; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.selectable = true;
    const TkboObjectInspector* inspector = InspectorOf(FGrid);
    s.selected = inspector && inspector->ItemIndex() == FIndex;
    s.expandable = Row() && Row()->Item->SubProperty();
    s.expanded = s.expandable && Row()->Item->Expanded;
    return s;
  }

 private:
  const TkboInspectorRow* Row() const {
    const TkboObjectInspector* inspector = InspectorOf(FGrid);
    return inspector ? inspector->Row(FIndex) : nullptr;
  }

  // Becomes null when the grid is destroyed; InspectorOf then finds nothing and the row reads as
  // invalid.
  QPointer<TkboInspectorGrid> FGrid;
  int FIndex;
};

// The place of an id in FChildren is its row's index. The list grows on demand and keeps its
// entries when the rows become fewer.
class GridAccessible : public QAccessibleWidget {
 public:
  explicit GridAccessible(TkboInspectorGrid* grid)
      : QAccessibleWidget(grid, QAccessible::Table, QStringLiteral("Properties")) {}
  ~GridAccessible() override {
    for (const QAccessible::Id id : std::as_const(FChildren)) QAccessible::deleteAccessibleInterface(id);
  }

  // The rows, then the edit and its buttons lying on them.
  int childCount() const override { return Rows() + QAccessibleWidget::childCount(); }
  // With 5 rows, index 4 is the last row and index 5 the first child widget.
  QAccessibleInterface* child(int index) const override {
    const int rows = Rows();
    if (index >= rows) return QAccessibleWidget::child(index - rows);
    if (index < 0) return nullptr;
    // Fills up to the index asked for: if child 3 comes first, rows 0 to 3 are registered, which
    // keeps each place equal to its row.
    while (FChildren.size() <= index)
      FChildren << QAccessible::registerAccessibleInterface(
          new RowAccessible(static_cast<TkboInspectorGrid*>(widget()), int(FChildren.size())));
    return QAccessible::accessibleInterface(FChildren.at(index));
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    const int rows = Rows();
    const int at = int(FChildren.indexOf(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(c))));
    // A known row beyond the present count has no index now.
    if (at >= 0) return at < rows ? at : -1;
    const int widgetAt = QAccessibleWidget::indexOfChild(c);
    return widgetAt >= 0 ? rows + widgetAt : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The edit and its buttons cover part of a row, so they are tried first.
    if (QAccessibleInterface* onTop = QAccessibleWidget::childAt(x, y)) return onTop;
    for (int i = 0; i < Rows(); ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }

 private:
  int Rows() const {
    const TkboObjectInspector* inspector = InspectorOf(widget());
    return inspector ? inspector->Count() : 0;
  }

  mutable QList<QAccessible::Id> FChildren;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* grid = dynamic_cast<TkboInspectorGrid*>(object)) return new GridAccessible(grid);
  // Null tells Qt that this factory has nothing for the object, and Qt asks the others.
  return nullptr;
}

}  // namespace

void kboInstallInspectorAccessibility() {
  // The initialiser of a local static runs on the first call alone; later calls install nothing.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void kboNotifyInspectorRows(TkboObjectInspector& inspector) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent reorder(inspector.Grid(), QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&reorder);
}

void kboNotifyInspectorFocus(TkboObjectInspector& inspector) {
  if (!QAccessible::isActive() || inspector.ItemIndex() < 0) return;
  QAccessibleEvent selection(inspector.Grid(), QAccessible::Selection);
  // The row index is the right child number because child() counts the rows first.
  selection.setChild(inspector.ItemIndex());
  QAccessible::updateAccessibility(&selection);
}
