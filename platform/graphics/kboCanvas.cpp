/*
 * Holds the pen and brush objects and the part of the canvas that turns them, the font and the
 * clip into state of a Qt painter. A change to a tool fires its OnChange, which the canvas uses to
 * mark what it derived from the font or brush as stale; the values are worked out again only when
 * drawing or measuring asks for them. The painter is either lent by the caller or opened on the
 * device at first use, and flags remember whether its hints and clip are still in force.
 * PreparePainter brings it up to date, and StrokeFigure then draws an outline with pens built
 * afresh from the current pen.
 */
#include "platform/graphics/kboCanvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <optional>

#include "platform/graphics/kboCanvasInternal.h"
#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"

using kbo::canvas::IsBroken;
using kbo::canvas::kHugeRect;

// ---------------------------------------------------------------------------
// Colours with 16-bit channels

TFPColor TColorToFPColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  // Repeats the byte in both halves, so the ends of the range map to each other: 0x00 gives
  // 0x0000, 0x80 gives 0x8080 and 0xFF gives 0xFFFF.
  auto widen = [](int v) { return uint16_t(v | (v << 8)); };
  return TFPColor{widen(GetRValue(rgb)), widen(GetGValue(rgb)), widen(GetBValue(rgb)), 0xFFFF};
}

// Keeps the high byte of each channel and drops alpha. A colour widened by TColorToFPColor comes
// back exactly, while 0x80FF and 0x8000 both become 0x80.
TColor FPColorToTColor(const TFPColor& color) {
  return RGBToColor(color.red >> 8, color.green >> 8, color.blue >> 8);
}

// ---------------------------------------------------------------------------
// Pen and brush

KBO_CLASS_INFO(TPen, c) {
  c.prop("Color", &TPen::Color, &TPen::SetColor).type("TColor").def(clBlack);
  c.prop("Cosmetic", &TPen::Cosmetic, &TPen::SetCosmetic).def(true);
  c.prop("EndCap", &TPen::EndCap, &TPen::SetEndCap).def(pecRound);
  c.prop("JoinStyle", &TPen::JoinStyle, &TPen::SetJoinStyle).def(pjsRound);
  c.prop("Mode", &TPen::Mode, &TPen::SetMode).def(pmCopy);
  c.prop("Style", &TPen::Style, &TPen::SetStyle).def(psSolid);
  c.prop("Width", &TPen::Width, &TPen::SetWidth).def(1);
}

void TPen::Changed() {
  if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  Changed();
}

void TPen::SetWidth(int value) {
  // Clamped before the comparison, so setting -5 on a pen of width 0 changes nothing and fires no
  // event. Width 0 is kept as such; PenDrawWidth draws it as 1.
  if (value < 0) value = 0;
  if (FWidth == value) return;
  FWidth = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (FMode == value) return;
  FMode = value;
  Changed();
}

void TPen::SetEndCap(TPenEndCap value) {
  if (FEndCap == value) return;
  FEndCap = value;
  Changed();
}

void TPen::SetJoinStyle(TPenJoinStyle value) {
  if (FJoinStyle == value) return;
  FJoinStyle = value;
  Changed();
}

void TPen::SetCosmetic(bool value) {
  if (FCosmetic == value) return;
  FCosmetic = value;
  Changed();
}

void TPen::SetPattern(const std::vector<uint32_t>& pattern) {
  // Unlike the other setters this one doesn't compare, so setting an equal pattern still fires
  // OnChange.
  FPattern = pattern;
  Changed();
}

void TPen::Assign(TPersistent* source) {
  auto* src = kbo::As<TPen>(source);
  // A source that isn't a pen is left to the base class. Otherwise the fields are copied directly
  // rather than through the setters, so OnChange fires once, after the pen is complete; the
  // source's own OnChange handler is not taken over.
  if (!src) return TPersistent::Assign(source);
  FColor = src->FColor;
  FWidth = src->FWidth;
  FStyle = src->FStyle;
  FMode = src->FMode;
  FEndCap = src->FEndCap;
  FJoinStyle = src->FJoinStyle;
  FCosmetic = src->FCosmetic;
  FPattern = src->FPattern;
  Changed();
}

