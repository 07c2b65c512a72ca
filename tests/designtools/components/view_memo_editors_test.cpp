// The view and text-object component editors: their menu items, and each
// item applied to a mixed selection with a protected text object in it.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "designer/seams/kboDialogOpeners.h"
#include "designtools/components/kboCustomMemoEditor.h"
#include "designtools/components/kboViewEditor.h"
#include "model/bases/kboRegistries.h"
#include "model/objects/kboFormat.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboStringList.h"
#include "tests/designer/test_designer.h"

namespace {

using Editor = TkboCustomMemoEditor;

// Three views on one data band are selected for each test: a text, a line, and a text that must
// not be modified. Run and Items get their editor from the registry, so the component passed in
// decides which editor works, while the selection decides which objects it changes.
class ViewMemoEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Band = kbo::Create<TkboMasterData>(Designer.ReportPage());
    Memo = Add<TkboMemoView>("Memo1");
    Line = Add<TkboLineView>("Line1");
    Locked = Add<TkboMemoView>("Locked1");
    Locked->SetRestrictions({rfDontModify});
    // The protected text is filled after its restriction is set: rfDontModify holds back the
    // editors, not the setters, so tests can still prepare the object directly.
    for (TkboCustomMemoView* memo : {Memo, Locked}) memo->Memo()->SetText(QStringLiteral("[Sum]"));
    Designer.SelectedObjects() = {Memo, Line, Locked};
  }
  // Openers are registered outside the fixture and would outlast the test, while those set here
  // point to a DialogDouble on the test's stack. They must be gone before another test opens a
  // dialog.
  void TearDown() override { kboClearDialogOpeners(); }

  template <class T>
  T* Add(const char* name) {
    auto* view = kbo::Create<T>(Band);
    view->SetName(QString::fromLatin1(name));
    return view;
  }
  // Runs the item of Tag as the menu opened for Component would.
  bool Run(TkboComponent* component, int tag, bool checked) {
    // No menu is passed, as Execute needs only the tag and the state. Each run gets a new editor,
    // so nothing carries over from one run to the next except the objects themselves.
    const kbo::Owned<TkboComponentEditor> editor(
        kboComponentEditors().GetComponentEditor(component, &Designer, nullptr));
    return editor->Execute(tag, checked);
  }
  // The items of the menu opened for Component: tag and checked state.
  QList<std::pair<int, bool>> Items(TkboComponent* component) {
    // Separators show up in the list with tag -1. The menu is declared before the editor and so
    // outlives it.
    QMenu menu;
    const kbo::Owned<TkboComponentEditor> editor(
        kboComponentEditors().GetComponentEditor(component, &Designer, &menu));
    editor->GetMenuItems();
    QList<std::pair<int, bool>> items;
    for (QAction* action : menu.actions()) items << std::pair{action->data().toInt(), action->isChecked()};
    return items;
  }

  TestDesigner Designer;
  TkboMasterData* Band = nullptr;
  TkboMemoView* Memo = nullptr;
  TkboLineView* Line = nullptr;
  TkboMemoView* Locked = nullptr;
};

TEST_F(ViewMemoEditorsTest, EachKindOfTextGetsTheTextEditorAndOtherViewsTheViewEditor) {
  auto* sysMemo = Add<TkboSysMemoView>("SysMemo1");
  auto* dmpMemo = Add<TkboDMPMemoView>("DMPMemo1");
  for (TkboComponent* object : QList<TkboComponent*>{Memo, sysMemo, dmpMemo, Line}) {
    const kbo::Owned<TkboComponentEditor> editor(
        kboComponentEditors().GetComponentEditor(object, &Designer, nullptr));
    ASSERT_TRUE(editor);
    const bool text = object != Line;
    EXPECT_TRUE(editor->ClassType().InheritsFrom(text ? TkboCustomMemoEditor::StaticClassInfo()
                                                      : TkboViewEditor::StaticClassInfo()));
    // Makes the answer exact: the editor of a line must be a view editor without being a text
    // editor.
    EXPECT_EQ(editor->ClassType().InheritsFrom(TkboCustomMemoEditor::StaticClassInfo()), text);
  }
}

