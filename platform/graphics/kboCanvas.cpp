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

#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboClassBuilder.h"

// ---------------------------------------------------------------------------
// Colours with 16-bit channels

TFPColor TColorToFPColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  auto widen = [](int v) { return uint16_t(v | (v << 8)); };
  return TFPColor{widen(GetRValue(rgb)), widen(GetGValue(rgb)), widen(GetBValue(rgb)), 0xFFFF};
}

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
  FPattern = pattern;
  Changed();
}

void TPen::Assign(TPersistent* source) {
  auto* src = kbo::As<TPen>(source);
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
  const uint8_t* rows = kHatches[int(style) - int(bsHorizontal)];
  const QRgb f = fore.rgba(), b = back.alpha() ? back.rgba() : 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img.setPixel(x, y, (rows[y] & (0x80 >> x)) ? f : b);
  return img;
}

// GDI's dash patterns: cosmetic pens in pixels, geometric ones in pen widths.
const std::vector<qreal> kCosmeticDashes[4] = {{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
const std::vector<qreal> kGeometricDashes[4] = {{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};

bool IsBroken(TPenStyle style) {
  return style == psDash || style == psDot || style == psDashDot || style == psDashDotDot ||
         style == psAlternate || style == psUserStyle;
}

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
  const int x2 = x1 + int(std::lround(box.width())) + 1, y2 = y1 + int(std::lround(box.height())) + 1;
  const int ew = std::min(int(std::lround(2 * rx)), x2 - x1),
            eh = std::min(int(std::lround(2 * ry)), y2 - y1);
  if (ew < 2 || eh < 2) {
    const QPoint pts[4] = {QPoint(x1, y1), QPoint(x2 - 1, y1), QPoint(x2 - 1, y2 - 1), QPoint(x1, y2 - 1)};
    p->drawPolygon(pts, 4);
    return;
  }
  const int cw = (ew + 1) / 2, ch = (eh + 1) / 2;
  const struct {
    int ex, ey;  // top-left of the corner's ellipse
    int cx, cy;  // top-left of the corner's quarter
  } corners[4] = {{x1, y1, x1, y1},
                  {x2 - ew, y1, x2 - cw, y1},
                  {x2 - ew, y2 - eh, x2 - cw, y2 - ch},
                  {x1, y2 - eh, x1, y2 - ch}};
  for (const auto& c : corners) {
    p->save();
    p->setClipRect(QRect(c.cx, c.cy, cw, ch), Qt::IntersectClip);
    p->drawEllipse(QRectF(c.ex, c.ey, ew - 1, eh - 1));
    p->restore();
  }
  if (x1 + cw < x2 - cw) {
    p->drawLine(QPoint(x1 + cw, y1), QPoint(x2 - cw, y1));
    p->drawLine(QPoint(x1 + cw, y2 - 1), QPoint(x2 - cw, y2 - 1));
  }
  if (y1 + ch < y2 - ch) {
    p->drawLine(QPoint(x1, y1 + ch), QPoint(x1, y2 - ch));
    p->drawLine(QPoint(x2 - 1, y1 + ch), QPoint(x2 - 1, y2 - ch));
  }
}

// "Everything": the region a canvas without a device can draw on.
const QRect kHugeRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);

// Lines of Text for DrawText and TextRect: split at line breaks unless
// SingleLine, each wrapped at blanks to Width when WordBreak.
QStringList LayoutLines(TCanvas* canvas, const QString& text, bool singleLine, bool wordBreak, int width) {
  QStringList paragraphs;
  if (singleLine) {
    QString s = text;
    s.remove(u'\r');
    s.replace(u'\n', u' ');
    paragraphs << s;
  } else {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    paragraphs = s.split(u'\n');
  }
  if (!wordBreak) return paragraphs;
  QStringList lines;
  for (const QString& para : paragraphs) {
    QString line;
    int i = 0;
    const int n = int(para.size());
    if (n == 0) lines << QString();
    while (i < n) {
      int j = i;
      while (j < n && para.at(j) != u' ') ++j;
      const QString word = para.mid(i, j - i);
      const QString candidate = line.isEmpty() ? word : line + u' ' + word;
      if (!line.isEmpty() && canvas->TextWidth(candidate) > width) {
        lines << line;
        line = word;
      } else {
        line = candidate;
      }
      i = j;
      while (i < n && para.at(i) == u' ') ++i;
      if (i >= n) lines << line;
    }
  }
  return lines;
}

}  // namespace

// ---------------------------------------------------------------------------
// The canvas

struct TCanvas::FontCache {
  QFont Font;
  int PixelSize = 13;
  int Ascent = 0;
  int Descent = 0;
  int Leading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  std::optional<QFontMetricsF> Metrics;
  QHash<char32_t, int> Advances;
  std::optional<QRawFont> Raw;
};

