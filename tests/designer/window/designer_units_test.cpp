// The designer's units, zoom limits, status texts and control state as
// plain functions, without a window.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <limits>

#include "designer/core/kboDesignerUnits.h"
#include "designer/window/kboCommandIds.h"
#include "designer/window/kboDesignerControlState.h"
#include "designer/window/kboFormatCommands.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/dotmatrix/kboDMPClass.h"

namespace {

// Checks the plain functions behind the designer window: unit conversion, zoom and paper limits,
// status texts, the selection description and the enabling of controls. The DesignerUnits tests
// pass bare numbers; the SelectionTest ones build a small report and ask about objects in it.
// Control states come from kboControlState, which gets a filled TkboControlStateInput and no
// window. The expected numbers rest on 96 pixels to the inch, 37.7953 to the centimetre, and a
// character cell of 9.6 by 17 pixels.
TEST(DesignerUnits, MillimetresConvertPerUnitAndBack) {
  struct Case {
    TkboDesignerUnits Units;
    bool Horizontal;
    double Mm, Units_;
  } cases[] = {
      {duCM, true, 25, 2.5},
      {duInches, false, 25.4, 1},
      {duPixels, true, 25.4, 96},
      // Characters round to whole cells: 37.7953 / 9.6 and / 17.
      {duChars, true, 10, 4},
      {duChars, false, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Units));
    EXPECT_NEAR(kboMmToUnits(c.Units, c.Mm, c.Horizontal), c.Units_, 1e-9);
  }
  // Characters are left out of the way back because rounding loses the fraction: 10 mm gives 4
  // cells across, and 4 cells give about 10.16 mm.
  for (const Case& c : cases) {
    if (c.Units != duChars) {
      EXPECT_NEAR(kboUnitsTomm(c.Units, c.Units_, c.Horizontal), c.Mm, 1e-9);
    }
  }
  // Back from characters whole cells come out, the precision lost.
  EXPECT_NEAR(kboUnitsTomm(duChars, 4, true), 4 * 9.6 / 3.77953, 1e-9);
  // The cell count is rounded before it is converted: 2.4 rows become 2, so about 9 mm come out.
  EXPECT_NEAR(kboUnitsTomm(duChars, 2.4, false), 2 * 17 / 3.77953, 1e-9);
}

TEST(DesignerUnits, EachUnitHasItsCaptionAndGrid) {
  // The three sizes are the grid steps for centimetres, inches and pixels, each in its own unit.
  // The grid comes back in pixels: 0.25 inch gives 0.25 * 96 = 24.
  const TkboGridSizes sizes{0.5, 0.25, 8};
  EXPECT_EQ(kboUnitGrid(duCM, sizes).CaptionKey, "dsCm");
  EXPECT_EQ(kboUnitGrid(duCM, sizes).GridType, gt1cm);
  EXPECT_NEAR(kboUnitGrid(duCM, sizes).X, 37.7953 * 0.5, 1e-9);
  EXPECT_EQ(kboUnitGrid(duInches, sizes).GridType, gt1in);
  EXPECT_DOUBLE_EQ(kboUnitGrid(duInches, sizes).Y, 24);
  EXPECT_EQ(kboUnitGrid(duPixels, sizes).GridType, gt1pt);
  EXPECT_DOUBLE_EQ(kboUnitGrid(duPixels, sizes).X, 8);
  // The character grid takes none of the three sizes; its step is the cell itself.
  const TkboUnitGrid chars = kboUnitGrid(duChars, sizes);
  EXPECT_EQ(chars.GridType, gtChar);
  EXPECT_DOUBLE_EQ(chars.X, 9.6);
  EXPECT_DOUBLE_EQ(chars.Y, 17);
}

