/*
 * Checks the editors of pictures and lines: the items they put first in the menu, and how a run
 * reaches the selected objects of their kind. The fixture makes a title band on the test
 * designer's page, and Add places views on it. Each test selects several views but opens the
 * editor for the first, fills the menu once and then calls Execute with tags.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "designtools/components/kboLineEditor.h"
#include "designtools/components/kboPictureEditor.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "tests/designer/test_designer.h"

namespace {

// Lines and pictures on a band of the test designer's page.
class ViewFamilyEditorsTest : public ::testing::Test {
 protected:
  ViewFamilyEditorsTest() {
    band = kbo::Create<TkboReportTitle>(designer.Report());
    band->SetParent(designer.ReportPage());
  }
  template <class V>
  V* Add() {
    auto* view = kbo::Create<V>(designer.Report());
    view->SetParent(band);
    return view;
  }
  template <class E>
  kbo::Owned<TkboComponentEditor> EditorFor(TkboComponent* component) {
    // Nothing here empties the shared menu, and the tests find items by position, so each test
    // calls GetMenuItems just once.
    return kbo::Owned<TkboComponentEditor>(
        TkboComponentEditor::Create(E::StaticClassInfo(), component, &designer, &menu));
  }
  QStringList Captions() const {
    QStringList captions;
    for (QAction* action : menu.actions())
      captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Separators keep their place in the list, so an index into the captions is also an index into
    // the menu's actions.
    return captions;
  }

  TestDesigner designer;
  TkboBand* band;
  QMenu menu;
};

// Two pictures and a memo selected: the picture items are offered for the
// selection and apply to both pictures, the memo untouched.
TEST_F(ViewFamilyEditorsTest, PictureItemsApplyToEverySelectedPicture) {
  auto* first = Add<TkboPictureView>();
  auto* second = Add<TkboPictureView>();
  auto* memo = Add<TkboMemoView>();
  designer.SelectedObjects() = {first, second, memo};
  second->SetCenter(true);
  auto editor = EditorFor<TkboPictureEditor>(first);
  editor->GetMenuItems();
  EXPECT_EQ(Captions().mid(0, 6),
            QStringList({QStringLiteral("Auto Size"), QStringLiteral("Stretch"), QStringLiteral("Center"),
                         QStringLiteral("Keep Aspect Ratio"), QStringLiteral("-"), QStringLiteral("Shift")}));
  // Only the second picture is centred. The editor was opened for the first, so the item stays
  // unchecked.
  EXPECT_FALSE(menu.actions()[2]->isChecked());
  EXPECT_TRUE(editor->Execute(3, false));
  EXPECT_FALSE(first->KeepAspectRatio());
  EXPECT_FALSE(second->KeepAspectRatio());
  EXPECT_TRUE(editor->Execute(1, true));
  EXPECT_TRUE(first->Stretched() && second->Stretched());

  // A protected picture is skipped; with none left nothing changed.
  second->SetRestrictions({rfDontModify});
  EXPECT_TRUE(editor->Execute(2, true));
  EXPECT_TRUE(first->Center());
  EXPECT_TRUE(second->Center());
  first->SetRestrictions({rfDontModify});
  // The memo leaves the selection here, so that nothing but protected pictures remains and Execute
  // has no target.
  designer.SelectedObjects() = {first, second};
  EXPECT_FALSE(editor->Execute(2, false));
  EXPECT_TRUE(first->Center());
}

TEST_F(ViewFamilyEditorsTest, LinesSwitchDiagonalAndStretchToMaxHeight) {
  auto* line = Add<TkboLineView>();
  auto* other = Add<TkboLineView>();
  line->SetStretchMode(smMaxHeight);
  designer.SelectedObjects() = {line, other};
  auto editor = EditorFor<TkboLineEditor>(line);
  editor->GetMenuItems();
  EXPECT_EQ(Captions().mid(0, 3),
            QStringList({QStringLiteral("Diagonal"), QStringLiteral("Stretch"), QStringLiteral("Shift")}));
  EXPECT_FALSE(menu.actions()[0]->isChecked());
  EXPECT_TRUE(menu.actions()[1]->isChecked());
  EXPECT_TRUE(editor->Execute(0, true));
  EXPECT_TRUE(line->Diagonal() && other->Diagonal());
  EXPECT_TRUE(editor->Execute(1, false));
  // A line's Stretch switches between smDontStretch and smMaxHeight, unlike the Stretch item of a
  // text, which sets smActualHeight. The second line, never set by hand, ends at smMaxHeight
  // through the selection.
  EXPECT_EQ(line->StretchMode(), smDontStretch);
  EXPECT_TRUE(editor->Execute(1, true));
  EXPECT_EQ(other->StretchMode(), smMaxHeight);
}

}  // namespace