KBO_CLASS_INFO(TCanvas, c) {}

TCanvas::TCanvas() { Init(); }

TCanvas::TCanvas(QPaintDevice* device) {
  Init();
  FDevice = device;
}

void TCanvas::Init() {
  FFont = new TFont;
  FPen = new TPen;
  FBrush = new TBrush;
  FFontCache = new FontCache;
  FFont->OnChange = [this](TObject*) { FontChanged(); };
  FPen->OnChange = [this](TObject*) { PenChanged(); };
  FBrush->OnChange = [this](TObject*) { BrushChanged(); };
}

TCanvas::~TCanvas() {
  if (FOwnPainter && FPainter) {
    if (FPainter->isActive()) FPainter->end();
    delete FPainter;
  }
  delete FFontCache;
  delete FFont;
  delete FPen;
  delete FBrush;
}

void TCanvas::SetDevice(QPaintDevice* device) {
  ReleaseHandle();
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
  if (painter && painter->hasClipping()) FBaseClip = TClipRegion{true, painter->clipRegion()};
  FHintsApplied = false;
  FClipApplied = false;
}

QPainter* TCanvas::Handle() {
  if (FPainter) return FPainter;
  if (!FDevice) return nullptr;
  auto* p = new QPainter;
  if (!p->begin(FDevice)) {
    delete p;
    return nullptr;
  }
  FPainter = p;
  FOwnPainter = true;
  FHintsApplied = false;
  FClipApplied = false;
  return p;
}

void TCanvas::ReleaseHandle() {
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
  FFontValid = false;
  FBrushValid = false;
  FHintsApplied = false;
  FClipApplied = false;
}

int TCanvas::PixelsPerInchX() const {
  if (FPPIX > 0) return FPPIX;
  return FDevice && FDevice->logicalDpiX() > 0 ? FDevice->logicalDpiX() : 96;
}

int TCanvas::PixelsPerInchY() const {
  if (FPPIY > 0) return FPPIY;
  return FDevice && FDevice->logicalDpiY() > 0 ? FDevice->logicalDpiY() : 96;
}

void TCanvas::SetPixelsPerInch(int x, int y) {
  FPPIX = x;
  FPPIY = y;
}

int TCanvas::DeviceWidth() const { return FDevice ? FDevice->width() : 0; }
int TCanvas::DeviceHeight() const { return FDevice ? FDevice->height() : 0; }

int TCanvas::SetBkMode(int mode) {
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
void TCanvas::PenChanged() {}
void TCanvas::BrushChanged() { FBrushValid = false; }
void TCanvas::ClipChanged() { FClipApplied = false; }

void TCanvas::RequiredState(TCanvasState state) {
  if (state.Contains(csHandleValid)) Handle();
  if (state.Contains(csFontValid)) RealizeFont();
  if (state.Contains(csBrushValid)) RealizeBrush();
}

void TCanvas::RealizeBrush() {
  if (FBrushValid) return;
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
  int px;
  if (h < 0) {
    px = -h;
  } else if (h > 0) {
    // A cell height: the character height whose ascent and descent make it.
    const QFontMetricsF m(FFont->ToQFont(100));
    const double cell = m.ascent() + m.descent();
    px = std::max(1, int(std::nearbyint(h * 100.0 / (cell > 0 ? cell : 100))));
  } else {
    px = int(std::nearbyint(10.0 * PixelsPerInchY() / 72));
  }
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
  fc.Advances.clear();
  fc.Raw.reset();
  FFontValid = true;
}

const QFont& TCanvas::QtFont() {
  RealizeFont();
  return FFontCache->Font;
}

int TCanvas::Ascent() {
  RealizeFont();
  return FFontCache->Ascent;
}

// The integer advance of the character (grapheme cluster) at Start.
int TCanvas::ClusterAdvance(const QString& text, int start, int length) {
  FontCache& fc = *FFontCache;
  const QChar* s = text.constData() + start;
  char32_t ucs = 0;
  if (length == 1 && !s[0].isSurrogate())
    ucs = s[0].unicode();
  else if (length == 2 && s[0].isHighSurrogate() && s[1].isLowSurrogate())
    ucs = QChar::surrogateToUcs4(s[0], s[1]);
  if (ucs != 0) {
    auto it = fc.Advances.constFind(ucs);
    if (it != fc.Advances.constEnd()) return it.value();
  }
  int adv;
  if (ucs == u'\t')
    adv = int(std::nearbyint(fc.Metrics->horizontalAdvance(u' ')));
  else if (ucs != 0 && ucs < 0x20)
    adv = 0;
  else if (length == 1)
    adv = int(std::nearbyint(fc.Metrics->horizontalAdvance(s[0])));
  else
    adv = int(std::nearbyint(fc.Metrics->horizontalAdvance(text.mid(start, length))));
  if (ucs != 0) fc.Advances.insert(ucs, adv);
  return adv;
}

std::vector<int> TCanvas::CharAdvances(const QString& text) {
  RealizeFont();
  std::vector<int> result(size_t(text.size()), 0);
  if (text.isEmpty()) return result;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int start = 0;
  while (start < text.size()) {
    finder.setPosition(start);
    int end = int(finder.toNextBoundary());
    if (end <= start) end = int(text.size());
    result[size_t(end - 1)] = ClusterAdvance(text, start, end - start);
    start = end;
  }
  return result;
}

TSize TCanvas::GetTextExtentExPoint(const QString& text, std::vector<int>* partial) {
  if (partial) partial->clear();
  if (text.isEmpty()) return TSize(0, 0);
  const std::vector<int> adv = CharAdvances(text);
  int sum = 0;
  if (partial) partial->reserve(adv.size());
  for (int a : adv) {
    sum += a;
    if (partial) partial->push_back(sum);
  }
  return TSize(sum, FFontCache->Ascent + FFontCache->Descent);
}

TSize TCanvas::TextExtent(const QString& text) { return GetTextExtentExPoint(text, nullptr); }

TTextMetric TCanvas::GetTextMetrics() {
  RealizeFont();
  const FontCache& fc = *FFontCache;
  TTextMetric tm;
  tm.tmAscent = fc.Ascent;
  tm.tmDescent = fc.Descent;
  tm.tmHeight = fc.Ascent + fc.Descent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - fc.PixelSize);
  tm.tmExternalLeading = fc.Leading;
  tm.tmAveCharWidth = fc.AveCharWidth;
  tm.tmMaxCharWidth = fc.MaxCharWidth;
  return tm;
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
    p->setBrushOrigin(0, 0);
    FHintsApplied = true;
  }
  if (!FClipApplied) {
    ApplyClip(p);
    FClipApplied = true;
  }
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return p;
}

