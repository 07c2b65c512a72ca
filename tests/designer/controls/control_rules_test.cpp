/*
 * Checks the rules behind the designer's small controls as plain functions, without making a
 * widget: they take numbers and return marks, indexes, sides or captions. The ruler cases mostly
 * go through Summarize, which boils a list of marks down to counts and first positions. The colour
 * table is state shared by the whole process, so the test that changes it resets it before and
 * after.
 */
#include <gtest/gtest.h>

#include "designer/controls/kboColorTable.h"
#include "designer/controls/kboFrameSample.h"
#include "designer/controls/kboRulerMarks.h"

namespace {

// Labels 6 px a digit, the width the tests take for the ruler's font.
int DigitWidth(const QString& text) { return 6 * int(text.size()); }

struct RulerSummary {
  int Labels = 0, Majors = 0, Middles = 0, Minors = 0;
  QString FirstLabel;
  // A FirstTickPos of -1 means no mark yet. An empty list leaves it so, and the check for 250 then
  // fails instead of passing on nothing.
  double FirstLabelPos = 0, FirstTickPos = -1;
};

// The default length matters to the character rulers: 800 px hold 83 spans of 9.6 px, so the
// widest label is 12 px against a limit of 6.72.
RulerSummary Summarize(TkboRulerUnits units, double scale, bool vertical = false, int start = 0,
                       double length = 800) {
  RulerSummary s;
  for (const TkboRulerMark& m : kboRulerMarks(units, scale, vertical, start, length, DigitWidth)) {
    if (s.FirstTickPos < 0) s.FirstTickPos = m.Pos;
    if (!m.Label.isEmpty()) {
      if (!s.Labels++) {
        s.FirstLabel = m.Label;
        s.FirstLabelPos = m.Pos;
      }
    }
    s.Majors += m.Length == 6;
    s.Middles += m.Length == 4;
    s.Minors += m.Length == 2;
  }
  return s;
}

TEST(ControlRulesTest, RulerTicksAndLabelsByUnitAndScale) {
  struct Case {
    const char* Name;
    TkboRulerUnits Units;
    double Scale;
    bool Vertical;
    QString FirstLabel;
    double FirstLabelPos;
    bool Middles, Minors;
  } cases[] = {
      {"cm at scale 1: labels each cm, half-cm ticks, no mm", ruCM, 1, false, "1", 37.7953, true, false},
      {"cm from scale 1.085: mm ticks", ruCM, 1.09, false, "1", 37.7953 * 1.09, true, true},
      {"cm below 0.556: no half-cm ticks", ruCM, 0.55, false, "1", 37.7953 * 0.55, false, false},
      {"pixels at scale 1: labels every 100", ruPixels, 1, false, "100", 100, true, false},
      {"inches", ruInches, 1, false, "1", 96, true, true},
      // "83" is wider than 0.7 of a 9.6 px span: every second label.
      {"characters across", ruChars, 1, false, "2", 19.2, false, false},
      {"characters down", ruChars, 1, true, "2", 34, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const RulerSummary s = Summarize(c.Units, c.Scale, c.Vertical);
    EXPECT_EQ(s.FirstLabel, c.FirstLabel);
    // The tolerance is tighter than the rounding of 37.7953: an exact 96 / 2.54 = 37.795276 would
    // miss by 0.000024, so the rule has to use the same rounded figure.
    EXPECT_NEAR(s.FirstLabelPos, c.FirstLabelPos, 1e-6);
    EXPECT_EQ(s.Middles > 0, c.Middles);
    EXPECT_EQ(s.Minors > 0, c.Minors);
  }
}

TEST(ControlRulesTest, RulerStartAndDegenerateScales) {
  // Nothing before the first visible pixel.
  EXPECT_GE(Summarize(ruPixels, 1, false, 250).FirstTickPos, 250);
  // A scale of 0 or less used to loop for ever; a vanishing one would too.
  for (const double scale : {0.0, -1.0, 1e-12})
    EXPECT_TRUE(kboRulerMarks(ruCM, scale, false, 0, 800, DigitWidth).empty()) << scale;
  // A label too wide for a major's span is written every second one.
  const auto wide = [](const QString&) { return 30; };
  // 30 px exceed 0.7 * 37.7953 = 26.5, and 400 px reach just past the tenth centimetre, so the
  // list ends at "10".
  std::vector<QString> labels;
  for (const TkboRulerMark& m : kboRulerMarks(ruCM, 1, false, 0, 400, wide))
    if (!m.Label.isEmpty()) labels.push_back(m.Label);
  EXPECT_EQ(labels, (std::vector<QString>{"2", "4", "6", "8", "10"}));
}

TEST(ControlRulesTest, ColorTableAndCustomColors) {
  kboResetColorTable();
  EXPECT_EQ(kboColorTable()[size_t(kboColorSelectorIndex(10, 10))], clNone);  // the top-left cell
  EXPECT_EQ(kboColorSelectorIndex(10, 116), -1);                              // "Other..."
  // Far right of the eight columns, x is held to the last one instead of giving -1.
  EXPECT_EQ(kboColorSelectorIndex(200, 10), 7);
  kboAddCustomColor(0x00000080);  // already there
  // Slot 40 opens the last row. A colour the table already has takes no slot there.
  EXPECT_EQ(kboColorTable()[40], clBtnFace);
  for (TColor c = 1; c <= 9; ++c) kboAddCustomColor(0x00123400 + c);
  // The ninth pushed the first out of the last row.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kboColorTable()[size_t(40 + i)], TColor(0x00123402 + i));
  kboResetColorTable();
}

TEST(ControlRulesTest, LineStylesSidesAndColorNames) {
  EXPECT_EQ(kboLineStyleAt(3), 0);
  EXPECT_EQ(kboLineStyleAt(-40), 0);
  EXPECT_EQ(kboLineStyleAt(21 + 16), 2);
  // Fits rows of 16 px below a 5 px margin: (37 - 5) / 16 = 2. Positions outside the rows are held
  // to 0 and 5.
  EXPECT_EQ(kboLineStyleAt(500), 5);

  struct Side {
    int X, Y;
    std::optional<TkboFrameType> Hit;
  } sides[] = {{50, 10, ftTop},      {50, 90, ftBottom},     {10, 50, ftLeft},      {90, 50, ftRight},
               {8, 8, std::nullopt}, {92, 92, std::nullopt}, {50, 50, std::nullopt}};
  for (const Side& s : sides) EXPECT_EQ(kboFrameSampleSide(s.X, s.Y, 100, 100), s.Hit) << s.X << "," << s.Y;

  EXPECT_EQ(kboColorCaption(0x000000FF), QStringLiteral("Red"));
  // TColor keeps red in its low byte, as the case above shows, so this caption is the number
  // itself, blue first, and not an RGB triple.
  EXPECT_EQ(kboColorCaption(0x00FF8000), QStringLiteral("$FF8000"));
}

}  // namespace
