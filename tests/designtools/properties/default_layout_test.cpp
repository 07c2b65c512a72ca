// The inspector in the designer window's default layout: the names of the
// common objects read whole beside values that show whole too, an unset
// reference beside its dialog button included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "designer/window/kboSettingsCommands.h"
#include "designtools/properties/kboPropertyEdit.h"
#include "designtools/properties/kboPropertyGrid.h"
#include "tests/designtools/propeditors/property_editors_fixture.h"

namespace {

TEST_F(InspectorEditorsTest, TheDefaultLayoutShowsNamesAndValuesWhole) {
  Form->Commands().Settings().RestoreState(true, false);
  // The docks take their sizes once the window has placed them.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  TkboObjectInspector& inspector = Inspector();
  const QFontMetrics metrics(inspector.Grid()->font());
  // Where the grid starts a name of the first level: its expand box left.
  constexpr int nameLeft = 13;
  for (TObject* obj : QList<TObject*>{Page, Band, Memo, Picture, Line}) {
    SCOPED_TRACE(obj->ClassName().toStdString());
    Inspect({obj});
    ASSERT_GT(inspector.Count(), 0);
    for (const TkboInspectorRow& row : inspector.Rows()) {
      const QString name = row.Item->Editor()->GetName();
      EXPECT_LT(nameLeft + metrics.horizontalAdvance(name), inspector.SplitPos() - 1) << name.toStdString();
    }
  }
  // The rows overflow the box: its scroll bar is part of the width.
  EXPECT_TRUE(inspector.Box()->verticalScrollBar()->isVisible());
  Inspect({Picture});
  inspector.SetItemIndex(RowOf(QStringLiteral("Picture")));
  const TkboInspectorEdit& edit = *inspector.Edit();
  ASSERT_TRUE(edit.EditBtn()->isVisible());
  EXPECT_EQ(edit.text(), "(Not assigned)");
  // The text and the edit's margins of 2 pixels on each side.
  EXPECT_LE(edit.fontMetrics().horizontalAdvance(edit.text()) + 4, edit.width());
}

}  // namespace