KBO_CLASS_INFO(TBrush, c) {
  c.prop("Color", &TBrush::Color, &TBrush::SetColor).type("TColor").def(clWhite);
  c.prop("Style", &TBrush::Style, &TBrush::SetStyle).def(bsSolid);
}

void TBrush::Changed() {
  if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Changed();
}

void TBrush::Assign(TPersistent* source) {
  auto* src = kbo::As<TBrush>(source);
  // Works as TPen::Assign does: one OnChange after both fields are set, even if they were equal
  // before.
  if (!src) return TPersistent::Assign(source);
  FColor = src->FColor;
  FStyle = src->FStyle;
  Changed();
}

// ---------------------------------------------------------------------------
// Helpers

namespace {

// The 8 x 8 hatch patterns, rows from the top, bit 0x80 the leftmost pixel.
const uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // bsHorizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // bsVertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // bsFDiagonal "\"
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // bsBDiagonal "/"
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // bsCross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // bsDiagCross
};

QImage HatchImage(TBrushStyle style, const QColor& fore, const QColor& back) {
  QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
  // The style must lie between bsHorizontal and bsDiagCross, in the order of the table's rows; any
  // other value would index outside it. MakeBrush checks this before calling.
  const uint8_t* rows = kHatches[int(style) - int(bsHorizontal)];
  // A back colour with alpha 0 becomes the pixel value 0, which is fully transparent in the
  // premultiplied format, so what lies under the hatch shows through.
  const QRgb f = fore.rgba(), b = back.alpha() ? back.rgba() : 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img.setPixel(x, y, (rows[y] & (0x80 >> x)) ? f : b);
  return img;
}

