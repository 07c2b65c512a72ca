// Lengths in the designer's unit: positions and sizes in pixels, paper and
// margins in millimetres, as tables per unit both ways; the locale's decimal
// separator in what is shown and either separator in what is typed; the same
// value in the inspector as in the status line; and absurd numbers refused
// or held through the inspector.
#include <gtest/gtest.h>

#include "designer/window/kboDesignerStatusBar.h"
#include "model/util/kboUtils.h"
#include "platform/graphics/kboUnits.h"
#include "tests/designtools/propeditors/property_editors_fixture.h"

namespace {

TEST_F(InspectorEditorsTest, LengthsShowInTheDesignersUnit) {
  const struct {
    TkboDesignerUnits Units;
    const char* Prop;
    double Pixels;
    const char* Shown;
  } cases[] = {
      {duCM, "Width", 96, "2.54"},       {duInches, "Width", 96, "1"}, {duPixels, "Width", 100, "100"},
      {duPixels, "Left", 12.5, "12.50"}, {duChars, "Width", 96, "10"}, {duChars, "Height", 34, "2"},
      {duChars, "Top", 10, "0.59"},      {duCM, "Height", 0, "0"},     {duInches, "Left", -48, "-0.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Prop) + " " + std::to_string(int(c.Units)) + " " + c.Shown);
    SetUnits(c.Units);
    const auto editor = EditorOf(Memo, QLatin1String(c.Prop));
    Memo->ClassType().FindProperty(QLatin1String(c.Prop))->SetFloat(Memo, c.Pixels);
    EXPECT_EQ(editor->GetValue(), QLatin1String(c.Shown));
  }
}

TEST_F(InspectorEditorsTest, TypedLengthsAreHeldInPixels) {
  const struct {
    TkboDesignerUnits Units;
    const char* Prop;
    const char* Typed;
    double Pixels;
  } cases[] = {
      {duCM, "Width", "5", 5 * kb1cm},  {duCM, "Width", "2,54", 2.54 * kb1cm},
      {duInches, "Left", " 1.5 ", 144}, {duPixels, "Height", "100", 100},
      {duChars, "Width", "3", 3 * 9.6}, {duChars, "Height", "3", 3 * 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Prop) + " " + c.Typed);
    SetUnits(c.Units);
    EditorOf(Memo, QLatin1String(c.Prop))->SetValue(QLatin1String(c.Typed));
    EXPECT_NEAR(Memo->ClassType().FindProperty(QLatin1String(c.Prop))->GetFloat(Memo), c.Pixels, 1e-9);
  }
}

TEST_F(InspectorEditorsTest, PaperShowsAndReadsInTheDesignersUnit) {
  Page->SetPaperWidth(210);
  Page->SetPaperHeight(297);
  const struct {
    TkboDesignerUnits Units;
    const char* Prop;
    const char* Shown;
  } cases[] = {
      {duCM, "PaperWidth", "21"},         {duPixels, "PaperWidth", "793.70"},
      {duInches, "PaperHeight", "11.69"}, {duChars, "PaperWidth", "82.68"},
      {duChars, "PaperHeight", "66.03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    SetUnits(c.Units);
    EXPECT_EQ(EditorOf(Page, QLatin1String(c.Prop))->GetValue(), QLatin1String(c.Shown));
  }
  const struct {
    TkboDesignerUnits Units;
    const char* Prop;
    const char* Typed;
    double Mm;
  } typed[] = {
      {duCM, "LeftMargin", "1.5", 15},
      {duInches, "TopMargin", "1", 25.4},
      {duPixels, "RightMargin", "96", 25.4},
      {duChars, "BottomMargin", "1", 17 * 25.4 / 96},
  };
  for (const auto& c : typed) {
    SCOPED_TRACE(c.Prop);
    SetUnits(c.Units);
    EditorOf(Page, QLatin1String(c.Prop))->SetValue(QLatin1String(c.Typed));
    EXPECT_NEAR(Page->ClassType().FindProperty(QLatin1String(c.Prop))->GetFloat(Page), c.Mm, 1e-9);
  }
}

TEST_F(InspectorEditorsTest, TheShownSeparatorIsTheLocales) {
  Settings.DecimalSeparator = u',';
  SetUnits(duCM);
  Memo->SetWidth(96);
  const auto editor = EditorOf(Memo, QStringLiteral("Width"));
  EXPECT_EQ(editor->GetValue(), "2,54");
  editor->SetValue(QStringLiteral("1.27"));
  EXPECT_NEAR(Memo->Width(), 1.27 * kb1cm, 1e-9);
  EXPECT_THROW(editor->SetValue(QStringLiteral("wide")), Exception);
  EXPECT_NEAR(Memo->Width(), 1.27 * kb1cm, 1e-9);
}

// A quarter and three quarters of an inch lie on a half hundredth of a
// centimetre, where a second conversion factor would round the other way.
// (Characters differ on purpose: the status line rounds them to cells.)
TEST_F(InspectorEditorsTest, TheInspectorShowsWhatTheStatusLineShows) {
  Form->SelectedObjects() = {Memo};
  const struct {
    TkboDesignerUnits Units;
    double Left, Width;
  } cases[] = {
      {duCM, 24, 72},
      {duCM, 136.63, 3998.93},
      {duInches, 24, 72.5},
      {duPixels, 12.5, 33.33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.Units)) + " " + std::to_string(c.Left));
    SetUnits(c.Units);
    Memo->SetBounds(c.Left, 10, c.Width, 20);
    Form->Commands().Display().NotifyPosition(TkboRect{c.Left, 10, c.Width, 20});
    const TkboDesignerStatusBar::TTexts& status = Form->Commands().Display().StatusPanels()->PositionTexts();
    ASSERT_FALSE(status[1].isEmpty());
    EXPECT_EQ(EditorOf(Memo, QStringLiteral("Left"))->GetValue(), status[0].section(u';', 0, 0));
    EXPECT_EQ(EditorOf(Memo, QStringLiteral("Width"))->GetValue(), status[1].section(u';', 0, 0));
  }
}

// Through the inspector: a refused text leaves the value and says why; a
// huge one is held where the object can still be drawn.
TEST_F(InspectorEditorsTest, AbsurdLengthsAreRefusedOrHeld) {
  SetUnits(duPixels);
  Inspect({Memo});
  const auto type = [&](const char* row, const char* text) {
    Inspector().SetValue(RowOf(QLatin1String(row)), QLatin1String(text));
  };
  type("Width", "-5");
  EXPECT_EQ(Memo->Width(), 96);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Invalid property value");
  type("Height", "1e300");
  EXPECT_EQ(Memo->Height(), kboMaxAttrNumber);
  type("Left", "-1e300");
  EXPECT_EQ(Memo->Left(), -kboMaxAttrNumber);
  type("Width", "nan");
  EXPECT_EQ(Memo->Width(), 96);
  // A line keeps its direction in a negative width.
  Inspect({Line});
  type("Width", "-40");
  EXPECT_EQ(Line->Width(), -40);
  Page->SetPaperWidth(210);
  Inspect({Page});
  type("PaperWidth", "-1");
  EXPECT_EQ(Page->PaperWidth(), 210);
  type("PaperHeight", "1e300");
  EXPECT_EQ(Page->PaperHeight(), kboMaxAttrNumber);
  // The page is still drawn.
  Form->repaint();
}

}  // namespace
