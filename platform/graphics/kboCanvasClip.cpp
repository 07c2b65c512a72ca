// Clipping: the clip rectangle and region of the canvas.
#include "platform/graphics/kboCanvas.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "platform/graphics/kboCanvasInternal.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboScopeGuard.h"

using kbo::canvas::kHugeRect;

// ---------------------------------------------------------------------------
// Clipping

void TCanvas::SetClipping(bool value) {
  if (value) {
    // With no rectangle of its own stored, which MaxRect() stands for, clipping switches on to the
    // whole device region, so an active clip starts from something finite.
    FClip =
        TClipRegion{true, FClipRectValue == MaxRect() ? DeviceRegion() : QRegion(FClipRectValue.ToQRect())};
  } else {
    FClip = TClipRegion();
  }
  ClipChanged();
}

TRect TCanvas::ClipRect() const {
  if (FClip.Active) return TRect::FromQRect(VisibleRegion().boundingRect());
  if (!FDevice) return MaxRect();
  return TRect::FromQRect(DeviceRegion().boundingRect());
}

void TCanvas::SetClipRect(const TRect& r) {
  FClipRectValue = r;
  if (r == MaxRect())
    FClip = TClipRegion();
  else
    FClip = TClipRegion{true, QRegion(r.Normalized().ToQRect())};
  ClipChanged();
}

void TCanvas::IntersectClipRect(const TRect& r) {
  const QRegion rect(r.Normalized().ToQRect());
  // Without an active clip the rectangle becomes the whole clip. FClipRectValue stays as it was,
  // so a later SetClipping(true) returns to the rectangle stored there and drops this narrowing.
  FClip = TClipRegion{true, FClip.Active ? FClip.Region.intersected(rect) : rect};
  ClipChanged();
}

void TCanvas::ExcludeClipRect(const TRect& r) {
  const QRegion rect(r.Normalized().ToQRect());
  // A hole can be cut only out of an existing region, so an inactive clip is first replaced by
  // kHugeRect.
  FClip = TClipRegion{true, (FClip.Active ? FClip.Region : QRegion(kHugeRect)).subtracted(rect)};
  ClipChanged();
}

void TCanvas::SelectClipRgn(const TClipRegion& region) {
  FClip = region;
  ClipChanged();
}

bool TCanvas::RectVisible(const TRect& r) const {
  const TRect n = r.Normalized();
  // An empty rectangle covers no pixel and so counts as not visible, wherever it lies.
  if (n.IsEmpty()) return false;
  return VisibleRegion().intersects(n.ToQRect());
}