TEST(DesignerUnits, TheScaleStaysBetweenATenthAndTwenty) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Zero stands for no scale given and becomes 100%, while a negative scale goes to the lower
  // limit. NaN must also end at a limit, though it fails every ordinary comparison.
  const struct {
    double In, Out;
    const char* Text;
  } cases[] = {{0, 1, "100%"},     {25, 20, "2000%"},  {-1, 0.1, "10%"},  {nan, 0.1, "10%"},
               {inf, 20, "2000%"}, {1.5, 1.5, "150%"}, {0.05, 0.1, "10%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.In);
    EXPECT_DOUBLE_EQ(kboClampScale(c.In), c.Out);
    EXPECT_EQ(kboScaleText(kboClampScale(c.In)), c.Text);
  }
}

// A page's side at the largest zoom fits a widget, whatever the file says.
TEST(DesignerUnits, AbsurdPaperSizesAreHeldWithinAWidget) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 210 mm is 793.7 pixels, rounded to 794. Negative sizes become 0 without counting as clamped;
  // only sizes over the limit and NaN set the flag.
  const struct {
    double Mm;
    int Pixels;  // -1: the limit
    bool Clamped;
  } cases[] = {{210, 794, false}, {0, 0, false},   {-5, 0, false},    {1e7, -1, true},
               {1e300, -1, true}, {nan, -1, true}, {-1e300, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mm);
    bool clamped = false;
    const int pixels = kboDesignPixels(c.Mm, clamped);
    EXPECT_EQ(clamped, c.Clamped);
    if (c.Pixels >= 0) {
      EXPECT_EQ(pixels, c.Pixels);
    }
    // The page's side at the largest zoom, with 10 pixels on either side and one more, must not
    // exceed Qt's largest widget size. This is checked for each case, so the limit's own value
    // need not be written here.
    EXPECT_LE(10 + pixels * kboMaxScale + 10 + 1, double(QWIDGETSIZE_MAX));
  }
}

TEST(DesignerUnits, StatusTextsPerUnitAndDragMode) {
  using enum TkboDesignMode1;
  // Chosen to give easy numbers: 1 cm from the left, 2 cm from the top, 96 pixels (one inch or 10
  // cells) wide and 34 pixels (2 rows) high. While scaling, the last two are read as factors, so
  // 96 shows as 9600 percent.
  const TkboRect rect{37.7953, 75.5906, 96, 34};
  const struct Case {
    const char* Name;
    TkboDesignerUnits Units;
    bool Dragging;
    TkboDesignMode1 Mode;
    bool OnlyPage;
    const char *Position, *Size, *Scale;
  } cases[] = {
      {"cm at rest", duCM, false, dmNone, false, "1.00; 2.00", "2.54; 0.90", ""},
      {"inches at rest", duInches, false, dmNone, false, "0.39; 0.79", "1.00; 0.35", ""},
      {"pixels at rest", duPixels, false, dmNone, false, "37.80; 75.59", "96.00; 34.00", ""},
      {"characters round", duChars, false, dmNone, false, "4.00; 4.00", "10.00; 2.00", ""},
      {"only the page: no size", duCM, false, dmNone, true, "1.00; 2.00", "", ""},
      {"moving", duCM, true, dmMove, false, "1.00; 2.00", "2.54; 0.90", ""},
      {"inserting", duPixels, true, dmInsertObject, false, "37.80; 75.59", "96.00; 34.00", ""},
      // Scaling gives factors in place of the size.
      {"scaling", duCM, true, dmScale, false, "1.00; 2.00", "", "%9600.00; %3400.00"},
      {"a rubber band shows nothing", duCM, true, dmSelectionRect, false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TkboPositionTexts texts = kboPositionTexts({rect, c.Units, c.Dragging, c.Mode, c.OnlyPage});
    EXPECT_EQ(texts.Position, c.Position);
    EXPECT_EQ(texts.Size, c.Size);
    EXPECT_EQ(texts.Scale, c.Scale);
  }
  // Besides the texts, the position comes back as numbers in the chosen unit.
  const TkboPositionTexts cm = kboPositionTexts({rect, duCM, false, dmNone, false});
  EXPECT_NEAR(cm.Left, 1, 1e-9);
  EXPECT_NEAR(cm.Top, 2, 1e-9);
  EXPECT_EQ(kboCaretText(12, 5), "12; 5");
}

// A report with one page, a master band and a memo on it, plus a data set that stands apart from
// the report until a test adds it.
class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Report = kbo::Create<TkboReport>(nullptr);
    Page = kbo::Create<TkboReportPage>(Report);
    Band = kbo::Create<TkboMasterData>(Page);
    Band->SetName("MasterData1");
    Memo = kbo::Create<TkboMemoView>(Band);
    Memo->SetName("Memo1");
    Customers = kbo::Create<TkboUserDataSet>(nullptr);
    Customers->SetUserName("Customers");
  }
  void TearDown() override {
    // Only the report and the data set were created without an owner, so only these two are freed
    // here. The report goes first, as its band and memo may still refer to the data set.
    TObject::Free(Report);
    TObject::Free(Customers);
  }
  TkboReport* Report;
  TkboReportPage* Page;
  TkboMasterData* Band;
  TkboMemoView* Memo;
  TkboUserDataSet* Customers;
};

