// Band arrangement on the workspace model: the order and stacking of the
// bands, views re-attached to the band under them, dialog controls placed
// into container controls, and a band grown to its children.
#include <gtest/gtest.h>

#include <QFrame>
#include <QPushButton>
#include <algorithm>

#include "designer/workspace/kboWorkspaceModel.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboDialogForm.h"
#include "model/report/kboPage.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/designer/workspace/workspace_window.h"

namespace {

// Builds small report and dialog pages, runs the workspace model over them and compares the
// parents and positions that result. The model works on object lists that it shares with its
// fixture, so the lists must be refreshed, or set by hand, before the bands are adjusted. The
// report fixture draws on the test designer's lists, while the dialog fixture keeps its own and so
// controls their order. The control template here wraps a plain Qt widget and answers by its flag
// whether it takes children, which gives the dialog tests a container and a non-container.
template <class W, bool Container>
class TTestControl : public TkboDialogControl {
 public:
  explicit TTestControl(TComponent* owner) : TkboDialogControl(owner) { InitControl(new W()); }
  bool AcceptChild(TkboComponent*) override { return Container; }
};

class TTestPanel : public TTestControl<QFrame, true> {
  KBO_CLASS(TTestPanel, TkboDialogControl)
 public:
  using TTestControl::TTestControl;
};

class TTestButton : public TTestControl<QPushButton, false> {
  KBO_CLASS(TTestButton, TkboDialogControl)
 public:
  using TTestControl::TTestControl;
};

}  // namespace

KBO_CLASS_INFO(TTestPanel, c) {}
KBO_CLASS_INFO(TTestButton, c) {}

namespace {

// With Mm at 3.77953 this is 18.89765, the top expected of the first stacked band.
constexpr double Caption = 5 * Mm;  // the caption strip of the centimetre grid

// The test designer's report page under a workspace model with captions
// shown on the centimetre grid.
class WorkspaceBands : public ::testing::Test {
 protected:
  // The model is handed the designer's own lists, which is why Arrange has only to refresh the
  // designer.
  WorkspaceBands() : model(designer.Objects(), designer.SelectedObjects()) {
    model.SetPage(page);
    model.SetShowBandCaptions(true);
  }

  template <class T>
  T* Band(const char* name, double top, double height = 20) {
    return AddObject<T>(page, name, 0, top, 718, height);
  }
  TkboMemoView* Memo(TkboComponent* parent, double left, double top) {
    return AddObject<TkboMemoView>(parent, "Memo1", left, top, 50, 10);
  }
  // Refreshes the lists first, so that the model sees objects added since the last call, then
  // adjusts the bands. With stick false, views are taken off their bands and not attached again.
  void Arrange(bool stick = true) {
    designer.UpdateObjects();
    model.AdjustBands(stick);
  }

