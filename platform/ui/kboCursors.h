// Mouse cursors as numbers, as the component library numbers them: the
// standard shapes are 0 and below; programs enter their own cursors under
// positive numbers.
#pragma once

#include <cstdint>

using TCursor = int16_t;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
// An older name of the four-way arrow.
constexpr TCursor crSize = crSizeAll;

class QCursor;

// The screen's cursor table: the standard numbers stand for Qt's shapes;
// a program enters its own cursors under positive numbers. A number with no
// entry gives the arrow.
QCursor kboScreenCursor(TCursor cursor);
// Enters (or replaces) a program's cursor.
void kboSetScreenCursor(TCursor cursor, const QCursor& shape);
void kboRemoveScreenCursor(TCursor cursor);
// True for the standard numbers and the entered ones.
bool kboHasScreenCursor(TCursor cursor);