TEST_F(SelectionTest, TheDescriptionNamesTheObjectWithItsDataOrText) {
  Memo->SetText("[Page#]");
  EXPECT_EQ(kboSelectionDescription(*Report, Memo, 1), "Memo1: [Page#]");
  // A long text is cut to its first 128 characters; the name and colon before it don't count.
  Memo->SetText(QString(300, u'x'));
  EXPECT_EQ(kboSelectionDescription(*Report, Memo, 1), "Memo1: " + QString(128, u'x'));
  Report->DataSets()->Add(Customers);
  Memo->SetDataSet(Customers);
  Memo->SetDataField("Name");
  // The memo still holds its long text, so this also shows that a bound field goes before the
  // text.
  EXPECT_EQ(kboSelectionDescription(*Report, Memo, 1), "Memo1: Customers.\"Name\"");
  Band->SetDataSet(Customers);
  EXPECT_EQ(kboSelectionDescription(*Report, Band, 1), "MasterData1: Customers");
  auto* group = kbo::Create<TkboGroupHeader>(Page);
  group->SetName("GroupHeader1");
  group->Condition = "Customers.\"City\"";
  EXPECT_EQ(kboSelectionDescription(*Report, group, 1), "GroupHeader1: Customers.\"City\"");
  // The count decides here: with two objects selected the text is empty, even though an object is
  // passed.
  EXPECT_EQ(kboSelectionDescription(*Report, Memo, 2), "");
  EXPECT_EQ(kboSelectionDescription(*Report, nullptr, 0), "");
}