void TCanvas::ApplyClip(QPainter* p) {
  if (FBaseClip.Active) {
    p->setClipRegion(FClip.Active ? FBaseClip.Region.intersected(FClip.Region) : FBaseClip.Region);
  } else if (FClip.Active) {
    p->setClipRegion(FClip.Region);
  } else {
    p->setClipping(false);
  }
}

// The device's area in canvas coordinates; everything without a device.
QRegion TCanvas::DeviceRegion() const {
  if (!FDevice) return QRegion(kHugeRect);
  QRect r(0, 0, FDevice->width(), FDevice->height());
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

int TCanvas::PatternScale() const { return std::max(1, int(std::nearbyint(PixelsPerInchY() / 96.0))); }

bool TCanvas::PenVisible() const { return FPen->Style() != psClear && FPen->Mode() != pmNop; }
bool TCanvas::PenIsCosmetic() const { return FPen->Cosmetic() && FPen->Width() <= 1; }
int TCanvas::PenDrawWidth() const { return std::max(1, FPen->Width()); }

QPen TCanvas::MakePen(bool gapPen) const {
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
    if (cosmetic)
      for (qreal& d : pattern) d *= PatternScale();
    pen.setDashPattern(pattern);
  } else if (style == psAlternate) {
    const qreal d = qreal(PatternScale()) / width;
    pen.setDashPattern({d, d});
  } else if (style == psUserStyle && FPen->Pattern().size() >= 2) {
    QList<qreal> dashes;
    for (uint32_t v : FPen->Pattern()) dashes << std::max<qreal>(v, 0.01) / width;
    if (dashes.size() % 2) dashes.removeLast();
    pen.setDashPattern(dashes);
  }
  return pen;
}

QBrush TCanvas::MakeBrush() const {
  const TBrushStyle style = FBrush->Style();
  if (style == bsClear || FPen->Mode() == pmNop) return QBrush(Qt::NoBrush);
  const QColor color = ModeColor(FPen->Mode(), ToQColor(FBrush->Color()));
  if (style >= bsHorizontal && style <= bsDiagCross) {
    const QColor back = FBkMode == OPAQUE ? ToQColor(FBkColor) : QColor(0, 0, 0, 0);
    const QImage cell = HatchImage(style, color, back);
    const int k = PatternScale();
    return QBrush(k == 1 ? cell : cell.scaled(8 * k, 8 * k));
  }
  return QBrush(color);
}

void TCanvas::StrokeFigure(QPainter* p, Figure figure, const QPoint* points, int count, const QRectF& box,
                           qreal rx, qreal ry) {
  if (!PenVisible()) return;
  if ((figure == Figure::Lines || figure == Figure::Polygon) && count < 2) return;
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
  if (gaps) p->fillPath(stroker.createStroke(path), MakePen(true).color());
  if (pen.style() == Qt::CustomDashLine) stroker.setDashPattern(pen.dashPattern());
  p->fillPath(stroker.createStroke(path), pen.color());
}

