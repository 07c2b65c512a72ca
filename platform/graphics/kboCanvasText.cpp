// Text: measuring, output with advances, and laid-out text.
#include "platform/graphics/kboCanvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/graphics/kboCanvasInternal.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboUtf8.h"

namespace {

// Lines of Text for DrawText and TextRect: split at line breaks unless
// SingleLine, each wrapped at blanks to Width when WordBreak.
QStringList LayoutLines(TCanvas* canvas, const QString& text, bool singleLine, bool wordBreak, int width) {
  QStringList paragraphs;
  if (singleLine) {
    QString s = text;
    // Dropping the carriage return first makes "a\r\nb" come out as "a b", with one blank rather
    // than two.
    s.remove(u'\r');
    s.replace(u'\n', u' ');
    paragraphs << s;
  } else {
    QString s = text;
    // Pairs go first; replacing lone carriage returns before them would turn each pair into two
    // breaks and add an empty line.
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
    // The loop below does not run for an empty paragraph, so its blank line is added here to keep
    // its height in the layout.
    if (n == 0) lines << QString();
    while (i < n) {
      int j = i;
      while (j < n && para.at(j) != u' ') ++j;
      const QString word = para.mid(i, j - i);
      const QString candidate = line.isEmpty() ? word : line + u' ' + word;
      // The test needs a non-empty line, so a word wider than Width gets a line to itself instead
      // of being broken. If five characters fit, "aa bb cc" gives "aa bb" and then "cc". Runs of
      // blanks between words shrink to one, and those at either end of the paragraph are dropped.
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

// The code point of a cluster that is one code point; 0 for a longer cluster
// and an unpaired surrogate.
char32_t SingleCodePoint(QStringView cluster) {
  if (cluster.isEmpty()) return 0;
  qsizetype units = 0;
  const char32_t c = kboCodePointAt(cluster, 0, &units);
  return units == cluster.size() && !QChar::isSurrogate(c) ? c : 0;
}

std::vector<double> Fractional(const std::vector<int>& advances) {
  return std::vector<double>(advances.begin(), advances.end());
}

}  // namespace

// The integer advance of a character (grapheme cluster).
int TCanvas::ClusterAdvance(QStringView cluster) {
  // RealizeFont must have run before this, as the cache and its metrics are used unchecked.
  // CharAdvances sees to that.
  FontCache& fc = *FFontCache;
  // A cluster of one code point is cached by it.
  const char32_t ucs = SingleCodePoint(cluster);
  if (ucs != 0) {
    auto it = fc.Advances.constFind(ucs);
    if (it != fc.Advances.constEnd()) return it.value();
  }
  int adv;
  // A tab is as wide as a blank and other control characters have no width. DrawTextAt draws
  // neither but still moves on by these advances, so measuring and output agree.
  if (ucs == u'\t')
    adv = int(std::nearbyint(fc.Metrics->horizontalAdvance(u' ')));
  else if (ucs != 0 && ucs < 0x20)
    adv = 0;
  else if (cluster.size() == 1)
    adv = int(std::nearbyint(fc.Metrics->horizontalAdvance(cluster[0])));
  else
    adv = int(std::nearbyint(fc.Metrics->horizontalAdvance(cluster.toString())));
  // Clusters of several code points have no key and are measured anew at each call.
  if (ucs != 0) fc.Advances.insert(ucs, adv);
  return adv;
}

std::vector<int> TCanvas::CharAdvances(QStringView text) {
  RealizeFont();
  // There is one entry per UTF-16 unit, not per character. A cluster's whole width sits on its
  // last unit and the units before it hold 0, so a letter with a combining accent 7 pixels wide
  // gives {0, 7}. Sums up to the end of a cluster are therefore right.
  std::vector<int> result(size_t(text.size()), 0);
  if (text.isEmpty()) return result;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  while (start < text.size()) {
    finder.setPosition(start);
    qsizetype end = finder.toNextBoundary();
    // The finder answers -1 when it has no further boundary; taking the rest of the text as one
    // cluster keeps the loop moving forward.
    if (end <= start) end = text.size();
    result[size_t(end - 1)] = ClusterAdvance(text.sliced(start, end - start));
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
    // Partial receives running sums, again one per UTF-16 unit: advances {5, 0, 7} give {5, 5,
    // 12}. The last entry equals the width returned.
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
  // This is the part of the line height beyond the font's pixel size: a height of 16 at 13 pixels
  // gives 3. It is held at 0 for fonts whose height is less than their size.
  tm.tmInternalLeading = std::max(0, tm.tmHeight - fc.PixelSize);
  tm.tmExternalLeading = fc.Leading;
  tm.tmAveCharWidth = fc.AveCharWidth;
  tm.tmMaxCharWidth = fc.MaxCharWidth;
  return tm;
}

// ---------------------------------------------------------------------------
// Text

// Draws Text with its top-left at Origin: the glyphs of the font placed at
// the advances, as one glyph run where the font has them and character by
// character (with Qt's font fallback) where it has not.
void TCanvas::DrawTextAt(QPainter* p, QPointF origin, QStringView text, std::span<const double> advances,
                         bool opaqueCells, bool placed, double pixelSize) {
  RealizeFont();
  FontCache& fc = *FFontCache;
  const double total = std::accumulate(advances.begin(), advances.end(), 0.0);
  const auto painterState = kbo::PairScope(*p, &QPainter::save, &QPainter::restore);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Orientation counts tenths of a degree, counterclockwise, while the painter turns clockwise for
  // positive angles, hence the minus: 900 becomes -90 degrees. The painter is moved to the origin
  // first and the origin then zeroed, so the text turns about its top-left corner and all later
  // positions are relative to it.
  if (FFont->Orientation() % 3600 != 0) {
    p->translate(origin);
    p->rotate(-FFont->Orientation() / 10.0);
    origin = QPointF();
  }
  // Placed text comes from the outlines as they are, at the size the layout
  // scaled to: hinting would move the glyphs off the layout's positions and
  // a rounded size would make them wider or narrower than their places.
  if (!placed) {
    if (!fc.Raw) fc.Raw = QRawFont::fromFont(fc.Font);
  } else {
    const double size =
        pixelSize > 0 ? std::min(pixelSize, double(kbo::canvas::kMostFontPixels)) : double(fc.PixelSize);
    // One placed font is kept, for the last size used. Text that alternates between sizes rebuilds
    // it each time, while runs of one size share it.
    if (!fc.Placed || fc.Placed->pixelSize() != size) {
      QFont unhinted = fc.Font;
      unhinted.setHintingPreference(QFont::PreferNoHinting);
      fc.Placed = QRawFont::fromFont(unhinted);
      fc.Placed->setPixelSize(size);
    }
  }
  const QRawFont& raw = placed ? *fc.Placed : *fc.Raw;
  // Sizes of the font's metrics at the size drawn.
  const double scale = placed ? raw.pixelSize() / fc.PixelSize : 1;
  const double ascent = placed ? raw.ascent() : fc.Ascent;
  const double cellHeight = placed ? raw.ascent() + raw.descent() : fc.Ascent + fc.Descent;
  if (opaqueCells && total > 0)
    p->fillRect(QRectF(origin.x(), origin.y(), total, cellHeight), ToQColor(FBkColor));
  const QColor color = ToQColor(FFont->Color());
  p->setPen(color);
  // Underline and strike-out are drawn below, in the turned coordinates
  // (Qt's own decorations of turned glyph runs go astray on images).
  QFont plain = fc.Font;
  plain.setUnderline(false);
  plain.setStrikeOut(false);
  if (placed) plain.setHintingPreference(QFont::PreferNoHinting);
  p->setFont(plain);
  const double baseline = origin.y() + ascent;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  // Draws the glyphs gathered so far and empties both lists, which must stay the same length. It
  // runs before each fallback cluster, so that output keeps the order of the text, and once more
  // after the loop for the rest.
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
  qsizetype start = 0;
  double pos = origin.x();
  const qsizetype n = text.size();
  while (start < n) {
    finder.setPosition(start);
    qsizetype end = finder.toNextBoundary();
    if (end <= start) end = n;
    const QStringView cluster = text.sliced(start, end - start);
    const char32_t ucs = SingleCodePoint(cluster);
    if (ucs != 0 && ucs < 0x20) {
      // control characters draw nothing
    } else if (ucs != 0 && raw.isValid() && raw.supportsCharacter(ucs)) {
      quint32 glyph = 0;
      // On input this is the room in the glyph buffer, on return the number of glyphs found. If
      // the lookup fails the cluster draws nothing, but the position still moves on.
      int count = 1;
      if (raw.glyphIndexesForChars(cluster.data(), int(cluster.size()), &glyph, &count) && count == 1) {
        glyphs << glyph;
        positions << QPointF(pos, baseline);
      }
    } else {
      flush();
      const auto fallback = kbo::PairScope(*p, &QPainter::save, &QPainter::restore);
      // Text drawn at the zero point has its baseline there, so the painter is moved to the
      // baseline and not to the top of the cell. Scaling after the move leaves that point fixed.
      p->translate(pos, baseline);
      p->scale(scale, scale);
      p->drawText(QPointF(), cluster.toString());
    }
    // The advances of all units in the cluster are added, wherever in it the width is stored.
    // Units beyond the end of the advances add nothing, so their clusters are drawn without moving
    // on.
    for (qsizetype i = start; i < end && i < qsizetype(advances.size()); ++i) pos += advances[size_t(i)];
    start = end;
  }
  flush();
  if (total > 0 && (fc.Font.underline() || fc.Font.strikeOut())) {
    const QFontMetricsF m(fc.Font);
    // Rounding could make the line vanish at small sizes, so it is at least one pixel thick; the
    // underline likewise starts at least one pixel below the baseline.
    const qreal thickness = std::max<qreal>(1, std::round(m.lineWidth() * scale));
    auto line = [&](qreal top) { p->fillRect(QRectF(origin.x(), top, total, thickness), color); };
    if (fc.Font.underline()) line(baseline + std::max<qreal>(1, std::round(m.underlinePos() * scale)));
    if (fc.Font.strikeOut())
      line(baseline - std::round(m.strikeOutPos() * scale) - std::floor(thickness / 2));
  }
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  x = kbo::canvas::Bounded(x);
  y = kbo::canvas::Bounded(y);
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  const std::vector<int> adv = CharAdvances(text);
  if (!text.isEmpty())
    if (QPainter* p = PreparePainter())
      DrawTextAt(p, QPointF(x, y), text, Fractional(adv), FBkMode == OPAQUE, false);
  // The pen moves by the measured width even if there was no painter to draw with. From x = 10,
  // advances {6, 0, 7} leave it at 23.
  FPenPos = TPoint(x + std::accumulate(adv.begin(), adv.end(), 0), y);
  Changed();
}

void TCanvas::TextRect(const TRect& bounds, int x, int y, const QString& text, const TTextStyle& style) {
  const TRect r = kbo::canvas::Bounded(bounds);
  x = kbo::canvas::Bounded(x);
  y = kbo::canvas::Bounded(y);
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  if (QPainter* p = PreparePainter()) {
    const auto painterState = kbo::PairScope(*p, &QPainter::save, &QPainter::restore);
    if (style.Opaque) {
      const QBrush brush = MakeBrush();
      if (brush.style() != Qt::NoBrush && !r.IsEmpty()) p->fillRect(r.ToQRect(), brush);
    }
    // The clip can only narrow the one already set on the painter, and the saved state brings that
    // one back at the end of the block.
    if (style.Clipping) p->setClipRect(r.Normalized().ToQRect(), Qt::IntersectClip);
    const QStringList lines = LayoutLines(this, text, style.SingleLine, style.Wordbreak, r.Width());
    const int lineHeight = FFontCache->Ascent + FFontCache->Descent;
    const int total = lineHeight * int(lines.size());
    int ly = y;
    // Centre and bottom layout place the whole block of lines and ignore the Y passed in, as
    // centre and right alignment ignore X below. Two lines of 16 pixels in a height of 100 start
    // 34 pixels down. A block taller than the rectangle sticks out at both ends when centred.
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
      if (!line.isEmpty()) DrawTextAt(p, QPointF(lx, ly), line, Fractional(adv), false, false);
      ly += lineHeight;
    }
  }
  Changed();
}

bool TCanvas::ExtTextOut(double x, double y, uint32_t options, const TRect* bounds, QStringView text,
                         const TCharPlacement* placement) {
  x = kbo::canvas::Bounded(x);
  y = kbo::canvas::Bounded(y);
  // The bounded copy lives in an optional so that a missing rectangle stays missing; the pointer
  // below keeps null as its sign.
  const std::optional<TRect> boundedRect =
      bounds ? std::optional<TRect>(kbo::canvas::Bounded(*bounds)) : std::nullopt;
  const TRect* rect = boundedRect ? &*boundedRect : nullptr;
  Changing();
  RequiredState({csHandleValid, csFontValid});
  if (QPainter* p = PreparePainter()) {
    const auto painterState = kbo::PairScope(*p, &QPainter::save, &QPainter::restore);
    if (rect && (options & ETO_OPAQUE) && !rect->IsEmpty()) p->fillRect(rect->ToQRect(), ToQColor(FBkColor));
    if (rect && (options & ETO_CLIPPED)) p->setClipRect(rect->Normalized().ToQRect(), Qt::IntersectClip);
    if (!text.isEmpty()) {
      if (placement) {
        const std::span<const double> advances = placement->Advances;
        // Surplus advances are cut off, since DrawTextAt sums all it is given for the width of the
        // background and the underline.
        DrawTextAt(p, QPointF(x, y), text, advances.first(std::min(advances.size(), size_t(text.size()))),
                   FBkMode == OPAQUE, true, placement->PixelSize);
      } else {
        DrawTextAt(p, QPointF(x, y), text, Fractional(CharAdvances(text)), FBkMode == OPAQUE, false);
      }
    }
  }
  Changed();
  return true;
}

int TCanvas::DrawText(const QString& text, TRect& r, uint32_t flags) {
  // The caller's rectangle itself is bounded here, even when DT_CALCRECT is not asked for.
  r = kbo::canvas::Bounded(r);
  RealizeFont();
  const bool singleLine = flags & DT_SINGLELINE;
  const bool wordBreak = (flags & DT_WORDBREAK) && !singleLine;
  const QStringList lines = LayoutLines(this, text, singleLine, wordBreak, r.Width());
  const int lineHeight = FFontCache->Ascent + FFontCache->Descent;
  const int total = lineHeight * int(lines.size());
  if (flags & DT_CALCRECT) {
    int width = 0;
    for (const QString& line : lines) width = std::max(width, TextWidth(line));
    // Wrapped text keeps the given width unless a single word is wider, which widens the rectangle
    // to fit it. Unwrapped text takes the width of its longest line, so the rectangle may also
    // shrink. Nothing is drawn in this branch.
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
    // Each line is clipped to the whole rectangle, not to its own strip. Empty lines are not drawn
    // but still take up their height.
    if (!line.isEmpty()) TextRect(r, x, y, line, style);
    y += lineHeight;
  }
  // For centred or bottom text the result reaches from the top of the rectangle to the end of the
  // last line. With a top of 10, a height of 100 and two centred lines of 16, y starts at 44 and
  // ends at 76, giving 66 rather than 32.
  return (flags & (DT_VCENTER | DT_BOTTOM)) ? y - r.Top : total;
}

// ---------------------------------------------------------------------------
// Clipped text output

namespace {
// The first Count bytes of Text, extended to the end of a character cut
// in the middle.
QString Utf8Prefix(const char* text, int count) {
  if (!text || count <= 0) return QString();
  // The text must end in a zero byte even when Count is given, because its full length is taken
  // here to limit Count.
  const int available = int(std::strlen(text));
  // Bytes of the form 10xxxxxx continue a character. For a two-byte letter with Count 1, the
  // second byte has that form, so n grows to 2 and the letter stays whole.
  int n = std::min(count, available);
  while (n < available && (uint8_t(text[n]) & 0xC0) == 0x80) ++n;
  return QString::fromUtf8(text, n);
}
}  // namespace

bool CanvasExtTextOut(TCanvas* canvas, double x, double y, uint32_t options, const TRect* rect,
                      QStringView text, const TCharPlacement* placement) {
  // A recording canvas gets the text through TextRect, with the position rounded to whole pixels
  // and the canvas's own text style. The options and the placement are not passed on, and a
  // missing rectangle becomes a default one.
  if (canvas->IsRecordingCanvas()) {
    canvas->TextRect(rect ? *rect : TRect(), int(std::lround(kbo::canvas::Bounded(x))),
                     int(std::lround(kbo::canvas::Bounded(y))), text.toString(), canvas->TextStyle());
    return true;
  }
  return canvas->ExtTextOut(x, y, options, rect, text, placement);
}

bool CanvasExtTextOut(TCanvas* canvas, int x, int y, uint32_t options, const TRect* rect, const char* text,
                      int count, const int* advances) {
  const QString s = Utf8Prefix(text, count);
  if (!advances) return CanvasExtTextOut(canvas, x, y, options, rect, s, nullptr);
  // The array must hold one advance per UTF-16 unit of the converted text, not per byte: a letter
  // of two bytes in UTF-8 may take a single entry. Giving advances also makes the text placed, so
  // an ordinary canvas draws it from unhinted outlines.
  const std::vector<double> placed(advances, advances + s.size());
  const TCharPlacement placement{placed};
  return CanvasExtTextOut(canvas, x, y, options, rect, s, &placement);
}
