/*
 * Checks the menus that the component editors offer for bands and subreports, and what running an
 * item does to the selected objects. A test adds bands to the test designer's page, sets the
 * selection, and gets an editor by its class info together with a new menu. GetMenuItems fills
 * that menu, which the tests read back as tags, captions and check marks; Execute takes a tag and
 * the new checked state and answers whether it found something to change. Both go by the
 * designer's selection, so it has to be set before either call.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "designtools/components/kboBandEditors.h"
#include "designtools/components/kboPageEditors.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboSubreport.h"
#include "tests/designer/test_designer.h"

namespace {

// Bands on the test designer's page, and the editors of the menu.
class BandEditorsTest : public ::testing::Test {
 protected:
  // Takes the class as a value, so that a table can list band kinds. The template overload comes
  // through here too and casts the result back to the class it asked for.
  TkboBand* AddBand(const kbo::ClassInfo& cls) {
    auto* band = kbo::As<TkboBand>(cls.Create(designer.Report()));
    band->SetParent(designer.ReportPage());
    return band;
  }
  template <class Band>
  Band* AddBand() {
    return static_cast<Band*>(AddBand(Band::StaticClassInfo()));
  }
  // A fresh menu filled by the editor of the class for Component.
  kbo::Owned<TkboComponentEditor> EditorFor(const kbo::ClassInfo& editor, TkboComponent* component) {
    // Replacing the menu deletes the one before along with its actions, so an editor from an
    // earlier call must not fill its menu after this.
    menu = std::make_unique<QMenu>();
    return kbo::Owned<TkboComponentEditor>(
        TkboComponentEditor::Create(editor, component, &designer, menu.get()));
  }
  // The tags in menu order, which the comparisons check as well. An action without data would read
  // as 0, the same as the item with tag 0.
  QList<int> Tags() const {
    QList<int> tags;
    for (QAction* action : menu->actions()) tags << action->data().toInt();
    return tags;
  }
  QStringList Captions() const {
    QStringList captions;
    for (QAction* action : menu->actions()) captions << action->text();
    return captions;
  }
  // Selects the component alone, since with two objects selected the band editors add no items.
  // The editor lives for one statement only; the actions stay in the menu, from which Tags, and
  // later Captions, read them.
  QList<int> MenuOf(const kbo::ClassInfo& editor, TkboComponent* component) {
    designer.SelectedObjects() = {component};
    EditorFor(editor, component)->GetMenuItems();
    return Tags();
  }

  TestDesigner designer;
  std::unique_ptr<QMenu> menu;
};

// Tags from 10 up are items that several kinds of band share, such as 10 for Stretch and 13 for
// Print Child If Invisible. Tags from 0 up belong to the single editor, so the same number differs
// between them: 3 is KeepFooter for a data band and ResetPageNumbers for a group header.
TEST_F(BandEditorsTest, MenusByBandNumber) {
  const struct {
    const kbo::ClassInfo& Band;
    const kbo::ClassInfo& Editor;
    bool Vertical;
    QList<int> Tags;
  } cases[] = {
      {TkboReportTitle::StaticClassInfo(), TkboBandEditor::StaticClassInfo(), false, {10, 11, 12, 13, 14}},
      {TkboReportSummary::StaticClassInfo(), TkboBandEditor::StaticClassInfo(), false, {10, 11, 12, 13, 14}},
      {TkboPageHeader::StaticClassInfo(), TkboPageHeaderEditor::StaticClassInfo(), false, {10, 13, 0}},
      {TkboPageFooter::StaticClassInfo(), TkboPageFooterEditor::StaticClassInfo(), false, {0, 1}},
      {TkboHeader::StaticClassInfo(), TkboHeaderEditor::StaticClassInfo(), false, {10, 11, 12, 13, 14, 0}},
      {TkboFooter::StaticClassInfo(), TkboBandEditor::StaticClassInfo(), false, {10, 11, 12, 13}},
      {TkboMasterData::StaticClassInfo(),
       TkboDataBandEditor::StaticClassInfo(),
       false,
       {10, 11, 12, 13, 14, 0, 1, 2, 3, 4}},
      {TkboMasterData::StaticClassInfo(), TkboDataBandEditor::StaticClassInfo(), true, {13, 14, 0, 1}},
      {TkboDataBand4::StaticClassInfo(), TkboDataBandEditor::StaticClassInfo(), true, {13, 14, 0, 1}},
      {TkboGroupHeader::StaticClassInfo(),
       TkboGroupHeaderEditor::StaticClassInfo(),
       false,
       {10, 11, 12, 13, 14, 0, 1, 2, 3}},
      {TkboGroupFooter::StaticClassInfo(), TkboBandEditor::StaticClassInfo(), false, {10, 11, 12, 13}},
      {TkboChild::StaticClassInfo(), TkboBandEditor::StaticClassInfo(), false, {10, 11, 12, 13, 14}},
      {TkboChild::StaticClassInfo(), TkboBandEditor::StaticClassInfo(), true, {13, 14}},
      {TkboColumnHeader::StaticClassInfo(), TkboColumnHeaderEditor::StaticClassInfo(), false, {10}},
      {TkboColumnFooter::StaticClassInfo(), TkboColumnFooterEditor::StaticClassInfo(), false, {}},
      {TkboOverlay::StaticClassInfo(), TkboOverlayEditor::StaticClassInfo(), false, {}},
  };
  // A vertical band loses the items 10 to 12, and a data band also 2 to 4: TkboMasterData goes
  // from ten items to 13, 14, 0 and 1. Earlier bands stay on the page, but MenuOf selects only the
  // current one.
  for (const auto& c : cases) {
    TkboBand* band = AddBand(c.Band);
    band->SetVertical(c.Vertical);
    EXPECT_EQ(MenuOf(c.Editor, band), c.Tags) << c.Band.Name().toStdString() << " vertical " << c.Vertical;
  }
}

TEST_F(BandEditorsTest, ThePageHeaderMenuReadsAsItsItemsAndShowsTheValues) {
  auto* band = AddBand<TkboPageHeader>();
  band->SetStretched(true);
  band->PrintOnFirstPage = false;
  MenuOf(TkboPageHeaderEditor::StaticClassInfo(), band);
  EXPECT_EQ(Captions(), QStringList({QStringLiteral("Stretch"), QStringLiteral("Print Child If Invisible"),
                                     QStringLiteral("Print On First Page")}));
  // Same order as the captions: Stretch is on, the other two are off.
  QList<bool> checks;
  for (QAction* action : menu->actions()) checks << action->isChecked();
  EXPECT_EQ(checks, QList<bool>({true, false, false}));
}

// The band editors change the first selected object only, offer nothing
// with two selected, report a change for any tag, and skip a protected band.
TEST_F(BandEditorsTest, TheFirstSelectedBandOnly) {
  auto* first = AddBand<TkboMasterData>();
  auto* second = AddBand<TkboMasterData>();
  designer.SelectedObjects() = {first, second};
  auto editor = EditorFor(TkboDataBandEditor::StaticClassInfo(), first);
  editor->GetMenuItems();
  EXPECT_TRUE(menu->actions().isEmpty());
  // Execute still works although the menu stayed empty; two selected objects only suppress the
  // items.
  EXPECT_TRUE(editor->Execute(3, true));
  EXPECT_TRUE(first->KeepFooter);
  EXPECT_FALSE(second->KeepFooter);
  EXPECT_TRUE(editor->Execute(11, true));
  EXPECT_TRUE(first->AllowSplit());
  EXPECT_TRUE(editor->Execute(99, true));

  first->SetRestrictions({rfDontModify});
  // The restriction is set after the editor was made and still counts, so it is looked up on each
  // run. The second band is unprotected, yet the editor does not move on to it.
  EXPECT_FALSE(editor->Execute(2, true));
  EXPECT_FALSE(first->KeepTogether);
  for (const kbo::ClassInfo* cls :
       {&TkboBandEditor::StaticClassInfo(), &TkboPageFooterEditor::StaticClassInfo(),
        &TkboColumnHeaderEditor::StaticClassInfo()})
    EXPECT_FALSE(EditorFor(*cls, first)->Execute(10, true)) << cls->Name().toStdString();
  EXPECT_FALSE(first->Stretched());
}

TEST_F(BandEditorsTest, ResetPageNumbersOnStartsANewPageOffLeavesIt) {
  auto* group = AddBand<TkboGroupHeader>();
  designer.SelectedObjects() = {group};
  auto editor = EditorFor(TkboGroupHeaderEditor::StaticClassInfo(), group);
  EXPECT_TRUE(editor->Execute(3, true));
  EXPECT_TRUE(group->ResetPageNumbers);
  EXPECT_TRUE(group->StartNewPage());
  EXPECT_TRUE(editor->Execute(3, false));
  EXPECT_FALSE(group->ResetPageNumbers);
  // The coupling works one way: switching the item on also sets StartNewPage, switching it off
  // clears ResetPageNumbers alone.
  EXPECT_TRUE(group->StartNewPage());
  EXPECT_TRUE(editor->Execute(2, true));
  EXPECT_TRUE(group->DrillDown);
}

TEST_F(BandEditorsTest, PageFooterColumnHeaderAndOverlayItems) {
  auto* footer = AddBand<TkboPageFooter>();
  designer.SelectedObjects() = {footer};
  // Tag 1 is the last-page item here; the first-page value has to stay as it was.
  EXPECT_TRUE(EditorFor(TkboPageFooterEditor::StaticClassInfo(), footer)->Execute(1, false));
  EXPECT_FALSE(footer->PrintOnLastPage);
  EXPECT_TRUE(footer->PrintOnFirstPage);

  auto* column = AddBand<TkboColumnHeader>();
  designer.SelectedObjects() = {column};
  EXPECT_TRUE(EditorFor(TkboColumnHeaderEditor::StaticClassInfo(), column)->Execute(10, true));
  EXPECT_TRUE(column->Stretched());

  auto* overlay = AddBand<TkboOverlay>();
  designer.SelectedObjects() = {overlay};
  // The overlay editor refuses even a tag that other bands know, whereas the data band editor
  // answers true to the unknown tag 99.
  EXPECT_FALSE(EditorFor(TkboOverlayEditor::StaticClassInfo(), overlay)->Execute(13, true));
  EXPECT_FALSE(overlay->PrintChildIfInvisible());
}

TEST_F(BandEditorsTest, PrintOnParentForAnySelectionSkippingAProtectedSubreport) {
  auto* band = AddBand<TkboMasterData>();
  auto* subreport = kbo::Create<TkboSubreport>(designer.Report());
  subreport->SetParent(band);
  // The band is selected too but has no part in this item: once the subreport is protected,
  // Execute returns false although the band could be modified.
  designer.SelectedObjects() = {subreport, band};
  auto editor = EditorFor(TkboSubreportEditor::StaticClassInfo(), subreport);
  editor->GetMenuItems();
  EXPECT_EQ(Captions(), QStringList{QStringLiteral("Print On Parent")});
  EXPECT_TRUE(editor->Execute(0, true));
  EXPECT_TRUE(subreport->PrintOnParent);
  subreport->SetRestrictions({rfDontModify});
  EXPECT_FALSE(editor->Execute(0, false));
  EXPECT_TRUE(subreport->PrintOnParent);
}

}  // namespace