// ---------------------------------------------------------------------------
// Lines and shapes

void TCanvas::MoveTo(int x, int y) { FPenPos = TPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  if (QPainter* p = PreparePainter()) {
    SetPenComposition(p);
    const QPoint pts[2] = {FPenPos.ToQPoint(), QPoint(x, y)};
    StrokeFigure(p, Figure::Lines, pts, 2);
  }
  FPenPos = TPoint(x, y);
  Changed();
}

void TCanvas::Line(int x1, int y1, int x2, int y2) {
  MoveTo(x1, y1);
  LineTo(x2, y2);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  const TRect r = TRect(x1, y1, x2, y2).Normalized();
  if (QPainter* p = PreparePainter()) {
    SetPenComposition(p);
    const bool pen = PenVisible();
    const QBrush brush = MakeBrush();
    if (brush.style() != Qt::NoBrush) {
      const int d = pen ? 0 : 1;  // without a pen the fill is one pixel smaller
      const QRect fill(r.Left, r.Top, r.Width() - d, r.Height() - d);
      if (fill.width() > 0 && fill.height() > 0) p->fillRect(fill, brush);
    }
    if (pen && !r.IsEmpty()) {
      int a = 0, b = 0;
      if (FPen->Style() == psInsideFrame && !PenIsCosmetic()) {
        a = PenDrawWidth() / 2;
        b = (PenDrawWidth() - 1) / 2;
      }
      const QPoint pts[4] = {QPoint(r.Left + a, r.Top + a), QPoint(r.Right - 1 - b, r.Top + a),
                             QPoint(r.Right - 1 - b, r.Bottom - 1 - b), QPoint(r.Left + a, r.Bottom - 1 - b)};
      StrokeFigure(p, Figure::Polygon, pts, 4);
    }
  }
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  if (!r.IsEmpty())
    if (QPainter* p = PreparePainter()) {
      const QBrush brush = MakeBrush();
      if (brush.style() != Qt::NoBrush) p->fillRect(r.ToQRect(), brush);
    }
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  if (!r.IsEmpty())
    if (QPainter* p = PreparePainter()) {
      const QBrush brush = MakeBrush();
      if (brush.style() != Qt::NoBrush) {
        p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), brush);
        p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), brush);
        p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), brush);
        p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), brush);
      }
    }
  Changed();
}

namespace {
// The box of an ellipse or rounded rectangle through the outermost pixels of
// R (integer coordinates are pixels), narrowed for an inside-frame pen.
QRectF FigureBox(const TRect& r, int inset1, int inset2) {
  return QRectF(r.Left + inset1, r.Top + inset1, r.Width() - 1 - inset1 - inset2,
                r.Height() - 1 - inset1 - inset2);
}
// The pixels of an ellipse or rounded rectangle W x H pixels large whose
// corners are quarters of an ellipse EW x EH pixels large (EW = W, EH = H
// for an ellipse), row by row: the outline of row r covers the columns
// Spans[r].L .. Spans[r].LI on the left and their mirror image
// W-1-LI .. W-1-L on the right; the columns between belong to the inside.
// Each quarter of the ellipse takes, per column and per row, the pixel
// nearest the curve, so the outline is closed, symmetric and inside the box.
struct RowSpan {
  int L = 0;
  int LI = 0;
};

std::vector<RowSpan> FigureSpans(int w, int h, int ew, int eh) {
  std::vector<RowSpan> rows(size_t(std::max(h, 0)));
  if (w <= 0 || h <= 0) return rows;
  ew = std::clamp(ew, 1, w);
  eh = std::clamp(eh, 1, h);
  const int cw = (ew + 1) / 2, ch = (eh + 1) / 2;
  std::vector<int> lo(size_t(ch), INT_MAX), hi(size_t(ch), INT_MIN);
  auto mark = [&](int r, int col) {
    r = std::clamp(r, 0, ch - 1);
    col = std::clamp(col, 0, cw - 1);
    lo[size_t(r)] = std::min(lo[size_t(r)], col);
    hi[size_t(r)] = std::max(hi[size_t(r)], col);
  };
  const double a = (ew - 1) / 2.0, b = (eh - 1) / 2.0;
  if (ew == 1 || eh == 1) {
    for (int r = 0; r < ch; ++r) mark(r, 0);
    mark(0, cw - 1);
  } else {
    for (int col = 0; col < cw; ++col) {
      const double dx = (a - col) / a;
      mark(int(std::floor(b - b * std::sqrt(std::max(0.0, 1 - dx * dx)) + 0.5)), col);
    }
    for (int r = 0; r < ch; ++r) {
      const double dy = (b - r) / b;
      mark(r, int(std::floor(a - a * std::sqrt(std::max(0.0, 1 - dy * dy)) + 0.5)));
    }
  }
  for (int r = 0; r < h; ++r) {
    const int q = r < ch ? r : r >= h - ch ? h - 1 - r : -1;  // row of the corner quarter
    RowSpan& s = rows[size_t(r)];
    if (q < 0) continue;  // a straight side: column 0 only
    s.L = lo[size_t(q)];
    // a row that reaches the middle of the corner runs straight across
    s.LI = hi[size_t(q)] >= cw - 1 ? w - 1 - s.L : hi[size_t(q)];
  }
  return rows;
}
}  // namespace

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const TRect r = TRect(x1, y1, x2, y2).Normalized();
  RoundFigure(r, r.Width(), r.Height(), true);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int rx, int ry) {
  RoundFigure(TRect(x1, y1, x2, y2).Normalized(), std::abs(rx), std::abs(ry), false);
}

