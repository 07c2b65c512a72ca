// Where the mouse meets report objects on the workspace, in report units:
// clicks, handles, Alt-hover and the rubber band.
#pragma once

#include "designer/workspace/kboWorkspaceModel.h"

class TkboComponent;

// Near a handle at (Px, Py): the window reaches one unit further right and
// down than left and up.
bool kboNearPoint(double px, double py, double x, double y);
// Near a band's far edge at P.
bool kboNearLine(double p, double v);
// A click at (X, Y) hits the object; bands reach CaptionHeight further to
// their caption strip, and lines of no width or height 4 units across.
bool kboHitObject(const TkboComponent* c, double x, double y, double captionHeight);
// (X, Y) lies in the object (Alt-hover and containers).
bool kboContainsPoint(const TkboComponent* c, double x, double y);
// The object meets the ordered rectangle R, touching edges included; a
// diagonal line must cross it, not only its box.
bool kboMeetsRect(const TkboComponent* c, const TkboRect& r);
// The handle of the single selected object O near (X, Y), mapped to the
// handles a line has; ct0 for none.
TkboCursorType kboHandleAt(const TkboComponent* o, double x, double y);
TCursor kboHandleCursor(TkboCursorType ct);
// The handle that goes on with the drag once sizing turned the object
// inside out.
TkboCursorType kboFlippedHandle(TkboCursorType ct, bool widthNegative, bool heightNegative);