TEST_F(ViewMemoEditorsTest, MenuShowsTheComponentsValuesInOrder) {
  Memo->SetWordWrap(false);
  Memo->SetHideZeros(true);
  Memo->SetStretchMode(smMaxHeight);
  Memo->SetShiftMode(smWhenOverlapped);
  Memo->SetPrintable(false);
  // Tags 40 and 41 show one stretch mode and 51 and 52 one shift mode, so no more than one of each
  // pair is checked: smMaxHeight checks 41 alone, smWhenOverlapped 52 alone. Word wrap and
  // printing were switched off, which leaves 4 and 54 unchecked.
  const QList<std::pair<int, bool>> expected = {
      {1, false}, {50, false}, {2, false}, {-1, false}, {3, false},  {4, false},
      {5, false}, {6, true},   {7, true},  {8, false},  {-1, false}, {40, false},
      {41, true}, {51, false}, {52, true}, {53, true},  {54, false},
  };
  EXPECT_EQ(Items(Memo), expected);
  // The line's own items (diagonal, stretch) come before the view items.
  const QList<std::pair<int, bool>> view = {{0, false},  {1, false}, {51, true},
                                            {52, false}, {53, true}, {54, true}};
  // Tag 1 is Stretch here, while the text menu above has an item 1 of its own: a tag has a meaning
  // only together with its editor. The untouched line shows the defaults, with 51 checked for
  // smAlways.
  EXPECT_EQ(Items(Line), view);
  QMenu menu;
  const kbo::Owned<TkboComponentEditor> editor(
      kboComponentEditors().GetComponentEditor(Memo, &Designer, &menu));
  editor->GetMenuItems();
  EXPECT_TRUE(menu.actions()[3]->isSeparator());
  EXPECT_EQ(menu.actions()[5]->text(), QStringLiteral("Word Wrap"));
}

TEST_F(ViewMemoEditorsTest, DotMatrixTextHasNoHtmlItem) {
  auto* dmpMemo = Add<TkboDMPMemoView>("DMPMemo1");
  const QList<std::pair<int, bool>> items = Items(dmpMemo);
  // One less than the 17 entries of the ordinary text menu, separators counted.
  EXPECT_EQ(items.size(), 16);
  for (const auto& item : items) EXPECT_NE(item.first, Editor::TagHTMLTags);
}

TEST_F(ViewMemoEditorsTest, TextItemsChangeOnlyUnprotectedTexts) {
  Memo->SetWordWrap(true);
  EXPECT_TRUE(Run(Memo, Editor::TagWordWrap, false));
  EXPECT_FALSE(Memo->WordWrap());
  EXPECT_TRUE(Locked->WordWrap());
  EXPECT_TRUE(Run(Memo, Editor::TagClear, true));
  EXPECT_EQ(Memo->Memo()->Count(), 0);
  // Trimmed, so that a line break at the end of the text does not matter to the comparison.
  EXPECT_EQ(Locked->Memo()->Text().trimmed(), QStringLiteral("[Sum]"));
  // Pairs each switch with the getter of the property it sets, so that one loop can read the value
  // from both the free and the protected text.
  const struct {
    int Tag;
    bool (TkboCustomMemoView::*Read)() const;
  } flags[] = {
      {Editor::TagAutoWidth, &TkboCustomMemoView::AutoWidth},
      {Editor::TagSuppress, &TkboCustomMemoView::SuppressRepeated},
      {Editor::TagHideZeros, &TkboCustomMemoView::HideZeros},
      {Editor::TagExpressions, &TkboCustomMemoView::AllowExpressions},
      {Editor::TagHTMLTags, &TkboCustomMemoView::AllowHTMLTags},
  };
  for (const auto& flag : flags) {
    // The flags do not all start with the same value, so the protected text is compared with its
    // own state before the runs.
    const bool lockedBefore = (Locked->*flag.Read)();
    // Both states are run: whatever the flag starts as, one of the two runs has to change it.
    for (bool checked : {true, false}) {
      EXPECT_TRUE(Run(Memo, flag.Tag, checked));
      EXPECT_EQ((Memo->*flag.Read)(), checked) << flag.Tag;
      EXPECT_EQ((Locked->*flag.Read)(), lockedBefore) << flag.Tag;
    }
  }
}

