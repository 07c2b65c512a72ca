// The workspace to assistive technology: its objects as children, then the
// inplace editor over them.
#include <gtest/gtest.h>

#include <QAccessible>

#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "tests/designer/workspace/workspace_window.h"

namespace {

// Queries the accessible interface of the workspace once and compares its children with the
// objects of the test window, by index, by rectangle and by screen point. It then shows and hides
// the inplace editor and deletes the memo through the workspace model. The same interface must
// follow each change, with no second query.
TEST(WorkspaceAccessible, ListsEachObjectWithNameClassRectangleAndSelection) {
  WorkspaceWindow w;
  w.Select({w.Shape});
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.Workspace);
  ASSERT_NE(iface, nullptr);
  ASSERT_EQ(iface->childCount(), 4);
  struct Expected {
    QString Name, Class;
    QRect Rect;  // in workspace pixels at scale 2
    bool Selected;
  };
  const Expected expected[] = {
      {QStringLiteral("MasterData1"), QStringLiteral("TkboMasterData"), QRect(0, 40, 1436, 200), false},
      {QStringLiteral("Memo1"), QStringLiteral("TkboMemoView"), QRect(20, 100, 200, 60), false},
      {QStringLiteral("Shape1"), QStringLiteral("TkboShapeView"), QRect(400, 100, 160, 80), true},
  };
  // Accessible rectangles are in screen pixels, so the workspace's origin is added to each
  // expected one.
  const QPoint origin = w.Workspace->mapToGlobal(QPoint(0, 0));
  for (int i = 0; i < 3; ++i) {
    QAccessibleInterface* child = iface->child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(QAccessible::Name), expected[i].Name);
    EXPECT_EQ(child->text(QAccessible::Description), expected[i].Class);
    EXPECT_EQ(child->rect(), expected[i].Rect.translated(origin));
    EXPECT_EQ(bool(child->state().selected), expected[i].Selected) << i;
    EXPECT_EQ(iface->indexOfChild(child), i);
    EXPECT_EQ(child->parent(), iface);
  }
  // The point (410, 110) lies in both the band's and the shape's rectangle, and the later child
  // wins.
  EXPECT_EQ(iface->childAt(origin.x() + 410, origin.y() + 110), iface->child(2));

  // The inplace editor follows the objects, found (and on top) once shown.
  QAccessibleInterface* editor = iface->child(3);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(QAccessible::Name), QStringLiteral("Inplace editor"));
  EXPECT_EQ(iface->indexOfChild(editor), 3);
  EXPECT_TRUE(editor->state().invisible);
  // A Qt widget counts as visible only while its ancestors are shown, hence the host first.
  w.Host.show();
  w.Model().InplaceObject = w.Memo;
  w.Model().ShowInplaceEditor();
  EXPECT_FALSE(editor->state().invisible);
  const QPoint overMemo = w.Workspace->mapToGlobal(QPoint(30, 110));
  EXPECT_EQ(iface->childAt(overMemo.x(), overMemo.y()), editor);
  w.Model().HideInplaceEditor();

  // A deleted object leaves the list.
  w.Select({w.Memo});
  w.Model().DeleteObjects();
  // Four children become three, and Shape1 moves up from index 2 to the memo's place.
  EXPECT_EQ(iface->childCount(), 3);
  EXPECT_EQ(iface->child(1)->text(QAccessible::Name), QStringLiteral("Shape1"));
}

}  // namespace