// An ellipse (IsEllipse) or a rounded rectangle with corners of EW x EH
// pixels in R: the inside and a one-pixel outline from the row spans of the
// figure; wider and broken pens stroke the curve.
void TCanvas::RoundFigure(const TRect& r, int ew, int eh, bool isEllipse) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  QPainter* p = r.IsEmpty() ? nullptr : PreparePainter();
  if (p) {
    SetPenComposition(p);
    const bool pen = PenVisible();
    const QBrush brush = MakeBrush();
    const int w = r.Width() - (pen ? 0 : 1), h = r.Height() - (pen ? 0 : 1);
    const std::vector<RowSpan> spans =
        FigureSpans(w, h, isEllipse ? w : std::min(ew, w), isEllipse ? h : std::min(eh, h));
    // The one-pixel pen draws the outline pixels; without a pen, or under a
    // pen that strokes the curve, the fill takes them too.
    const bool spanPen = pen && PenIsCosmetic() && !IsBroken(FPen->Style());
    if (brush.style() != Qt::NoBrush)
      for (int y = 0; y < h; ++y) {
        const int from = spanPen ? spans[size_t(y)].LI + 1 : spans[size_t(y)].L;
        const int to = spanPen ? w - 2 - spans[size_t(y)].LI : w - 1 - spans[size_t(y)].L;
        if (to >= from) p->fillRect(QRect(r.Left + from, r.Top + y, to - from + 1, 1), brush);
      }
    if (pen) {
      if (spanPen) {
        const QColor color = MakePen(false).color();
        for (int y = 0; y < h; ++y) {
          const RowSpan& s = spans[size_t(y)];
          const int li = std::min(s.LI, w - 1);
          p->fillRect(QRect(r.Left + s.L, r.Top + y, li - s.L + 1, 1), color);
          p->fillRect(QRect(r.Left + w - 1 - li, r.Top + y, li - s.L + 1, 1), color);
        }
      } else {
        int a = 0, b = 0;
        if (FPen->Style() == psInsideFrame && !PenIsCosmetic()) {
          a = PenDrawWidth() / 2;
          b = (PenDrawWidth() - 1) / 2;
        }
        if (isEllipse)
          StrokeFigure(p, Figure::Ellipse, nullptr, 0, FigureBox(r, a, b));
        else
          StrokeFigure(p, Figure::RoundRect, nullptr, 0, FigureBox(r, a, b), ew / 2.0, eh / 2.0);
      }
    }
  }
  Changed();
}

void TCanvas::Polygon(const TPoint* points, int count, bool winding) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  if (count > 0)
    if (QPainter* p = PreparePainter()) {
      SetPenComposition(p);
      std::vector<QPoint> pts;
      pts.reserve(size_t(count));
      for (int i = 0; i < count; ++i) pts.push_back(points[i].ToQPoint());
      const QBrush brush = MakeBrush();
      if (brush.style() != Qt::NoBrush && count >= 3) {
        p->setPen(Qt::NoPen);
        p->setBrush(brush);
        p->drawPolygon(pts.data(), count, winding ? Qt::WindingFill : Qt::OddEvenFill);
      }
      StrokeFigure(p, Figure::Polygon, pts.data(), count);
    }
  Changed();
}

void TCanvas::Polyline(const TPoint* points, int count) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  if (count >= 2)
    if (QPainter* p = PreparePainter()) {
      SetPenComposition(p);
      std::vector<QPoint> pts;
      pts.reserve(size_t(count));
      for (int i = 0; i < count; ++i) pts.push_back(points[i].ToQPoint());
      StrokeFigure(p, Figure::Lines, pts.data(), count);
    }
  Changed();
}