// Unchecking an item resets the mode even if the mode is not the item's own: with smActualHeight
// set, unchecking TagStretchToMax still ends in smDontStretch. Checking replaces whatever mode was
// there, as smActualHeight by smMaxHeight.
TEST_F(ViewMemoEditorsTest, StretchAndShiftItemsClearAnyModeWhenUnchecked) {
  const struct {
    int Tag;
    bool Checked;
    int Start;
    int Expected;
  } cases[] = {
      {Editor::TagStretch, true, smDontStretch, smActualHeight},
      {Editor::TagStretch, false, smMaxHeight, smDontStretch},
      {Editor::TagStretchToMax, true, smActualHeight, smMaxHeight},
      {Editor::TagStretchToMax, false, smActualHeight, smDontStretch},
  };
  for (const auto& c : cases) {
    Memo->SetStretchMode(TkboStretchMode(c.Start));
    Run(Memo, c.Tag, c.Checked);
    EXPECT_EQ(Memo->StretchMode(), c.Expected) << c.Tag << c.Checked;
  }
  const struct {
    int Tag;
    bool Checked;
    TkboShiftMode Start, Expected;
  } shifts[] = {
      {Editor::TagShift, false, smWhenOverlapped, smDontShift},
      {Editor::TagShift, true, smDontShift, smAlways},
      {Editor::TagShiftOver, true, smAlways, smWhenOverlapped},
      {Editor::TagShiftOver, false, smAlways, smDontShift},
  };
  for (const auto& c : shifts) {
    // Shift belongs to all views, so text and line both start from the row's mode, and running the
    // line's editor must change both. The protected text is not prepared and keeps smAlways
    // throughout.
    for (TkboView* view : {static_cast<TkboView*>(Memo), static_cast<TkboView*>(Line)})
      view->SetShiftMode(c.Start);
    EXPECT_TRUE(Run(Line, c.Tag, c.Checked));
    EXPECT_EQ(Memo->ShiftMode(), c.Expected) << c.Tag << c.Checked;
    EXPECT_EQ(Line->ShiftMode(), c.Expected) << c.Tag << c.Checked;
    EXPECT_EQ(Locked->ShiftMode(), smAlways);
  }
}

TEST_F(ViewMemoEditorsTest, ViewItemsChangeTextsAndLinesButNotProtectedOnes) {
  EXPECT_TRUE(Run(Memo, Editor::TagVisible, false));
  EXPECT_FALSE(Memo->Visible());
  EXPECT_FALSE(Line->Visible());
  EXPECT_TRUE(Locked->Visible());
  // This time the line's editor does the work, and the text follows as well: for view items it
  // makes no difference which selected object the menu was opened for.
  EXPECT_TRUE(Run(Line, Editor::TagPrintable, false));
  EXPECT_FALSE(Memo->GetPrintable());
  EXPECT_FALSE(Line->GetPrintable());
  EXPECT_TRUE(Locked->GetPrintable());
  // The line's editor knows no text items.
  Run(Line, Editor::TagWordWrap, false);
  EXPECT_TRUE(Memo->WordWrap());
}

TEST_F(ViewMemoEditorsTest, AnyItemReportsAChangeWhileAnUnprotectedTextIsSelected) {
  // The result tells whether the selection held an object that may be changed, not whether a value
  // changed; 99 is no item at all. With the protected text alone, text items and view items both
  // return false.
  for (int tag : {2, 3, 4, 5, 6, 7, 8, 40, 41, 51, 52, 53, 54, 99}) EXPECT_TRUE(Run(Memo, tag, true)) << tag;
  Designer.SelectedObjects() = {Locked};
  for (int tag : {2, 4, 51, 53}) EXPECT_FALSE(Run(Locked, tag, true)) << tag;
}

// A dialog double: it records what it was given and, when confirming,
// edits it as the dialog would.
struct DialogDouble {
  bool Confirm = true;
  // For comparing addresses only: the objects given may be gone once the run has ended.
  QList<TObject*> Given;
  std::function<void(TObject*)> Edit;
  // The opener keeps a pointer to this double, so the double must stay in place while the opener
  // is registered. Edit has to be set before a confirmed run, as calling an empty std::function
  // throws.
  TkboDialogOpener Opener() {
    return [this](TkboCustomDesigner&, TObject* object) {
      Given << object;
      if (Confirm) Edit(object);
      return Confirm;
    };
  }
};

