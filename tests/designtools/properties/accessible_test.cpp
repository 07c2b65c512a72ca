/*
 * Checks the accessibility tree of the inspector's grid: the rows are children 0 to Count() - 1
 * with the edit after them, and a row reports its name, value, selection and place until the
 * selection drops it.
 */
#include <QAccessible>

#include "tests/designtools/properties/property_window_fixture.h"

namespace {

TEST_F(InspectorTest, TheGridIsATableOfNamedRowsWithTheirValues) {
  Select({Memo});
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->role(), QAccessible::Table);
  // The rows, then the edit and its buttons.
  ASSERT_GT(grid->childCount(), Inspector->Count());
  EXPECT_EQ(grid->child(Inspector->Count())->role(), QAccessible::EditableText);
  const int width = RowOf(QStringLiteral("Width"));
  QAccessibleInterface* row = grid->child(width);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(QAccessible::Name), "Width");
  EXPECT_EQ(row->text(QAccessible::Value), "100");
  EXPECT_EQ(grid->indexOfChild(row), width);
  EXPECT_EQ(row->parent(), grid);
  Inspector->SetItemIndex(width);
  EXPECT_TRUE(row->state().selected);
  const QRect r = row->rect();
  EXPECT_EQ(grid->childAt(r.center().x(), r.center().y()), row);

  // Rows are read as they are now: a smaller selection leaves none behind.
  Select({});
  // Without rows Count() is 0, so the edit has moved up to child 0. The old row pointer can still
  // be called and answers as invalid.
  EXPECT_EQ(grid->child(0)->role(), QAccessible::EditableText);
  EXPECT_FALSE(row->isValid());
  EXPECT_TRUE(row->text(QAccessible::Name).isEmpty());
}

}  // namespace
