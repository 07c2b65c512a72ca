// Painting of the design workspace into an off-screen image of the exposed
// rectangle only: background and grid, the page's background picture, the
// objects as they draw themselves at design time, their decorations, the
// selection handles and the rubber band. XOR drawing goes into the image,
// since not every paint device has raster operations.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

#include "platform/graphics/kboCanvas.h"

class TkboComponent;
class TkboWorkspaceModel;

class TkboWorkspacePainter {
 public:
  // Area: the exposed part of a client area of ClientSize, in client pixels.
  TkboWorkspacePainter(TkboWorkspaceModel& model, const QRect& area, const QSize& clientSize);
  virtual ~TkboWorkspacePainter() = default;

  // The exposed area's image, Area's size.
  QImage Paint();

 protected:
  // The objects, then the handles unless a button is down.
  virtual void DrawObjects();
  void PaintBackground();
  void DrawLineGrid();
  void DrawDotGrid();
  void DrawObject(TkboComponent* obj);
  void DrawCornerMarks(TkboComponent* obj);
  void DrawEventMarker(TkboComponent* obj);
  void DrawSelectionHandles(TkboComponent* obj);
  void DrawSelectionRect();
  // The black dotted frame of the object being placed.
  void DrawInsertionFrame();
  // Runs Draw; a failure is reported once for Obj and answers false, so
  // that one broken object does not end every paint.
  bool Guarded(TkboComponent* obj, const std::function<void()>& draw);
  // Marks an object whose drawing failed: a red frame and cross.
  void DrawErrorMark(TkboComponent* obj);

  // A solid one-pixel pen in that colour and mode.
  TCanvas& SolidPen(TColor color, TPenMode mode = pmCopy);
  // A report coordinate as a pixel of the image.
  int X(double x) const;
  int Y(double y) const;

  TkboWorkspaceModel& FModel;
  QRect FArea;
  QSize FClientSize;
  TCanvas* FCanvas = nullptr;  // while painting
};