TEST_F(ViewMemoEditorsTest, HyperlinkDialogEditsACopyAndItsLinkReachesUnprotectedViews) {
  DialogDouble dialog;
  // Sets the link and also gives the object the look of a link, two effects that spread
  // differently: the link goes to the unprotected selected views, the look only to the object the
  // dialog was opened for.
  dialog.Edit = [](TObject* object) {
    auto* view = kbo::As<TkboView>(object);
    view->Hyperlink()->SetKind(hkAnchor);
    view->Hyperlink()->SetValue(QStringLiteral("Total"));
    kboShowAsLink(*view);
  };
  kboSetDialogOpener(TkboDesignerDialog::ddHyperlink, dialog.Opener());
  const TColor lockedColor = Locked->Font()->Color();

  // Cancelling must leave no trace, whether the menu was opened for a free text or for the
  // protected one.
  for (TkboComponent* component : QList<TkboComponent*>{Memo, Locked}) {
    dialog.Confirm = false;
    EXPECT_FALSE(Run(component, Editor::TagHyperlink, true));
    EXPECT_EQ(Memo->Hyperlink()->Kind(), hkURL);
    EXPECT_EQ(Line->Hyperlink()->Kind(), hkURL);
    EXPECT_EQ(Memo->Cursor(), crDefault);
  }
  dialog.Confirm = true;
  // Returns true although the component itself is protected, because its copy passed the new link
  // on to the text and the line.
  EXPECT_TRUE(Run(Locked, Editor::TagHyperlink, true));
  // Two cancelled runs and one confirmed. Each handed over an object other than the selected
  // texts, which is why cancelling needs no undo.
  ASSERT_EQ(dialog.Given.size(), 3);
  for (TObject* given : dialog.Given) {
    EXPECT_NE(given, Memo);
    EXPECT_NE(given, Locked);
  }
  for (TkboView* view : {static_cast<TkboView*>(Memo), static_cast<TkboView*>(Line)}) {
    EXPECT_EQ(view->Hyperlink()->Kind(), hkAnchor);
    EXPECT_EQ(view->Hyperlink()->Value(), QStringLiteral("Total"));
  }
  EXPECT_EQ(Locked->Hyperlink()->Kind(), hkURL);
  EXPECT_EQ(Locked->Cursor(), crDefault);
  EXPECT_EQ(Locked->Font()->Color(), lockedColor);
  // Opened for an unprotected text, the look goes to that text alone.
  EXPECT_EQ(Memo->Cursor(), crDefault);
  EXPECT_TRUE(Run(Memo, Editor::TagHyperlink, true));
  EXPECT_EQ(Memo->Cursor(), crHandPoint);
  EXPECT_EQ(Memo->Font()->Color(), clNavy);
  EXPECT_TRUE(Memo->Font()->Style().Contains(fsUnderline));
  // The line has had the link since the run before, but its cursor stays the default.
  EXPECT_EQ(Line->Cursor(), crDefault);
}

TEST_F(ViewMemoEditorsTest, DisplayFormatsConfirmedOnOneTextReachAllUnprotectedTexts) {
  auto* memo2 = Add<TkboMemoView>("Memo2");
  auto* memo3 = Add<TkboMemoView>("Memo3");
  // Added behind the three from SetUp, so the selection now mixes three free texts, a line and a
  // protected text.
  Designer.SelectedObjects() << memo2 << memo3;
  DialogDouble dialog;
  dialog.Edit = [](TObject* object) {
    auto* memo = kbo::As<TkboCustomMemoView>(object);
    ASSERT_TRUE(memo);
    // The copy carries the text of the original, so the dialog can show what it is formatting.
    EXPECT_EQ(memo->Memo()->Text().trimmed(), QStringLiteral("[Sum]"));
    memo->GetDisplayFormat()->SetKind(fkNumeric);
    memo->GetDisplayFormat()->SetFormatStr(QStringLiteral("%2.2f"));
  };
  kboSetDialogOpener(TkboDesignerDialog::ddDisplayFormat, dialog.Opener());

  dialog.Confirm = false;
  EXPECT_FALSE(Run(Memo, Editor::TagFormat, true));
  // A cancelled dialog does not even leave an empty format behind in the text's list.
  EXPECT_EQ(Memo->Formats()->Count(), 0);
  dialog.Confirm = true;
  EXPECT_TRUE(Run(Memo, Editor::TagFormat, true));
  for (TkboCustomMemoView* memo :
       {static_cast<TkboCustomMemoView*>(Memo), static_cast<TkboCustomMemoView*>(memo2),
        static_cast<TkboCustomMemoView*>(memo3)}) {
    // Exactly one: the confirmed format is the text's only entry, not one added behind a default.
    ASSERT_EQ(memo->Formats()->Count(), 1);
    EXPECT_EQ(memo->Formats()->Items(0)->Kind(), fkNumeric) << memo->Name().toStdString();
    EXPECT_EQ(memo->Formats()->Items(0)->FormatStr(), QStringLiteral("%2.2f"));
  }
  EXPECT_EQ(Locked->Formats()->Count(), 0);
  // Opened for the protected text, the dialog edits its copy only.
  Memo->Formats()->Clear();
  // Memo's formats were just cleared, so the numeric kind read next comes from this run and is not
  // left over from the one before. The copy of the protected text served as the source, and the
  // protected text itself still has no format.
  EXPECT_TRUE(Run(Locked, Editor::TagFormat, true));
  EXPECT_EQ(Memo->GetDisplayFormat()->Kind(), fkNumeric);
  EXPECT_EQ(Locked->Formats()->Count(), 0);
  EXPECT_NE(dialog.Given.back(), Locked);
}

}  // namespace
