// The alignment palette's commands on a selection, as plain functions: the
// first selected object is the reference and never moves; the others line
// up with it, spread between the outermost ones, centre in their band, take
// its size, or snap to the grid. Objects change only through their bounds'
// writers, and the restrictions that forbid a move or a resize are honoured
// here too.
#pragma once

#include <QList>
#include <QSizeF>

class TkboComponent;

enum class TkboAlignCommand {
  acAlignLefts,
  acAlignHorzCenters,
  acAlignRights,
  acAlignTops,
  acAlignVertCenters,
  acAlignBottoms,
  acSpaceHorz,
  acSpaceVert,
  acCenterHorz,
  acCenterVert,
  acSameWidth,
  acSameHeight,
};

// The fewest selected objects a command works on.
int kboAlignMinimum(TkboAlignCommand command);

// Runs Command on Selected; false, with nothing changed, when fewer objects
// are selected than it needs. Area is the design surface in page pixels
// (the workspace's size over the zoom): objects outside a band centre in it.
bool kboAlign(TkboAlignCommand command, const QList<TkboComponent*>& selected, QSizeF area);

// Snaps one object's position and size to the grid of GridX by GridY
// pixels, rounding half to even; a side that rounds to nothing becomes one
// step.
void kboFitToGrid(TkboComponent& object, double gridX, double gridY);
