// Pictures: drawing graphics and images, copying rectangles.
#include "platform/graphics/kboCanvas.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "platform/graphics/kboCanvasInternal.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboScopeGuard.h"

// ---------------------------------------------------------------------------
// Pictures

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  Changing();
  RequiredState({csHandleValid});
  // A null graphic draws nothing, yet Changing and Changed still run as a pair around it.
  if (graphic) graphic->Draw(this, kbo::canvas::Bounded(r));
  Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic) return;
  StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

QImage TCanvas::CopyToImage(const TRect& source) {
  const TRect s = source.Normalized();
  if (s.IsEmpty()) return QImage();
  // Pixels can be read back from an image or a pixmap. Another device, or none, gives a null
  // image, which CopyRect takes as nothing to draw.
  if (auto* image = dynamic_cast<QImage*>(FDevice)) return image->copy(s.ToQRect());
  if (auto* pixmap = dynamic_cast<QPixmap*>(FDevice)) return pixmap->copy(s.ToQRect()).toImage();
  return QImage();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  Changing();
  RequiredState({csHandleValid});
  if (canvas) {
    // The source is copied out before anything is drawn, so source and destination may overlap on
    // the same canvas.
    const QImage image = canvas->CopyToImage(source);
    if (!image.isNull()) StretchDrawImage(dest, image);
  }
  Changed();
}

void TCanvas::StretchDrawImage(const TRect& bounds, const QImage& image, const TRect* source) {
  const TRect dest = kbo::canvas::Bounded(bounds);
  QPainter* p = PreparePainter();
  if (!p || image.isNull() || dest.Width() == 0 || dest.Height() == 0) return;
  const QRect src = source ? source->ToQRect() : image.rect();
  // The signs must be read here, because Normalized() below swaps the edges and loses them.
  const bool mirrorX = dest.Width() < 0, mirrorY = dest.Height() < 0;
  const QRect target = dest.Normalized().ToQRect();
  const auto painterState = kbo::PairScope(*p, &QPainter::save, &QPainter::restore);
  p->setRenderHint(QPainter::SmoothPixmapTransform, FStretchMode == HALFTONE);
  switch (FCopyMode) {
    case cmBlackness:
      p->fillRect(target, Qt::black);
      break;
    case cmWhiteness:
      p->fillRect(target, Qt::white);
      break;
    case cmDstInvert:
      // This mode inverts what is already there and ignores the fill colour, so black is just a
      // filler.
      p->setCompositionMode(QPainter::RasterOp_NotDestination);
      p->fillRect(target, Qt::black);
      break;
    default:
      p->setCompositionMode(FCopyMode == cmSrcAnd      ? QPainter::RasterOp_SourceAndDestination
                            : FCopyMode == cmSrcPaint  ? QPainter::RasterOp_SourceOrDestination
                            : FCopyMode == cmSrcInvert ? QPainter::RasterOp_SourceXorDestination
                                                       : QPainter::CompositionMode_SourceOver);
      // A negative width or height mirrors the picture, as the stretch copy
      // does: the painter mirrors the target onto itself, so that only the
      // pixels shown are drawn and the picture is not copied.
      if (mirrorX || mirrorY) {
        // The shift brings the flipped target back onto its own place. With left 10 and width 4,
        // right() is 13 and the shift is 24, so x becomes 24 - x: edge 10 goes to 14 and edge 14
        // to 10.
        p->translate(mirrorX ? target.left() + target.right() + 1 : 0,
                     mirrorY ? target.top() + target.bottom() + 1 : 0);
        p->scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
      }
      p->drawImage(target, image, src);
  }
}
