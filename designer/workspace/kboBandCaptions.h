// The decoration of a band on the workspace, drawn after the band drew
// itself: a grey outline, the caption strip above it (left of it for
// vertical bands) with the band's kind and name, a data band's source and
// column boxes, a group header's condition.
#pragma once

#include <QRect>
#include <QString>

#include "platform/graphics/kboGraphics.h"

class TCanvas;
class TkboBand;
class TkboDataBand;
class TkboWorkspaceModel;

class TkboBandCaptions {
 public:
  // Area: the client pixels the canvas holds, from its top-left corner.
  TkboBandCaptions(TkboWorkspaceModel& model, TCanvas& canvas, const QRect& area);

  // Also holds the band where the workspace shows it: vertical bands at the
  // top, horizontal ones at the left and, on a page of several columns, one
  // column wide. Painting is no change of the user's: nothing is announced.
  void Draw(TkboBand* band);

 private:
  void DrawVertical(TkboBand* band);
  void DrawHorizontal(TkboBand* band);
  // The data source at the strip's right end, with the data image, and a
  // box for each of the band's columns.
  void DrawDataBand(TkboDataBand* band, int stripTop);
  // Text at the strip's right end; answers its width.
  int DrawRightText(TkboBand* band, const QString& text, int stripTop);
  void Outline(int left, int top, int right, int bottom);
  void FillStrip(TkboBand* band, TColor dataColor, int left, int top, int right, int bottom);
  void SetFont(bool bold, int orientation);
  void TextOut(int x, int y, const QString& text);
  // A report coordinate as a client pixel.
  int Px(double value) const;

  TkboWorkspaceModel& FModel;
  TCanvas& FCanvas;
  QRect FArea;
  double FScale;
  double FCaptionHeight;
};