bool TCanvas::DrawEdge(TRect& r, uint32_t edge, uint32_t flags) {
  Changing();
  RequiredState({csHandleValid});
  QPainter* p = PreparePainter();
  TRect rc = r;
  // Colours of the top-left and bottom-right lines of one ring of edge.
  auto colors = [flags](bool outer, uint32_t kind, TColor& lt, TColor& rb) {
    if (flags & BF_MONO) {
      lt = rb = outer ? clWindowFrame : clWindow;
    } else if (flags & BF_FLAT) {
      lt = rb = outer ? clBtnShadow : clBtnFace;
    } else if (kind == BDR_RAISEDOUTER) {
      lt = cl3DLight;
      rb = cl3DDkShadow;
    } else if (kind == BDR_SUNKENOUTER) {
      lt = clBtnShadow;
      rb = clBtnHighlight;
    } else if (kind == BDR_RAISEDINNER) {
      lt = clBtnHighlight;
      rb = clBtnShadow;
    } else {  // BDR_SUNKENINNER
      lt = cl3DDkShadow;
      rb = cl3DLight;
    }
  };
  auto ring = [&](bool outer, uint32_t kind) {
    TColor lt, rb;
    colors(outer, kind, lt, rb);
    if (p && !rc.IsEmpty()) {
      const QColor l = ToQColor(lt), b = ToQColor(rb);
      if (flags & BF_LEFT) p->fillRect(QRect(rc.Left, rc.Top, 1, rc.Height()), l);
      if (flags & BF_TOP) p->fillRect(QRect(rc.Left, rc.Top, rc.Width(), 1), l);
      if (flags & BF_RIGHT) p->fillRect(QRect(rc.Right - 1, rc.Top, 1, rc.Height()), b);
      if (flags & BF_BOTTOM) p->fillRect(QRect(rc.Left, rc.Bottom - 1, rc.Width(), 1), b);
    }
    if (flags & BF_LEFT) ++rc.Left;
    if (flags & BF_TOP) ++rc.Top;
    if (flags & BF_RIGHT) --rc.Right;
    if (flags & BF_BOTTOM) --rc.Bottom;
  };
  const uint32_t outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  const uint32_t inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
  if (outer) ring(true, (outer & BDR_RAISEDOUTER) ? BDR_RAISEDOUTER : BDR_SUNKENOUTER);
  if (inner) ring(outer == 0, (inner & BDR_RAISEDINNER) ? BDR_RAISEDINNER : BDR_SUNKENINNER);
  if ((flags & BF_MIDDLE) && p && !rc.IsEmpty())
    p->fillRect(rc.ToQRect(), ToQColor((flags & BF_MONO) ? clWindow : clBtnFace));
  if (flags & BF_ADJUST) r = rc;
  Changed();
  return true;
}

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  canvas->Pen()->SetWidth(1);
  --rect.Bottom;
  --rect.Right;
  while (width > 0) {
    --width;
    TPoint topRight(rect.Right, rect.Top), bottomLeft(rect.Left, rect.Bottom);
    canvas->Pen()->SetColor(topColor);
    canvas->Polyline({bottomLeft, rect.TopLeft(), topRight});
    canvas->Pen()->SetColor(bottomColor);
    --bottomLeft.X;
    canvas->Polyline({topRight, rect.BottomRight(), bottomLeft});
    InflateRect(rect, -1, -1);
  }
  ++rect.Bottom;
  ++rect.Right;
}

// ---------------------------------------------------------------------------
// Pixels

