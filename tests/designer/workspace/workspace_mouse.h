// The mouse of the workspace tests: report units in, the model's client
// pixels out, with the shift state a test holds.
#pragma once

#include <cmath>

#include "tests/designer/workspace/workspace_window.h"

struct MouseDriver {
  explicit MouseDriver(TkboWorkspaceModel& model) : Model(model) {}

  // The client pixel of a report unit, and the unit that pixel stands for.
  int Pixel(double v) const { return int(std::lround(v * Model.Scale())); }
  double Unit(double v) const { return Pixel(v) / Model.Scale(); }

  void Hover(double x, double y) { Model.MouseMove(Shift, Pixel(x), Pixel(y)); }
  void Press(double x, double y) { Model.MouseDown(mbLeft, Shift, Pixel(x), Pixel(y)); }
  void Move(double x, double y) { Model.MouseMove(Shift + TShiftState{ssLeft}, Pixel(x), Pixel(y)); }
  void Release(double x, double y) { Model.MouseUp(mbLeft, Shift, Pixel(x), Pixel(y)); }
  // Hover, press, one move and the release.
  void Drag(double x0, double y0, double x1, double y1) {
    Hover(x0, y0);
    Press(x0, y0);
    Move(x1, y1);
    Release(x1, y1);
  }

  TkboWorkspaceModel& Model;
  TShiftState Shift;
};
