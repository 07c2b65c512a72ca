// Units of report geometry: report pixels stand for those of a screen at 96
// pixels per inch, whatever the screen or printer that shows them.
#pragma once

class QScreen;

constexpr int kboScreenPixelsPerInch = 96;
constexpr double kboMmPerInch = 25.4;
// The same resolution as image files state it, rounded to whole dots.
constexpr int kboScreenDotsPerMetre = int(kboScreenPixelsPerInch * 1000 / kboMmPerInch + 0.5);

constexpr double kb1cm = 37.7953;
constexpr double kb01cm = 3.77953;  // pixels per millimetre
constexpr double kb1in = kboScreenPixelsPerInch;
constexpr double kb01in = 9.6;
// One character cell of dot-matrix pages.
constexpr double kb1CharX = 9.6;
constexpr double kb1CharY = 17;

// A screen finer than report pixels, on which controls leave a little more
// room; false without a screen.
bool kboHighDpi(const QScreen* screen);