TColor TCanvas::GetPixel(int x, int y) {
  auto* image = dynamic_cast<QImage*>(FDevice);
  if (!image || !image->valid(x, y)) return clNone;
  return FromQColor(image->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  Changing();
  RequiredState({csHandleValid});
  if (QPainter* p = PreparePainter()) p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
  Changed();
}

TFPColor TCanvas::GetColors(int x, int y) {
  const TColor c = GetPixel(x, y);
  return c == clNone ? TFPColor{} : TColorToFPColor(c);
}

void TCanvas::SetColors(int x, int y, const TFPColor& color) { SetPixel(x, y, FPColorToTColor(color)); }

// ---------------------------------------------------------------------------
// Text

// Draws Text with its top-left at (x, y): the glyphs of the font placed at
// the integer advances, as one glyph run where the font has them and
// character by character (with Qt's font fallback) where it has not.
void TCanvas::DrawTextAt(QPainter* p, int x, int y, const QString& text, const std::vector<int>& advances,
                         bool opaqueCells) {
  RealizeFont();
  FontCache& fc = *FFontCache;
  const int total = std::accumulate(advances.begin(), advances.end(), 0);
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  int ox = x, oy = y;
  if (FFont->Orientation() % 3600 != 0) {
    p->translate(x, y);
    p->rotate(-FFont->Orientation() / 10.0);
    ox = oy = 0;
  }
  if (opaqueCells && total > 0) p->fillRect(QRect(ox, oy, total, fc.Ascent + fc.Descent), ToQColor(FBkColor));
  const QColor color = ToQColor(FFont->Color());
  p->setPen(color);
  // Underline and strike-out are drawn below, in the turned coordinates
  // (Qt's own decorations of turned glyph runs go astray on images).
  QFont plain = fc.Font;
  plain.setUnderline(false);
  plain.setStrikeOut(false);
  p->setFont(plain);
  if (!fc.Raw) fc.Raw = QRawFont::fromFont(fc.Font);
  const QRawFont& raw = *fc.Raw;
  const qreal baseline = oy + fc.Ascent;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  auto flush = [&] {
    if (glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p->drawGlyphRun(QPointF(), run);
    glyphs.clear();
    positions.clear();
  };
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int start = 0, pos = ox;
  const int n = int(text.size());
  while (start < n) {
    finder.setPosition(start);
    int end = int(finder.toNextBoundary());
    if (end <= start) end = n;
    const QChar* s = text.constData() + start;
    const int len = end - start;
    char32_t ucs = 0;
    if (len == 1 && !s[0].isSurrogate())
      ucs = s[0].unicode();
    else if (len == 2 && s[0].isHighSurrogate() && s[1].isLowSurrogate())
      ucs = QChar::surrogateToUcs4(s[0], s[1]);
    if (ucs != 0 && ucs < 0x20) {
      // control characters draw nothing
    } else if (ucs != 0 && raw.isValid() && raw.supportsCharacter(ucs)) {
      quint32 glyph = 0;
      int count = 1;
      if (raw.glyphIndexesForChars(s, len, &glyph, &count) && count == 1) {
        glyphs << glyph;
        positions << QPointF(pos, baseline);
      }
    } else {
      flush();
      p->drawText(QPointF(pos, baseline), text.mid(start, len));
    }
    for (int i = start; i < end && i < int(advances.size()); ++i) pos += advances[size_t(i)];
    start = end;
  }
  flush();
  if (total > 0 && (fc.Font.underline() || fc.Font.strikeOut())) {
    const QFontMetricsF m(fc.Font);
    const qreal thickness = std::max<qreal>(1, std::round(m.lineWidth()));
    auto line = [&](qreal top) { p->fillRect(QRectF(ox, top, total, thickness), color); };
    if (fc.Font.underline()) line(baseline + std::max<qreal>(1, std::round(m.underlinePos())));
    if (fc.Font.strikeOut()) line(baseline - std::round(m.strikeOutPos()) - std::floor(thickness / 2));
  }
  p->restore();
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  const std::vector<int> adv = CharAdvances(text);
  if (!text.isEmpty())
    if (QPainter* p = PreparePainter()) DrawTextAt(p, x, y, text, adv, FBkMode == OPAQUE);
  FPenPos = TPoint(x + std::accumulate(adv.begin(), adv.end(), 0), y);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text, const TTextStyle& style) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  if (QPainter* p = PreparePainter()) {
    p->save();
    if (style.Opaque) {
      const QBrush brush = MakeBrush();
      if (brush.style() != Qt::NoBrush && !r.IsEmpty()) p->fillRect(r.ToQRect(), brush);
    }
    if (style.Clipping) p->setClipRect(r.Normalized().ToQRect(), Qt::IntersectClip);
    const QStringList lines = LayoutLines(this, text, style.SingleLine, style.Wordbreak, r.Width());
    const int lineHeight = FFontCache->Ascent + FFontCache->Descent;
    const int total = lineHeight * int(lines.size());
    int ly = y;
    if (style.Layout == tlCenter)
      ly = r.Top + (r.Height() - total) / 2;
    else if (style.Layout == tlBottom)
      ly = r.Bottom - total;
    for (const QString& line : lines) {
      const std::vector<int> adv = CharAdvances(line);
      const int w = std::accumulate(adv.begin(), adv.end(), 0);
      int lx = x;
      if (style.Alignment == taCenter)
        lx = r.Left + (r.Width() - w) / 2;
      else if (style.Alignment == taRightJustify)
        lx = r.Right - w;
      if (!line.isEmpty()) DrawTextAt(p, lx, ly, line, adv, false);
      ly += lineHeight;
    }
    p->restore();
  }
  Changed();
}

bool TCanvas::ExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text,
                         const int* advances) {
  Changing();
  RequiredState({csHandleValid, csFontValid});
  if (QPainter* p = PreparePainter()) {
    p->save();
    if (rect && (options & ETO_OPAQUE) && !rect->IsEmpty()) p->fillRect(rect->ToQRect(), ToQColor(FBkColor));
    if (rect && (options & ETO_CLIPPED)) p->setClipRect(rect->Normalized().ToQRect(), Qt::IntersectClip);
    if (!text.isEmpty()) {
      const std::vector<int> adv =
          advances ? std::vector<int>(advances, advances + text.size()) : CharAdvances(text);
      DrawTextAt(p, x, y, text, adv, FBkMode == OPAQUE);
    }
    p->restore();
  }
  Changed();
  return true;
}

