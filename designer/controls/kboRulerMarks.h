// What a ruler beside the workspace shows, apart from painting it: the ticks
// and labels of its units at a scale. A label stands in place of its tick.
#pragma once

#include <QString>
#include <functional>
#include <vector>

enum TkboRulerUnits { ruCM, ruInches, ruPixels, ruChars };

// Pixels between two ticks, and every how many ticks a major (labelled) and
// a middle one comes.
struct TkboRulerStep {
  double Step;
  int Major;
  int Middle;
};
TkboRulerStep kboRulerStep(TkboRulerUnits units, double scale, bool vertical);

struct TkboRulerMark {
  double Pos;     // pixels from the origin
  int Length;     // of the tick; 0 for a label
  QString Label;  // drawn instead of the tick when not empty
};

// The marks of a ruler measuring Length pixels whose first visible pixel is
// Start. TextWidth measures a label in the ruler's font: a label too wide
// for the space between two majors is written every second or fourth one.
// A scale that leaves no room between ticks (zero, negative, or below a
// millionth of the length) gives no marks.
std::vector<TkboRulerMark> kboRulerMarks(TkboRulerUnits units, double scale, bool vertical, int start,
                                         double length, const std::function<int(const QString&)>& textWidth);