// GDI's dash patterns: cosmetic pens in pixels, geometric ones in pen widths.
const std::vector<qreal> kCosmeticDashes[4] = {{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
// Both dash tables are indexed by style - psDash, so their entries must stay in the order of the
// pen styles from psDash to psDashDotDot.
const std::vector<qreal> kGeometricDashes[4] = {{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};

QPainter::CompositionMode PenComposition(TPenMode mode) {
  switch (mode) {
    case pmNot:
      return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
      return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
      return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
      return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
      return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
      return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
      return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
      return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    default:
      // Modes without a case, among them pmCopy, pmBlack and pmWhite, paint normally; the fixed
      // colours of the last two come from ModeColor.
      return QPainter::CompositionMode_SourceOver;
  }
}

// The colour drawn in a pen mode: pmBlack and pmWhite draw their colour.
QColor ModeColor(TPenMode mode, const QColor& color) {
  if (mode == pmBlack) return QColor(0, 0, 0);
  if (mode == pmWhite) return QColor(255, 255, 255);
  return color;
}

// A one-pixel rounded rectangle through the outermost pixels of Box: the
// corners are the quarters of an ellipse of 2 RX by 2 RY pixels drawn by the
// cosmetic stroker (whose ellipses are symmetric), the sides are lines.
void DrawCosmeticRoundRect(QPainter* p, const QRectF& box, qreal rx, qreal ry) {
  const int x1 = int(std::lround(box.left())), y1 = int(std::lround(box.top()));
  // x2 and y2 lie one past the last pixel: a box with left 10 and width 19 gives x1 = 10 and x2 =
  // 30, with the right side drawn in column 29.
  const int x2 = x1 + int(std::lround(box.width())) + 1, y2 = y1 + int(std::lround(box.height())) + 1;
  // A corner ellipse can't be larger than the whole figure, so big radii end in a plain ellipse
  // instead of corners that cross.
  const int ew = std::min(int(std::lround(2 * rx)), x2 - x1),
            eh = std::min(int(std::lround(2 * ry)), y2 - y1);
  // An ellipse under two pixels wide or high has no quarters to share out, so the corners are
  // square.
  if (ew < 2 || eh < 2) {
    const QPoint pts[4] = {QPoint(x1, y1), QPoint(x2 - 1, y1), QPoint(x2 - 1, y2 - 1), QPoint(x1, y2 - 1)};
    p->drawPolygon(pts, 4);
    return;
  }
  // Rounded up so that the middle column or row of an odd ellipse belongs to the quarter: for ew =
  // 7 the quarter is 4 pixels wide.
  const int cw = (ew + 1) / 2, ch = (eh + 1) / 2;
  const struct {
    int ex, ey;  // top-left of the corner's ellipse
    int cx, cy;  // top-left of the corner's quarter
  } corners[4] = {{x1, y1, x1, y1},
                  {x2 - ew, y1, x2 - cw, y1},
                  {x2 - ew, y2 - eh, x2 - cw, y2 - ch},
                  {x1, y2 - eh, x1, y2 - ch}};
  for (const auto& c : corners) {
    // The clip of one corner must be undone before the next, since the clips are intersected and
    // two different corners would otherwise leave little or nothing to draw in.
    const auto painterState = kbo::PairScope(*p, &QPainter::save, &QPainter::restore);
    p->setClipRect(QRect(c.cx, c.cy, cw, ch), Qt::IntersectClip);
    // The one-pixel outline covers one pixel more than the size it is given, hence ew - 1 for an
    // ellipse of ew pixels.
    p->drawEllipse(QRectF(c.ex, c.ey, ew - 1, eh - 1));
  }
  // Sides are drawn only where the corners leave a gap. The end point itself isn't painted: with
  // x1 = 10, x2 = 30 and cw = 4 the line from 14 to 26 fills 14 to 25, and the right corner begins
  // at 26.
  if (x1 + cw < x2 - cw) {
    p->drawLine(QPoint(x1 + cw, y1), QPoint(x2 - cw, y1));
    p->drawLine(QPoint(x1 + cw, y2 - 1), QPoint(x2 - cw, y2 - 1));
  }
  if (y1 + ch < y2 - ch) {
    p->drawLine(QPoint(x1, y1 + ch), QPoint(x1, y2 - ch));
    p->drawLine(QPoint(x2 - 1, y1 + ch), QPoint(x2 - 1, y2 - ch));
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The canvas

// The drawing tools, as scripts set them.
KBO_CLASS_INFO(TCanvas, c) {
  c.prop("Brush", &TCanvas::Brush, &TCanvas::SetBrush);
  c.prop("Font", &TCanvas::Font, &TCanvas::SetFont);
  c.prop("Pen", &TCanvas::Pen, &TCanvas::SetPen);
}

TCanvas::TCanvas() { Init(); }

TCanvas::TCanvas(QPaintDevice* device) {
  Init();
  FDevice = device;
}

void TCanvas::Init() {
  FFont = kbo::MakeOwned<TFont>();
  FPen = kbo::MakeOwned<TPen>();
  FBrush = kbo::MakeOwned<TBrush>();
  FFontCache = std::make_unique<FontCache>();
  // The handlers capture this canvas and only mark derived state as stale. They do not fire the
  // canvas's own OnChange.
  FFont->OnChange = [this](TObject*) { FontChanged(); };
  FPen->OnChange = [this](TObject*) { PenChanged(); };
  FBrush->OnChange = [this](TObject*) { BrushChanged(); };
}

TCanvas::~TCanvas() {
  // Only a painter opened by Handle is ended and deleted; one given through SetPainter stays with
  // its owner.
  if (FOwnPainter && FPainter) {
    if (FPainter->isActive()) FPainter->end();
    delete FPainter;
  }
}

void TCanvas::SetDevice(QPaintDevice* device) {
  ReleaseHandle();
  // ReleaseHandle clears the pointer only for an own painter. Without this line a borrowed one
  // would remain, and Handle would go on drawing to its old target.
  FPainter = nullptr;
  FOwnPainter = false;
  FBaseClip = TClipRegion();
  FDevice = device;
}

void TCanvas::SetPainter(QPainter* painter) {
  ReleaseHandle();
  FPainter = painter;
  FOwnPainter = false;
  FBaseClip = TClipRegion();
  FDevice = painter ? painter->device() : nullptr;
  // The clip the painter arrives with is kept as an outer limit, because ApplyClip replaces the
  // painter's clip and would otherwise let drawing escape it.
  if (painter && painter->hasClipping()) FBaseClip = TClipRegion{true, painter->clipRegion()};
  FHintsApplied = false;
  FClipApplied = false;
}

QPainter* TCanvas::Handle() {
  if (FPainter) return FPainter;
  if (!FDevice) return nullptr;
  auto* p = new QPainter;
  // A painter that can't begin on the device is not kept, so the caller gets null and the next
  // call tries again.
  if (!p->begin(FDevice)) {
    delete p;
    return nullptr;
  }
  FPainter = p;
  FOwnPainter = true;
  // A new painter has Qt's default hints and no clip, so PreparePainter has to set both again.
  FHintsApplied = false;
  FClipApplied = false;
  return p;
}

void TCanvas::ReleaseHandle() {
  // A borrowed painter stays in place and only the flags below are reset. After an own painter is
  // released, the next Handle opens a new one on the same device.
  if (FOwnPainter && FPainter) {
    if (FPainter->isActive()) FPainter->end();
    delete FPainter;
    FPainter = nullptr;
    FOwnPainter = false;
  }
  FHintsApplied = false;
  FClipApplied = false;
}

void TCanvas::Refresh() {
  // Drops the derived state but keeps the painter. As the brush is then realised again, a
  // background colour or mode set by hand may be overwritten.
  FFontValid = false;
  FBrushValid = false;
  FHintsApplied = false;
  FClipApplied = false;
}

int TCanvas::PixelsPerInchX() const {
  // A value set through SetPixelsPerInch wins over the device's; setting 0 returns to the device,
  // and without a usable device the screen's value is taken.
  if (FPPIX > 0) return FPPIX;
  return FDevice && FDevice->logicalDpiX() > 0 ? FDevice->logicalDpiX() : kboScreenPixelsPerInch;
}

int TCanvas::PixelsPerInchY() const {
  if (FPPIY > 0) return FPPIY;
  return FDevice && FDevice->logicalDpiY() > 0 ? FDevice->logicalDpiY() : kboScreenPixelsPerInch;
}

void TCanvas::SetPixelsPerInch(int x, int y) {
  FPPIX = x;
  FPPIY = y;
}

int TCanvas::DeviceWidth() const { return FDevice ? FDevice->width() : 0; }
int TCanvas::DeviceHeight() const { return FDevice ? FDevice->height() : 0; }

int TCanvas::SetBkMode(int mode) {
  // The old mode is returned so that a caller can put it back. The new one lasts until the brush
  // is next realised after a change, as RealizeBrush sets mode and colour itself.
  const int old = FBkMode;
  FBkMode = mode;
  return old;
}

TColor TCanvas::SetBkColor(TColor color) {
  const TColor old = FBkColor;
  FBkColor = color;
  return old;
}

int TCanvas::SetStretchBltMode(int mode) {
  const int old = FStretchMode;
  FStretchMode = mode;
  return old;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::FontChanged() { FFontValid = false; }
// Nothing to invalidate: MakePen reads the pen's fields for each stroke.
void TCanvas::PenChanged() {}
void TCanvas::BrushChanged() { FBrushValid = false; }
void TCanvas::ClipChanged() { FClipApplied = false; }

void TCanvas::RequiredState(TCanvasState state) {
  // The pen has no step here because nothing derived from it is cached. TlmfCanvas overrides this
  // method to append tool records instead.
  if (state.Contains(csHandleValid)) Handle();
  if (state.Contains(csFontValid)) RealizeFont();
  if (state.Contains(csBrushValid)) RealizeBrush();
}

void TCanvas::RealizeBrush() {
  if (FBrushValid) return;
  // The brush decides the background used for the gaps of broken lines and hatches: a solid brush
  // fills them with its colour, other styles leave them open. A hatched brush leaves FBkColor as
  // it was, so a later SetBkMode(OPAQUE) shows the earlier colour.
  if (FBrush->Style() == bsSolid) {
    FBkColor = FBrush->Color();
    FBkMode = OPAQUE;
  } else {
    if (FBrush->Style() == bsClear) FBkColor = FBrush->Color();
    FBkMode = TRANSPARENT;
  }
  FBrushValid = true;
}

void TCanvas::RealizeFont() {
  if (FFontValid) return;
  FontCache& fc = *FFontCache;
  const int h = FFont->Height();
  double size;
  if (h < 0) {
    // A negative height is the character height itself: -13 gives a font of 13 pixels.
    size = -double(h);
  } else if (h > 0) {
    // A cell height: the character height whose ascent and descent make it.
    const QFontMetricsF m(FFont->ToQFont(100));
    // Measured at 100 pixels and scaled in proportion: if ascent and descent make 117 there, a
    // cell height of 20 gives 2000 / 117 = 17.09, so 17 pixels.
    const double cell = m.ascent() + m.descent();
    size = std::nearbyint(h * 100.0 / (cell > 0 ? cell : 100));
  } else {
    // Height 0 means 10 points at the canvas's resolution: at 96 pixels per inch 13.33, so 13
    // pixels.
    size = std::nearbyint(10.0 * PixelsPerInchY() / 72);
  }
  const int px = int(std::clamp(size, 1.0, double(kbo::canvas::kMostFontPixels)));
  QFont f = FFont->ToQFont(px);
  f.setKerning(false);
  fc.Font = f;
  fc.PixelSize = px;
  const QFontMetrics mi(f);
  fc.Ascent = mi.ascent();
  fc.Descent = mi.descent();
  fc.Leading = std::max(0, mi.leading());
  fc.Metrics.emplace(f);
  fc.AveCharWidth = int(std::nearbyint(fc.Metrics->averageCharWidth()));
  fc.MaxCharWidth = int(std::ceil(fc.Metrics->maxWidth()));
  // These caches were filled for the previous font; kept, they would give its widths and glyphs
  // for the new one.
  fc.Advances.clear();
  fc.Raw.reset();
  fc.Placed.reset();
  FFontValid = true;
}

const QFont& TCanvas::QtFont() {
  // The reference points into the cache, so its content changes when the font is next realised.
  RealizeFont();
  return FFontCache->Font;
}

int TCanvas::Ascent() {
  RealizeFont();
  return FFontCache->Ascent;
}

// ---------------------------------------------------------------------------
// Painter state

QPainter* TCanvas::PreparePainter() {
  QPainter* p = Handle();
  if (!p) return nullptr;
  if (!FHintsApplied) {
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Hatches are anchored at the canvas origin and not at each figure, so neighbouring hatched
    // areas join without a seam.
    p->setBrushOrigin(0, 0);
    FHintsApplied = true;
  }
  if (!FClipApplied) {
    ApplyClip(p);
    FClipApplied = true;
  }
  // Reset on each call, because SetPenComposition leaves a raster operation behind that would
  // otherwise affect the next drawing.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return p;
}

void TCanvas::ApplyClip(QPainter* p) {
  if (FBaseClip.Active) {
    // setClipRegion replaces the painter's clip, so the base clip has to be intersected here by
    // hand.
    p->setClipRegion(FClip.Active ? FBaseClip.Region.intersected(FClip.Region) : FBaseClip.Region);
  } else if (FClip.Active) {
    p->setClipRegion(FClip.Region);
  } else {
    // With neither clip active, one left by an earlier call must be switched off.
    p->setClipping(false);
  }
}

// The device's area in canvas coordinates; everything without a device.
QRegion TCanvas::DeviceRegion() const {
  if (!FDevice) return QRegion(kHugeRect);
  QRect r(0, 0, FDevice->width(), FDevice->height());
  // Under a transform the device's rectangle is mapped back: at a scale of 2 a device 800 pixels
  // wide covers 400 canvas units. Under a rotation the result is the bounding rectangle, so larger
  // than the true area.
  if (FPainter && FPainter->isActive() && !FPainter->transform().isIdentity())
    r = FPainter->transform().inverted().mapRect(r);
  QRegion region(r);
  if (FBaseClip.Active) region = region.intersected(FBaseClip.Region);
  return region;
}

QRegion TCanvas::VisibleRegion() const {
  const QRegion device = DeviceRegion();
  return FClip.Active ? device.intersected(FClip.Region) : device;
}

void TCanvas::SetPenComposition(QPainter* p) const { p->setCompositionMode(PenComposition(FPen->Mode())); }

int TCanvas::PatternScale() const {
  // A whole factor that keeps patterns visible on fine devices: three times the screen's
  // resolution gives 3, and anything coarser than the screen still gives 1.
  return std::max(1, int(std::nearbyint(PixelsPerInchY() / double(kboScreenPixelsPerInch))));
}

bool TCanvas::PenVisible() const { return FPen->Style() != psClear && FPen->Mode() != pmNop; }
// Widths 0 and 1 both count; from width 2 on the pen is geometric even with Cosmetic set.
bool TCanvas::PenIsCosmetic() const { return FPen->Cosmetic() && FPen->Width() <= 1; }
int TCanvas::PenDrawWidth() const { return std::clamp(FPen->Width(), 1, kbo::canvas::kMostPenWidth); }

QPen TCanvas::MakePen(bool gapPen) const {
  // The gap pen is a solid pen in the background colour, drawn beneath the dashes. In the modes
  // pmBlack and pmWhite the fixed colour replaces this one too.
  QPen pen(ModeColor(FPen->Mode(), ToQColor(gapPen ? FBkColor : FPen->Color())));
  const bool cosmetic = PenIsCosmetic();
  const int width = PenDrawWidth();
  if (cosmetic) {
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
  } else {
    pen.setWidth(width);
    pen.setCosmetic(false);
    pen.setCapStyle(FPen->EndCap() == pecSquare ? Qt::SquareCap
                    : FPen->EndCap() == pecFlat ? Qt::FlatCap
                                                : Qt::RoundCap);
    pen.setJoinStyle(FPen->JoinStyle() == pjsBevel   ? Qt::BevelJoin
                     : FPen->JoinStyle() == pjsMiter ? Qt::MiterJoin
                                                     : Qt::RoundJoin);
  }
  if (gapPen) return pen;
  const TPenStyle style = FPen->Style();
  if (style >= psDash && style <= psDashDotDot) {
    const auto& dashes = cosmetic ? kCosmeticDashes[style - psDash] : kGeometricDashes[style - psDash];
    QList<qreal> pattern(dashes.begin(), dashes.end());
    // Cosmetic dashes are in screen pixels, so {18, 6} becomes {36, 12} at a pattern scale of 2.
    // Geometric dashes already grow with the pen's width.
    if (cosmetic)
      for (qreal& d : pattern) d *= PatternScale();
    pen.setDashPattern(pattern);
  } else if (style == psAlternate) {
    // Qt measures dashes in pen widths, so a length in pixels is divided by the width: at scale 1
    // and width 4 the value 0.25 gives dots of one pixel.
    const qreal d = qreal(PatternScale()) / width;
    pen.setDashPattern({d, d});
  } else if (style == psUserStyle && FPen->Pattern().size() >= 2) {
    QList<qreal> dashes;
    // The lower bound keeps an entry of 0 from becoming a dash of no length.
    for (uint32_t v : FPen->Pattern()) dashes << std::max<qreal>(v, 0.01) / width;
    // Qt needs pairs of dash and gap, so an odd last entry is dropped: {4, 2, 6} at width 2
    // becomes {2, 1}. The size check above ensures that a pair remains.
    if (dashes.size() % 2) dashes.removeLast();
    pen.setDashPattern(dashes);
  }
  return pen;
}

QBrush TCanvas::MakeBrush() const {
  const TBrushStyle style = FBrush->Style();
  // The pen's mode governs filling as well: pmNop suppresses the brush, and ModeColor below turns
  // it black or white in those modes.
  if (style == bsClear || FPen->Mode() == pmNop) return QBrush(Qt::NoBrush);
  const QColor color = ModeColor(FPen->Mode(), ToQColor(FBrush->Color()));
  if (style >= bsHorizontal && style <= bsDiagCross) {
    const QColor back = FBkMode == OPAQUE ? ToQColor(FBkColor) : QColor(0, 0, 0, 0);
    const QImage cell = HatchImage(style, color, back);
    // The hatch cell grows by a whole factor, so each pattern pixel becomes a block of k by k
    // device pixels.
    const int k = PatternScale();
    return QBrush(k == 1 ? cell : cell.scaled(8 * k, 8 * k));
  }
  return QBrush(color);
}

void TCanvas::StrokeFigure(QPainter* p, Figure figure, const QPoint* points, int count, const QRectF& box,
                           qreal rx, qreal ry) {
  if (!PenVisible()) return;
  if ((figure == Figure::Lines || figure == Figure::Polygon) && count < 2) return;
  // Gaps are painted only for a broken pen style on an opaque background. The method sets no
  // composition mode itself; it draws in the one the painter has.
  const bool gaps = IsBroken(FPen->Style()) && FBkMode == OPAQUE;
  if (PenIsCosmetic()) {
    // The one-pixel line of Qt's cosmetic stroker: integer coordinates are
    // pixels, and a flat cap leaves out the last pixel.
    p->setBrush(Qt::NoBrush);
    auto draw = [&] {
      switch (figure) {
        case Figure::Lines:
          if (count == 2)
            p->drawLine(points[0], points[1]);
          else
            p->drawPolyline(points, count);
          break;
        case Figure::Polygon:
          p->drawPolygon(points, count);
          break;
        case Figure::Ellipse:
          p->drawEllipse(box);
          break;
        case Figure::RoundRect:
          DrawCosmeticRoundRect(p, box, rx, ry);
          break;
      }
    };
    // The solid gap line goes first so that the dashes are painted over it; the other way round it
    // would cover them.
    if (gaps) {
      p->setPen(MakePen(true));
      draw();
    }
    p->setPen(MakePen(false));
    draw();
    return;
  }
  // A geometric pen: the outline of the stroke is filled. Qt samples pixels
  // at their centres, so odd widths are moved by half a pixel to lie
  // symmetrically around the pixels of the figure, and even widths reach one
  // pixel further up and left, as GDI's do.
  QPainterPath path;
  switch (figure) {
    case Figure::Lines:
    case Figure::Polygon:
      path.moveTo(points[0]);
      for (int i = 1; i < count; ++i) path.lineTo(points[i]);
      if (figure == Figure::Polygon) path.closeSubpath();
      break;
    case Figure::Ellipse:
      path.addEllipse(box);
      break;
    case Figure::RoundRect:
      path.addRoundedRect(box, rx, ry);
      break;
  }
  const int width = PenDrawWidth();
  const QPen pen = MakePen(false);
  // (A little less than half a pixel for flat ends, so that they don't tie
  // with the sampling points.)
  if (width % 2) {
    const qreal d = figure == Figure::Lines && pen.capStyle() == Qt::FlatCap ? 0.46875 : 0.5;
    path.translate(d, d);
  }
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(pen.capStyle());
  stroker.setJoinStyle(pen.joinStyle());
  stroker.setMiterLimit(10);
  stroker.setCurveThreshold(0.05);
  p->setPen(Qt::NoPen);
  // The order matters, as both outlines come from the same stroker: the solid one for the gaps has
  // to be made before the dash pattern is set on it below.
  if (gaps) p->fillPath(stroker.createStroke(path), MakePen(true).color());
  if (pen.style() == Qt::CustomDashLine) stroker.setDashPattern(pen.dashPattern());
  p->fillPath(stroker.createStroke(path), pen.color());
}
