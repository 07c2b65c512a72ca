#include "model/util/kboGraphicUtils.h"

#include "platform/graphics/kboPicture.h"

void kboDrawTransparent(TCanvas* canvas, int x, int y, TGraphic* graphic) {
  if (!graphic) return;
  auto* bitmap = kbo::As<TBitmap>(graphic);
  if (!bitmap) return canvas->Draw(x, y, graphic);  // vector pictures are transparent already
  TBitmap masked;
  masked.Assign(bitmap);
  masked.SetTransparentColor(bitmap->TransparentColor());
  masked.SetTransparent(true);
  canvas->Draw(x, y, &masked);
}

void kboDrawGraphic(TCanvas* canvas, const TRect& rect, TGraphic* graphic, bool isPrinting, bool,
                    bool transparent, TColor transparentColor) {
  if (!graphic) return;
  auto* bitmap = kbo::As<TBitmap>(graphic);
  if (bitmap && transparent && transparentColor != clNone) {
    // The colour's pixels leave the canvas as it is, on screen and on paper.
    TBitmap masked;
    masked.Assign(bitmap);
    masked.SetTransparentColor(transparentColor);
    masked.SetTransparent(true);
    return canvas->StretchDraw(rect, &masked);
  }
  if (!isPrinting || !bitmap) return canvas->StretchDraw(rect, graphic);
  // Paper shows the picture over white, smoothed: drawn straight onto the
  // canvas, so that only the pixels the page shows are worked out.
  if (bitmap->Image().hasAlphaChannel() || bitmap->Transparent()) {
    TBrush saved;
    saved.Assign(canvas->Brush());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(rect.Normalized());
    canvas->Brush()->Assign(&saved);
  }
  kboHalftoneStretch(canvas, rect, *bitmap);
}

void kboHalftoneStretch(TCanvas* canvas, const TRect& rect, TBitmap& bitmap) {
  const int oldMode = canvas->SetStretchBltMode(HALFTONE);
  const uint32_t oldCopyMode = canvas->CopyMode();
  canvas->SetCopyMode(cmSrcCopy);
  canvas->StretchDraw(rect, &bitmap);
  canvas->SetCopyMode(oldCopyMode);
  canvas->SetStretchBltMode(oldMode);
}