int TCanvas::DrawText(const QString& text, TRect& r, uint32_t flags) {
  RealizeFont();
  const bool singleLine = flags & DT_SINGLELINE;
  const bool wordBreak = (flags & DT_WORDBREAK) && !singleLine;
  const QStringList lines = LayoutLines(this, text, singleLine, wordBreak, r.Width());
  const int lineHeight = FFontCache->Ascent + FFontCache->Descent;
  const int total = lineHeight * int(lines.size());
  if (flags & DT_CALCRECT) {
    int width = 0;
    for (const QString& line : lines) width = std::max(width, TextWidth(line));
    if (!wordBreak || width > r.Width()) r.Right = r.Left + width;
    r.Bottom = r.Top + total;
    return total;
  }
  int y = r.Top;
  if (flags & DT_VCENTER)
    y = r.Top + (r.Height() - total) / 2;
  else if (flags & DT_BOTTOM)
    y = r.Bottom - total;
  TTextStyle style;
  style.Clipping = !(flags & DT_NOCLIP);
  for (const QString& line : lines) {
    const int w = TextWidth(line);
    int x = r.Left;
    if (flags & DT_CENTER)
      x = r.Left + (r.Width() - w) / 2;
    else if (flags & DT_RIGHT)
      x = r.Right - w;
    if (!line.isEmpty()) TextRect(r, x, y, line, style);
    y += lineHeight;
  }
  return (flags & (DT_VCENTER | DT_BOTTOM)) ? y - r.Top : total;
}

// ---------------------------------------------------------------------------
// Pictures

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  Changing();
  RequiredState({csHandleValid});
  if (graphic) graphic->Draw(this, r);
  Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic) return;
  StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

QImage TCanvas::CopyToImage(const TRect& source) {
  const TRect s = source.Normalized();
  if (s.IsEmpty()) return QImage();
  if (auto* image = dynamic_cast<QImage*>(FDevice)) return image->copy(s.ToQRect());
  if (auto* pixmap = dynamic_cast<QPixmap*>(FDevice)) return pixmap->copy(s.ToQRect()).toImage();
  return QImage();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  Changing();
  RequiredState({csHandleValid});
  if (canvas) {
    const QImage image = canvas->CopyToImage(source);
    if (!image.isNull()) StretchDrawImage(dest, image);
  }
  Changed();
}

void TCanvas::StretchDrawImage(const TRect& dest, const QImage& image, const TRect* source) {
  QPainter* p = PreparePainter();
  if (!p || image.isNull() || dest.Width() == 0 || dest.Height() == 0) return;
  QImage img = image;
  QRect src = source ? source->ToQRect() : img.rect();
  // A negative width or height mirrors the picture, as the stretch copy does.
  const bool mirrorX = dest.Width() < 0, mirrorY = dest.Height() < 0;
  if (mirrorX || mirrorY) {
    img = img.copy(src).mirrored(mirrorX, mirrorY);
    src = img.rect();
  }
  const QRect target = dest.Normalized().ToQRect();
  p->save();
  p->setRenderHint(QPainter::SmoothPixmapTransform, FStretchMode == HALFTONE);
  switch (FCopyMode) {
    case cmBlackness:
      p->fillRect(target, Qt::black);
      break;
    case cmWhiteness:
      p->fillRect(target, Qt::white);
      break;
    case cmDstInvert:
      p->setCompositionMode(QPainter::RasterOp_NotDestination);
      p->fillRect(target, Qt::black);
      break;
    default:
      p->setCompositionMode(FCopyMode == cmSrcAnd      ? QPainter::RasterOp_SourceAndDestination
                            : FCopyMode == cmSrcPaint  ? QPainter::RasterOp_SourceOrDestination
                            : FCopyMode == cmSrcInvert ? QPainter::RasterOp_SourceXorDestination
                                                       : QPainter::CompositionMode_SourceOver);
      p->drawImage(target, img, src);
  }
  p->restore();
}

// ---------------------------------------------------------------------------
// Clipping

void TCanvas::SetClipping(bool value) {
  if (value) {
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
  FClip = TClipRegion{true, FClip.Active ? FClip.Region.intersected(rect) : rect};
  ClipChanged();
}

void TCanvas::ExcludeClipRect(const TRect& r) {
  const QRegion rect(r.Normalized().ToQRect());
  FClip = TClipRegion{true, (FClip.Active ? FClip.Region : QRegion(kHugeRect)).subtracted(rect)};
  ClipChanged();
}

void TCanvas::SelectClipRgn(const TClipRegion& region) {
  FClip = region;
  ClipChanged();
}

bool TCanvas::RectVisible(const TRect& r) const {
  const TRect n = r.Normalized();
  if (n.IsEmpty()) return false;
  return VisibleRegion().intersects(n.ToQRect());
}
