// The designer's units, zoom and status-line texts as plain functions: the
// conversions between millimetres and the chosen units, the grid of each
// unit, the limits of the zoom and of the page's design size, and the
// position texts of the status bar.
#pragma once

#include <QString>

#include "designer/workspace/kboWorkspaceModel.h"
#include "model/kernel/kboGeometry.h"
#include "preview/dialogs/kboPreviewPageSettings.h"

class TkboComponent;
class TkboReport;

// How many report pixels one unit is, across (IsHorizontal) or down: a
// character is a cell of dot-matrix pages. The status line and the
// inspector measure with it, so that both show the same value.
double kboPixelsPerUnit(TkboDesignerUnits units, bool isHorizontal);

// Characters round to whole cells, so they lose precision both ways.
double kboMmToUnits(TkboDesignerUnits units, double value, bool isHorizontal);
double kboUnitsTomm(TkboDesignerUnits units, double value, bool isHorizontal);

// The status caption's resource key, the workspace's grid type and its
// steps in pixels for a unit.
struct TkboUnitGrid {
  QString CaptionKey;
  TkboGridType GridType;
  double X, Y;
};
struct TkboGridSizes {
  double Cm, Inch, Pixel;
};
TkboUnitGrid kboUnitGrid(TkboDesignerUnits units, const TkboGridSizes& sizes);

// The zoom kept between 0.1 and 20; 0 means 1, and NaN (from a damaged
// settings file or a computed zoom) gives the floor.
constexpr double kboMinScale = 0.1, kboMaxScale = 20;
double kboClampScale(double value);
// The zoom box's text, "150%".
QString kboScaleText(double scale);

// A page's side in design pixels, rounded from millimetres and held where
// the widget that shows it can exist at the largest zoom. Clamped tells
// that the page was larger (or no number).
int kboDesignPixels(double mm, bool& clamped);

// What the status bar and the rulers show for the workspace's rectangle
// (Left, Top, Width, Height in pixels; Right and Bottom hold the size).
struct TkboPositionInput {
  TkboRect Rect{0, 0, 0, 0};
  TkboDesignerUnits Units = duCM;
  // A mouse button is down or an object is being inserted.
  bool Dragging = false;
  TkboDesignMode1 MouseMode = TkboDesignMode1::dmNone;
  bool OnlyPageSelected = false;
};
struct TkboPositionTexts {
  QString Position, Size, Scale;
  // The ruler markers, in units.
  double Left = 0, Top = 0;
};
TkboPositionTexts kboPositionTexts(const TkboPositionInput& input);
// The caret's line and column, "12; 5".
QString kboCaretText(int line, int column);

// Status panel 2 for a selection of one: the object's name with its data
// field, text, data set or condition; empty for any other count.
QString kboSelectionDescription(const TkboReport& report, TkboComponent* first, int count);
