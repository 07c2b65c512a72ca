// A closed range of numbers, for values typed by the user or read from a
// file; NaN lies in none.
#pragma once

struct TkboNumberRange {
  double Min;
  double Max;
  constexpr bool Contains(double value) const { return value >= Min && value <= Max; }
};
