// The tool bar's own controls: the combo box's list width that the forms set
// but that never takes effect, and the bare panel that hosts controls.
#include <gtest/gtest.h>

#include <QLabel>

#include "preview/widgets/kboComboBox.h"
#include "preview/widgets/kboTBPanel.h"

TEST(ToolBarControls, ComboBoxListWidthStaysZero) {
  TkboComboBox box;
  box.addItems({QStringLiteral("25%"), QStringLiteral("50%")});
  box.resize(76, 21);
  for (int value : {200, 0, -1}) {
    box.SetListWidth(value);
    EXPECT_EQ(box.ListWidth(), 0) << value;
    // As a form description sets it.
    EXPECT_TRUE(box.setProperty("ListWidth", value));
    EXPECT_EQ(box.property("ListWidth").toInt(), 0) << value;
  }
  EXPECT_EQ(box.width(), 76);
  EXPECT_EQ(box.count(), 2);
}

TEST(ToolBarControls, PanelIsBareAndPlacesChildrenWhereTheySay) {
  TkboTBPanel panel;
  EXPECT_EQ(panel.size(), QSize(8, 8));
  EXPECT_EQ(panel.frameWidth(), 0);
  QLabel label(QStringLiteral("of 3"), &panel);
  label.move(48, 4);
  panel.resize(108, 23);
  panel.show();
  EXPECT_EQ(label.pos(), QPoint(48, 4));
  EXPECT_EQ(label.parentWidget(), &panel);
}
