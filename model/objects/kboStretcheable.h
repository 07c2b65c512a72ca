// Views whose height can grow at print time, and the protocol by which the
// engine splits one such view over several pages: InitPart, then for each
// page DrawPart in the height left there, until NeedsAnotherPart says no.
#pragma once

#include "model/objects/kboView.h"

KBO_ENUM(TkboStretchMode, smDontStretch, smActualHeight, smMaxHeight)

class TkboStretcheable : public TkboView {
  KBO_CLASS(TkboStretcheable, TkboView)
 public:
  using TkboView::TkboView;

  TkboStretchMode StretchMode() const { return FStretchMode; }
  void SetStretchMode(TkboStretchMode value) { FStretchMode = value; }

  // The height the view needs at print time; here its current height.
  virtual double CalcHeight() { return Height(); }
  // Lays out the next part in the current Height, keeps what fits and
  // answers the height left unused (the whole Height when nothing fits).
  virtual double DrawPart() { return 0; }
  // Prepares splitting.
  virtual void InitPart() {}
  // Whether the rest still does not fit into FreeSpace.
  virtual bool NeedsAnotherPart(double freeSpace) { return freeSpace < Top() + FSplitHeight; }

  // Written and read by the engine while it splits the view: the height still
  // to place, and the Top the view had when the current page's step began.
  double SplitHeight() const { return FSplitHeight; }
  void SetSplitHeight(double value) { FSplitHeight = value; }
  double SavedTop() const { return FSavedTop; }
  void SetSavedTop(double value) { FSavedTop = value; }

 private:
  TkboStretchMode FStretchMode = smDontStretch;
  double FSplitHeight = 0;
  double FSavedTop = 0;
};
