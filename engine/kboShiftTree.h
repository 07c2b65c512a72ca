// The shift tree of a band: for each view, the views directly below it that
// move down when it grows. A view may lie below several others, so the tree
// is a graph, and a shift reaches a view through each of its parents.
#pragma once

class TkboBand;

namespace kbo {

// Builds the band's shift children and theirs; nothing when the band has
// them for the children it has.
void BuildShiftTree(TkboBand* band);
// Moves the views below those that grew: smAlways views by what their
// parents passed on, smWhenOverlapped views to the bottom of a parent they
// now overlap; each passes on its move and its own growth, and smDontShift
// views pass on what they received. Growth is spent.
void ShiftObjects(TkboBand* band);

}  // namespace kbo