// The enabling table: which controls a selection on a page enables.
TEST_F(SelectionTest, TheEnablingTableFollowsSelectionPageAndCounts) {
  auto* line = kbo::Create<TkboLineView>(Band);
  auto* picture1 = kbo::Create<TkboPictureView>(Band);
  auto* picture2 = kbo::Create<TkboPictureView>(Band);
  auto* dialog = kbo::Create<TkboDialogPage>(Report);
  kbo::Create<TkboDataPage>(Report);
  using namespace kboFormatTag;
  const QList<int> fontControls{FontName, FontSize, Bold, Italic, Underline, FontColor};
  // Sides and look are separate lists because a line turns the look on but the sides off.
  const QList<int> frameSides{FrameTop, FrameBottom, FrameLeft, FrameRight};
  const QList<int> frameLook{FrameColor, FrameStyle, FrameWidth};
  struct Case {
    const char* Name;
    TkboPage* OnPage;
    QList<TkboComponent*> Selected;
    // Controls in neither list are not checked, so a row states only what it is about.
    QList<int> On, Off;
  };
  // The first two rows differ only in the number of pictures: one has no font controls, but two
  // together enable them. A null page stands for the code page.
  const QList<Case> cases = {
      {"two objects without fonts enable the font controls",
       Page,
       {picture1, picture2},
       fontControls + frameSides + QList<int>{cmDelete, cmGroup, cmScale},
       {cmEdit}},
      {"one picture: no font controls", Page, {picture1}, {cmEdit, FrameTop}, fontControls},
      {"one line: sides off, colour and style on", Page, {line}, frameLook, frameSides},
      {"a memo: text alignment and style",
       Page,
       {Memo},
       fontControls + QList<int>{TextAlignLeft, Style, FillColor},
       {}},
      {"the page alone: nothing to delete", Page, {Page}, {cmPageSettings}, {cmDelete, cmCut, cmGroup}},
      {"a dialog page: no zoom box", dialog, {dialog}, {}, {cmScale, cmPageSettings, cmZoomTool}},
      {"the code page: cut, copy, select all",
       nullptr,
       {},
       {cmCut, cmCopy, cmSelectAll},
       {cmRedo, cmEdit, cmScale}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TkboControlStateInput input;
    input.Report = Report;
    input.Page = c.OnPage;
    input.Selected = c.Selected;
    input.ObjectsCount = 6;
    const TkboControlState state = kboControlState(input);
    for (const int id : c.On) EXPECT_TRUE(state.IsEnabled(id)) << id;
    for (const int id : c.Off) EXPECT_FALSE(state.IsEnabled(id)) << id;
    // Checked in each row: the tab order shows on the dialog page and on no other.
    EXPECT_EQ(state.TabOrderVisible, c.OnPage == dialog);
  }
}

TEST_F(SelectionTest, CountsRestrictionsAndTheModifiedStateEnableTheCommands) {
  kbo::Create<TkboDataPage>(Report);
  TkboControlStateInput input;
  input.Report = Report;
  input.Page = Page;
  input.Selected = {Page};
  // Captures the input by reference and works the state out anew at each call, so every assignment
  // below shows in the next check. The settings add up from step to step.
  const auto enabled = [&input](int id) { return kboControlState(input).IsEnabled(id); };
  EXPECT_FALSE(enabled(cmUndo));
  input.UndoCount = 2;
  EXPECT_TRUE(enabled(cmUndo));
  input.RedoCount = 1;
  EXPECT_TRUE(enabled(cmRedo));
  EXPECT_FALSE(enabled(cmSave));
  input.Modified = true;
  EXPECT_TRUE(enabled(cmSave));
  // Modified is still true, so it is the restriction alone that turns saving off.
  input.Restrictions = TkboDesignerRestrictions({drDontSaveReport, drDontChangePageOptions});
  EXPECT_FALSE(enabled(cmSave));
  EXPECT_FALSE(enabled(cmPageSettings));
  // Two pages: the last design page can't go; a third one can.
  EXPECT_FALSE(enabled(cmDeletePage));
  kbo::Create<TkboReportPage>(Report);
  EXPECT_TRUE(enabled(cmDeletePage));
  // This replaces the earlier restrictions. The third page is still there, so deleting is now
  // refused by the restriction and not by the page count.
  input.Restrictions = TkboDesignerRestrictions({drDontDeletePage});
  EXPECT_FALSE(enabled(cmDeletePage));
}

TEST_F(SelectionTest, ADotMatrixTextGetsItsStyleChecksAndTheFontButton) {
  Report->SetDotMatrixReport(true);
  auto* dmpPage = kbo::Create<TkboDMPPage>(Report);
  auto* text = kbo::Create<TkboDMPMemoView>(dmpPage);
  text->SetFontStyle(TkboDMPFontStyles({fsxBold, fsxCondensed}));
  TkboControlStateInput input;
  input.Report = Report;
  input.Page = dmpPage;
  input.Selected = {text};
  const TkboControlState state = kboControlState(input);
  using namespace kboFormatTag;
  EXPECT_TRUE(state.FontDropDown);
  // Each style sets one bit: the two styles set bits 0 and 5, which makes 1 + 32 = 33.
  EXPECT_EQ(state.DmpFontStyle, (1u << 0) | (1u << 5));
  EXPECT_TRUE(state.IsEnabled(FontDialog));
  // The font button stays usable while the font name and style boxes are off.
  EXPECT_FALSE(state.IsEnabled(FontName));
  EXPECT_FALSE(state.IsEnabled(Style));
}

}  // namespace
