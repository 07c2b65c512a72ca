// Drawing pictures on a canvas: with a transparent colour, and smoothed
// stretching of raster pictures for the printer.
#pragma once

#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboTypes.h"

class TBitmap;
class TCanvas;
class TGraphic;

// Draws Graphic at (X, Y) in its own size; the pixels of a raster picture's
// transparent colour leave the canvas as it is. Nothing for null.
void kboDrawTransparent(TCanvas* canvas, int x, int y, TGraphic* graphic);
// Draws Graphic stretched into Rect. A raster picture printed goes through a
// 32-bit copy and smoothed stretching; vector pictures, and anything drawn
// for the screen, are stretch-drawn as they are. With Transparent, the
// pixels of a raster picture in TransparentColor leave the canvas as it is.
// The quality argument is accepted and not used.
void kboDrawGraphic(TCanvas* canvas, const TRect& rect, TGraphic* graphic, bool isPrinting,
                    bool highQuality = false, bool transparent = false, TColor transparentColor = clNone);
// Stretch-copies the whole Bitmap into Rect with smoothing (HALFTONE) and
// the plain copy mode; the canvas's modes are put back afterwards.
void kboHalftoneStretch(TCanvas* canvas, const TRect& rect, TBitmap& bitmap);
