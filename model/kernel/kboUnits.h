// Units of report geometry: report pixels at 96 per inch.
#pragma once

constexpr double kb1cm = 37.7953;
constexpr double kb01cm = 3.77953;  // pixels per millimetre
constexpr double kb1in = 96;
constexpr double kb01in = 9.6;
// One character cell of dot-matrix pages.
constexpr double kb1CharX = 9.6;
constexpr double kb1CharY = 17;