  // Must stay declared before the page and the model, since both are initialised from it.
  TestDesigner designer;
  TkboReportPage* page = designer.ReportPage();
  TkboWorkspaceModel model;
};

// ---------------------------------------------------------------------------
// Stacking

TEST_F(WorkspaceBands, BandsStackInTheirOrderWithGroupGaps) {
  using Make = TkboBand* (*)(TkboComponent*);
  struct BandOf {
    Make make;
    const char* name;
    double top;
    // The head must stand earlier in the list, because the index is looked up among the bands made
    // so far; -1 means that the band is nobody's child.
    int childOf = -1;  // the index of the band whose Child it is
  };
  // A top is the previous bottom plus BandsGap plus the caption strip, rounded to the nearest step
  // of gridY, and the group gap is added after that. For the first case, 18.89765 + 20 + 18.89765
  // = 57.7953 is 15.29 steps, so T goes to 15 steps, 56.69295. D comes to 95.5906, which rounds to
  // 25 steps or 94.48825, and the gap of 37.7953 makes it 132.28355. In points, 16 + 20 + 16 = 52
  // rounds to 14 steps before 40 is added.
  struct Case {
    const char* what;
    std::vector<BandOf> bands;
    // Names in stacking order with their new tops.
    std::vector<std::pair<const char*, double>> stacked;
    bool titleBeforeHeader = false;
    int bandsGap = 0;
    double gridY = Mm;
    TkboGridType gridType = gt1cm;
  };
  const Make header = [](TkboComponent* p) -> TkboBand* { return kbo::Create<TkboPageHeader>(p); };
  const Make title = [](TkboComponent* p) -> TkboBand* { return kbo::Create<TkboReportTitle>(p); };
  const Make data = [](TkboComponent* p) -> TkboBand* { return kbo::Create<TkboMasterData>(p); };
  const Make footer = [](TkboComponent* p) -> TkboBand* { return kbo::Create<TkboPageFooter>(p); };
  const Make summary = [](TkboComponent* p) -> TkboBand* { return kbo::Create<TkboReportSummary>(p); };
  const Make columnFooter = [](TkboComponent* p) -> TkboBand* { return kbo::Create<TkboColumnFooter>(p); };
  const Make child = [](TkboComponent* p) -> TkboBand* { return kbo::Create<TkboChild>(p); };
  // Each band one caption strip below the one before on the millimetre
  // grid: 18.89765, 56.69295, 94.48825 ...; the group gap is 1 cm.
  const Case cases[] = {
      {"header, title, data",
       {{header, "H", 300}, {title, "T", 200}, {data, "D", 500}},
       {{"H", 18.89765}, {"T", 56.69295}, {"D", 132.28355}}},
      {"title before header",
       {{header, "H", 300}, {title, "T", 200}, {data, "D", 500}},
       {{"T", 18.89765}, {"H", 56.69295}, {"D", 132.28355}},
       true},
      {"footer last, summary and column footer above it",
       {{footer, "F", 0}, {summary, "S", 10}, {columnFooter, "CF", 20}, {data, "D", 500}},
       {{"D", 18.89765}, {"CF", 94.48825}, {"S", 132.28355}, {"F", 170.07885}}},
      {"a child follows its head from far away and takes its group",
       {{header, "H", 0}, {data, "D", 300}, {child, "C", 900, 0}},
       {{"H", 18.89765}, {"C", 56.69295}, {"D", 132.28355}}},
      {"BandsGap 4 below a band of 20 at 18.89765",
       {{data, "A", 10}, {data, "B", 50}},
       {{"A", 18.89765}, {"B", 60.47248}},
       false,
       4},
      {"tops ordered as numbers, of any size and sign",
       {{data, "Million", 1000000}, {data, "Big", 200000}, {data, "Three", 3}, {data, "Minus", -5}},
       {{"Minus", 18.89765}, {"Three", 56.69295}, {"Big", 94.48825}, {"Million", 132.28355}}},
      {"equal tops: the later band first",
       {{data, "First", 50}, {data, "Second", 50}},
       {{"Second", 18.89765}, {"First", 56.69295}}},
      {"grid step 0: no rounding",
       {{data, "A", 10}, {data, "B", 50}},
       {{"A", 18.89765}, {"B", 57.7953}},
       false,
       0,
       0},
      {"grid step below 0: no rounding",
       {{data, "A", 10}, {data, "B", 50}},
       {{"A", 18.89765}, {"B", 57.7953}},
       false,
       0,
       -Mm},
      {"points: caption 16, gap 40",
       {{header, "H", 0}, {data, "D", 100}},
       {{"H", 16}, {"D", 14 * Mm + 40}},
       false,
       0,
       Mm,
       gt1pt},
      {"no grid: no group gap",
       {{header, "H", 0}, {data, "D", 100}},
       {{"H", 18.89765}, {"D", 56.69295}},
       false,
       0,
       Mm,
       gtNone},
      {"dialog grid: no group gap",
       {{header, "H", 0}, {data, "D", 100}},
       {{"H", 16}, {"D", 14 * Mm}},
       false,
       0,
       Mm,
       gtDialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty page, and the update that follows takes the last case's bands
    // out of the shared lists.
    page->Clear();
    designer.UpdateObjects();
    model.SetGridType(gt1cm);
    model.SetGridType(c.gridType);
    // Set after the grid type, so that the case's own vertical step is in force whatever the
    // change of type does to the steps.
    model.SetGrid(model.GridX(), c.gridY);
    model.SetBandsGap(c.bandsGap);
    page->TitleBeforeHeader = c.titleBeforeHeader;
    std::vector<TkboBand*> bands;
    for (const BandOf& b : c.bands) {
      bands.push_back(b.make(page));
      bands.back()->SetName(QLatin1String(b.name));
      bands.back()->SetBounds(0, b.top, 718, 20);
      // The cast relies on the case table: an entry with childOf set must be one made by the child
      // maker.
      if (b.childOf >= 0) bands.at(b.childOf)->SetChild(static_cast<TkboChild*>(bands.back()));
    }
    Arrange();
    // The bands were gathered in the order of creation; sorting them by their new tops lets the
    // names be compared in stacking order.
    std::sort(bands.begin(), bands.end(), [](auto* a, auto* b) { return a->Top() < b->Top(); });
    // Stops the case here on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(bands.size(), c.stacked.size());
    for (size_t i = 0; i < bands.size(); ++i) {
      EXPECT_EQ(bands[i]->Name(), QLatin1String(c.stacked[i].first)) << i;
      EXPECT_NEAR(bands[i]->Top(), c.stacked[i].second, 1e-9) << c.stacked[i].first;
    }
  }
}

// The memo at 220 on the page lies in A, which spans 200 to 250, so it gets the top 220 - 200 = 20
// there. B stays above A although it was made later.
TEST_F(WorkspaceBands, FreeBandsKeepTheirTopsWhileViewsAreReattached) {
  model.SetFreeBands(true);
  auto* a = Band<TkboMasterData>("A", 200, 50);
  auto* b = Band<TkboMasterData>("B", 100, 50);
  TkboMemoView* memo = Memo(page, 10, 220);
  Arrange();
  EXPECT_EQ(a->Top(), 200);
  EXPECT_EQ(b->Top(), 100);
  EXPECT_EQ(memo->Parent(), a);
  EXPECT_EQ(memo->Top(), 20);
}

// The data band gets the first place in the stack, as if the vertical band were not on the page.
TEST_F(WorkspaceBands, VerticalBandsTakeNoPartInStacking) {
  auto* vertical = Band<TkboMasterData>("V", 500);
  vertical->SetVertical(true);
  TkboMemoView* memo = Memo(vertical, 0, 5);
  auto* data = Band<TkboMasterData>("D", 300);
  Arrange();
  // Held at the page's top, as a vertical band starts, not stacked.
  EXPECT_EQ(vertical->Top(), 0);
  EXPECT_NEAR(data->Top(), Caption, 1e-9);
  EXPECT_EQ(memo->Parent(), vertical);
}

// ---------------------------------------------------------------------------
// Re-parenting

TEST_F(WorkspaceBands, AViewJoinsTheBandItsTopAndLeftLieIn) {
  // Only the memo's top left corner decides. At top 150 the memo hangs wholly below the band and
  // still joins it. The bottom edge is included with a tolerance that lets 150.00009 in and keeps
  // 150.001 out, the right edge is excluded, and a left of -10 is still accepted.
  struct Case {
    const char* what;
    double left, top;  // on the page
    bool inBand;
  };
  // The band spans 100 to 150 down and 0 to 718 across.
  const Case cases[] = {
      {"on the top edge", 10, 100, true},     {"inside", 10, 120, true},
      {"on the bottom edge", 10, 150, true},  {"within the tolerance below", 10, 150.00009, true},
      {"below the band", 10, 150.001, false}, {"above the band", 10, 99.999, false},
      {"left of the page", -10, 120, true},   {"near the right edge", 717.9, 120, true},
      {"at the right edge", 718, 120, false},
  };
  model.SetFreeBands(true);
  auto* band = Band<TkboMasterData>("D", 100, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TkboMemoView* memo = Memo(page, c.left, c.top);
    Arrange();
    EXPECT_EQ(memo->Parent(), c.inBand ? static_cast<TkboComponent*>(band) : page);
    // Changing the parent must not move the memo on the page: at 120 it keeps its absolute top
    // while its own top becomes 120 - 100 = 20.
    EXPECT_DOUBLE_EQ(memo->AbsTop(), c.top);
    EXPECT_DOUBLE_EQ(memo->Top(), c.inBand ? c.top - 100 : c.top);
    // Freed so that the next round arranges one memo only, with the band left in place for all
    // rounds.
    TObject::Free(memo);
  }
}

// Tops are relative to the parent, so they are converted both ways: 300 in the band at 100 is 400
// on the page, and 130 on the page is 30 back in the band.
TEST_F(WorkspaceBands, AViewOffAllBandsKeepsItsPlaceAndComesBack) {
  model.SetFreeBands(true);
  auto* band = Band<TkboMasterData>("D", 100, 50);
  TkboMemoView* memo = Memo(band, 10, 10);
  memo->SetTop(300);  // dragged below the band
  Arrange();
  EXPECT_EQ(memo->Parent(), page);
  EXPECT_EQ(memo->Top(), 400);
  memo->SetTop(130);
  Arrange();
  EXPECT_EQ(memo->Parent(), band);
  EXPECT_EQ(memo->Top(), 30);
}

// The memo's own top stays 10 while the band goes from 200 to 18.89765, so on the page the memo
// moves from 210 to 28.89765.
TEST_F(WorkspaceBands, ViewsFollowTheirStackedBand) {
  auto* band = Band<TkboMasterData>("D", 200, 50);
  TkboMemoView* memo = Memo(band, 10, 10);
  Arrange();
  EXPECT_NEAR(band->Top(), Caption, 1e-9);
  EXPECT_EQ(memo->Parent(), band);
  EXPECT_EQ(memo->Top(), 10);
}

// The model has to change the memo's top from 120 to 20 when it changes the parent, even under
// rfDontMove. The restriction must be in force again afterwards, which the refused SetTop at the
// end shows.
TEST_F(WorkspaceBands, RestrictionsDoNotBlockTheReattachingAndStay) {
  model.SetFreeBands(true);
  auto* band = Band<TkboMasterData>("D", 100, 50);
  TkboMemoView* memo = Memo(page, 10, 120);
  memo->SetIsDesigning(true);
  memo->SetRestrictions({rfDontMove});
  Arrange();
  EXPECT_EQ(memo->Parent(), band);
  EXPECT_EQ(memo->Top(), 20);
  EXPECT_EQ(memo->Restrictions(), TkboRestrictions{rfDontMove});
  memo->SetTop(0);  // still refused
  EXPECT_EQ(memo->Top(), 20);
}

TEST_F(WorkspaceBands, WithoutStickViewsOnlyLeaveTheirBand) {
  model.SetFreeBands(true);
  auto* band = Band<TkboMasterData>("D", 100, 50);
  TkboMemoView* memo = Memo(band, 10, 10);
  // The memo lies well inside the band and would stay there with stick on; without it the memo
  // goes to the page at 100 + 10 = 110.
  Arrange(false);
  EXPECT_EQ(memo->Parent(), page);
  EXPECT_EQ(memo->Top(), 110);
  EXPECT_TRUE(band->Objects().isEmpty());
}

// The memo is made before both bands and must still come after them, while the report and the page
// close the list.
TEST_F(WorkspaceBands, BandsComeFirstInObjects) {
  TkboMemoView* memo = Memo(page, 10, 500);
  auto* a = Band<TkboMasterData>("A", 100);
  auto* b = Band<TkboMasterData>("B", 200);
  Arrange();
  const QList<TkboComponent*> expected{a, b, memo, designer.Report(), page};
  EXPECT_EQ(designer.Objects(), expected);
}

// ---------------------------------------------------------------------------
// Dialog controls

class WorkspaceDialogControls : public ::testing::Test {
 protected:
  // The panel covers 50 to 250 across and 40 to 140 down, and the button's corner at (70, 60) lies
  // in it, though both start as children of the page. The BringToFront hook only counts its calls.
  WorkspaceDialogControls() : model(objects, selected) {
    dialog = kbo::Create<TkboDialogPage>(designer.Report());
    model.SetPage(dialog);
    model.BringToFront = [this] { ++raised; };
    panel = AddObject<TTestPanel>(dialog, "Panel1", 50, 40, 200, 100);
    button = AddObject<TTestButton>(dialog, "Button1", 70, 60, 80, 25);
  }
  // Refills the list from the dialog before adjusting; a test that needs a certain order of
  // controls fills the list itself instead.
  void Arrange() {
    objects = dialog->AllObjects();
    model.AdjustBands(true);
  }
  // Maps to the form and not to the parent widget, so that positions can be compared across a
  // change of parent.
  QPoint OnForm(TkboDialogControl* c) const { return c->Control()->mapTo(dialog->Form(), QPoint(0, 0)); }

  TestDesigner designer;
  // Declared before the model, which is constructed from both lists and is destroyed before them.
  kbo::WeakList<TkboComponent> objects, selected;
  TkboWorkspaceModel model;
  TkboDialogPage* dialog;
  TTestPanel* panel;
  TTestButton* button;
  int raised = 0;
};

// The button's position becomes relative to the panel, 70 - 50 and 60 - 40, and its Qt widget must
// change parent too. No call to bring anything to front is expected on the way in.
TEST_F(WorkspaceDialogControls, AControlDroppedIntoAPanelBecomesItsChild) {
  const QPoint before = OnForm(button);
  Arrange();
  EXPECT_EQ(button->Parent(), panel);
  EXPECT_EQ(button->Left(), 20);
  EXPECT_EQ(button->Top(), 20);
  EXPECT_EQ(button->Control()->parentWidget(), panel->Control());
  EXPECT_EQ(OnForm(button), before);
  EXPECT_EQ(raised, 0);
}

TEST_F(WorkspaceDialogControls, AControlDraggedOutOfItsPanelGoesBackToThePage) {
  Arrange();
  button->SetLeft(300);  // past the panel's right edge
  // Taken after the button was moved, so that the comparison covers only what the change of parent
  // does.
  const QPoint before = OnForm(button);
  Arrange();
  EXPECT_EQ(button->Parent(), dialog);
  // The left of 300 in the panel at 50 is 350 on the page, and the top goes back to 40 + 20 = 60.
  EXPECT_EQ(button->Left(), 350);
  EXPECT_EQ(button->Top(), 60);
  EXPECT_EQ(OnForm(button), before);
  EXPECT_EQ(raised, 1);
}

// A container can take a control only if it stands earlier in the list, whatever the geometry
// says. A button in between is passed over and does not hide the panel behind it.
TEST_F(WorkspaceDialogControls, OnlyTheNearestContainerBeforeTheControlTakesIt) {
  // A second button also under the first one's corner: buttons hold no controls.
  auto* cover = AddObject<TTestButton>(dialog, "Button2", 60, 50, 100, 50);
  struct Case {
    const char* what;
    QList<TkboComponent*> objects;
    TkboComponent* parent;
  };
  const Case cases[] = {
      {"the panel before it", {panel, button}, panel},
      {"the panel after it", {button, panel}, dialog},
      {"only a button before it", {cover, button}, dialog},
      {"a button between the panel and it", {panel, cover, button}, panel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last round may have left the button in the panel. The parent is reset first because the
    // bounds are relative to it.
    button->SetParent(dialog);
    button->SetBounds(70, 60, 80, 25);
    // Set directly, since Arrange would replace this order with the dialog's own.
    objects = c.objects;
    model.AdjustBands(true);
    EXPECT_EQ(button->Parent(), c.parent);
  }
}

// ---------------------------------------------------------------------------
// Fitting a band to its objects

TEST_F(WorkspaceBands, FitBandToObjectsGrowsTheBandAndMovesChildrenDown) {
  struct Case {
    const char* what;
    double memoTop, memoHeight;
    double height;        // the band's height afterwards
    double memoTopAfter;  // the memo's
  };
  const Case cases[] = {
      {"all inside: nothing changes", 10, 20, 50, 10},
      {"below the bottom: the band grows", 40, 30, 70, 40},
      {"above the top: all move down", -10, 20, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->Clear();
    auto* band = Band<TkboMasterData>("D", 100, 50);
    auto* memo = AddObject<TkboMemoView>(band, "Memo1", 0, c.memoTop, 50, c.memoHeight);
    auto* other = AddObject<TkboMemoView>(band, "Memo2", 0, 30, 50, 20);
    model.FitBandToObjects(band);
    EXPECT_EQ(band->Height(), c.height);
    EXPECT_EQ(memo->Top(), c.memoTopAfter);
    // The second memo must move by the same distance as the first, 0 in the first two cases and 10
    // in the third.
    EXPECT_EQ(other->Top(), 30 + c.memoTopAfter - c.memoTop);
  }
}

// The memo from -20 to 180 would, if it counted, be moved down by 20 and make the band 200 high.
// Aligned to the bottom or to the client area it counts for neither.
TEST_F(WorkspaceBands, FitBandToObjectsIgnoresChildrenThatFollowTheBand) {
  for (TkboAlign align : {baBottom, baClient}) {
    SCOPED_TRACE(int(align));
    page->Clear();
    auto* band = Band<TkboMasterData>("D", 100, 50);
    auto* memo = AddObject<TkboMemoView>(band, "Memo1", 0, -20, 50, 200);
    memo->SetAlign(align);
    model.FitBandToObjects(band);
    EXPECT_EQ(band->Height(), 50);
    EXPECT_EQ(memo->Top(), -20);
  }
}

}  // namespace
