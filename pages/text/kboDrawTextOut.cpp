// Drawing the display lines: font sizes for the device, the start point by
// angle, line steps and character widths spread to the 600-per-inch layout,
// justification, and runs of differently formatted characters.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "pages/text/kboDrawText.h"
#include "pages/vector/kboCompat.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

namespace {

// The cosine and sine of a whole angle in degrees, exact at the quarters so
// that upright text moves by no stray pixel.
void CosSin(int angle, double& c, double& s) {
  switch ((angle % 360 + 360) % 360) {
    case 0:
      c = 1, s = 0;
      return;
    case 90:
      c = 0, s = 1;
      return;
    case 180:
      c = -1, s = 0;
      return;
    case 270:
      c = 0, s = -1;
      return;
    default:
      c = std::cos(angle * M_PI / 180);
      s = std::sin(angle * M_PI / 180);
  }
}

// Whether element K of First..Last gets one of Count units spread evenly
// over them by halving (the first half takes the lesser share).
bool GetsUnit(int first, int last, int count, int k) {
  while (count >= 1 && last >= first) {
    const int half = std::max(1, (last - first + 1) / 2);
    if (count == 1) return k == first + half - 1;
    if (k <= first + half - 1) {
      last = first + half - 1;
      count /= 2;
    } else {
      first += half;
      count -= count / 2;
    }
  }
  return false;
}

}  // namespace

double TkboDrawText::GlyphSize(const TCanvas* canvas, int size, int ppi) const {
  const double pixels =
      IsPrinter(canvas) ? size * double(ppi) * FPrintScale / 72 : size * FScaleY * ScreenPPI / 72;
  return OutputHeight(canvas, size, ppi) == -2 ? std::max(pixels, 2.0) : pixels;
}

int TkboDrawText::OutputHeight(const TCanvas* canvas, int size, int ppi) const {
  const int h = IsPrinter(canvas) ? -HeldPx(size * double(ppi) * FPrintScale / 72)
                                  : -HeldPx(size * FScaleY * ScreenPPI / 72);
  // A height of 0 would be the canvas's default size, not a tiny one.
  return h == -1 || h == 0 ? -2 : h;
}

void TkboDrawText::SetOutputSize(TFont& font, const TCanvas* canvas, int size, int ppi) {
  font.SetHeight(OutputHeight(canvas, size, ppi));
  FGlyphSize = GlyphSize(canvas, size, ppi);
}

TkboDrawText::Steps TkboDrawText::DeviceSteps(const TCanvas* canvas, int n) const {
  // The text's height at 600 per inch scaled to the device, and how much the
  // device font's line steps miss it by. Sizes from a file or a script may
  // be of any magnitude, and so may their sums over many lines: the layout
  // works in doubles holding whole pixels (exact as far as any device
  // reaches), never in ints; the canvas holds what it is given.
  const int ppiY = canvas->PixelsPerInchY();
  const double L = std::abs(OutputHeight(canvas, FFontSize, ppiY)), M = MeasureHeight();
  Steps st;
  if (IsPrinter(canvas)) {
    const double k = double(MeasurePPI) / ppiY / FPrintScale;
    st.T = double(Round((FScaleY * FLineSpacing * k * n + M * n) / k));
  } else {
    st.T = double(Round((TkboDrawText::MeasureScale * FLineSpacing * n + M * n) / TkboDrawText::MeasureScale *
                        FScaleY));
  }
  const double spacing = double(Round(FScaleY * FLineSpacing));
  st.Step = L + spacing;
  st.Font = L;
  // Spread over the N - 1 steps, a whole number of pixels of either sign:
  // each step gets Share, and Units of them one Sign more.
  const double extra = FWysiwyg ? st.T - (L * n + spacing * n) : 0;
  const int m = n - 1;
  if (m >= 1 && extra != 0 && std::isfinite(extra)) {
    st.Sign = extra < 0 ? -1 : 1;
    double left = std::abs(extra);
    if (left >= m) {
      st.Share = std::floor(left / m) * st.Sign;
      left -= std::floor(left / m) * m;
    }
    // Fewer than M are left (beyond 2^53 the division may miss a few).
    st.Units = int(std::clamp(left, 0.0, double(m - 1)));
  }
  return st;
}

double TkboDrawText::Steps::At(int i, int n) const {
  return Step + Share + (Units > 0 && GetsUnit(0, n - 2, Units, i) ? Sign : 0);
}

std::pair<int, int> TkboDrawText::ShownRange(int count) const {
  if (!Shown || !Shown->Canvas || count < 2) return {0, count};
  // Drawing steps from line to line by whole pixels across and down, two
  // sizes of step in all: on average by V, from which the lines stray by a
  // few pixels at most, spread as they are by halving.
  const Steps steps = DeviceSteps(Shown->Canvas, count);
  double c, s;
  CosSin(FRotation, c, s);
  const double base = steps.Step + steps.Share, m = count - 1;
  const auto average = [&](double k) {
    return ((m - steps.Units) * RoundFloat(base * k) + steps.Units * RoundFloat((base + steps.Sign) * k)) / m;
  };
  const double vx = average(s), vy = average(c);
  const double length = std::hypot(vx, vy);
  // Lines that all but stand on one another all show.
  if (!(length >= 0.5)) return {0, count};
  TRect rect = Shown->Rect;
  if (FTextOptions & ETO_CLIPPED)
    rect = TRect(std::max(rect.Left, FClipRect.Left), std::max(rect.Top, FClipRect.Top),
                 std::min(rect.Right, FClipRect.Right), std::min(rect.Bottom, FClipRect.Bottom));
  const Start start = LayoutStart(steps.T, Shown->VAlign);
  // The line whose start lies at each corner of what shows, along V.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (const double x : {double(rect.Left), double(rect.Right)})
    for (const double y : {double(rect.Top), double(rect.Bottom)}) {
      const double t = ((x - start.X) * vx + (y - start.Y) * vy) / (length * length);
      low = std::min(low, t);
      high = std::max(high, t);
    }
  // A line reaches a few of its heights from its start either way; the
  // spread strays by a pixel at each halving; a long line's direction by a
  // pixel or so in a hundred.
  const double width =
      std::hypot(double(FClipRect.Right) - FClipRect.Left, double(FClipRect.Bottom) - FClipRect.Top);
  const double margin = 4 + (4 * steps.Font + 2 * std::log2(double(count)) + 2 + width / 50) / length;
  const auto held = [count](double v) { return int(std::clamp(v, 0.0, double(count))); };
  return {held(std::floor(low - margin)), held(std::ceil(high + margin) + 1)};
}

void TkboDrawText::DrawText(TCanvas* canvas, TkboHAlign hAlign, TkboVAlign vAlign) {
  const int n = FLineCount, kept = FLines.Count();
  if (!canvas || kept == 0 || FTags.Count() == 0) return;
  FRotation = (FRotation % 360 + 360) % 360;
  const int ppiY = canvas->PixelsPerInchY();
  TFont* font = canvas->Font();
  int orientation = 0;
  {
    const auto update = kbo::UpdateScope(*font);
    // The face comes from the measuring font, but not its resolution: what
    // is drawn after the text sets sizes in points at the canvas's.
    const int fontPPI = font->PixelsPerInch();
    font->Assign(&FMeasureFont);
    font->SetPixelsPerInch(fontPPI);
    // Heights below are device pixels (a printer canvas's font keeps them).
    FOutputHeight = OutputHeight(canvas, FFontSize, ppiY);
    SetOutputSize(*font, canvas, FFontSize, ppiY);
    if (FTags.Items(0).Count() > 0) {
      TkboHTMLTag& first = FTags.Items(0).Items(0);
      // Lines left out before the first kept one would have set its run.
      if (!first.SameRun || FKeepFrom > 0) {
        font->SetStyle(first.Style);
        font->SetColor(first.Color);
        SetOutputSize(*font, canvas, first.FontSize, ppiY);
        first.SameRun = true;
      }
    }
    orientation = font->Orientation();
    if (FRotation != 0) font->SetOrientation(FRotation * 10);
  }

  const Steps steps = DeviceSteps(canvas, n);
  const double L = steps.Font;
  const Start start = LayoutStart(steps.T, vAlign);

  canvas->SetBkMode(TRANSPARENT);
  double c, s;
  CosSin(FRotation, c, s);
  double x = start.X, y = start.Y;
  const std::optional<int> bottom = ShownBottom();
  // The lines before those kept are only stepped over.
  const int first = std::min(FKeepFrom, n);
  for (int i = 0; i < first; ++i) {
    const double step = steps.At(i, n);
    y += RoundFloat(step * c);
    x += RoundFloat(step * s);
  }
  for (int i = first; i < first + kept; ++i) {
    // Upright lines go down: past the bottom of what shows (a line's height
    // to spare, wherever a line's y stands), nothing more does.
    if (bottom && y - L > *bottom) break;
    const int flags = LineFlags(i - first);
    const double gap = (flags & kboParaStart) && (hAlign == haLeft || hAlign == haBlock)
                           ? RoundFloat(FScaleX * FParagraphGap)
                           : 0;
    TkboHAlign align = hAlign;
    if (hAlign == haBlock && (flags & kboParaEnd)) align = FRTLReading ? haRight : haLeft;
    // The paragraph gap goes along the line, whatever its angle.
    DrawTextLine(canvas, i - first, x + RoundFloat(gap * c), y - RoundFloat(gap * s), start.W - gap, align);
    if (i < n - 1) {
      const double step = steps.At(i, n);
      y += RoundFloat(step * c);
      x += RoundFloat(step * s);
    }
  }
  if (FRotation != 0) font->SetOrientation(orientation);
}

TkboDrawText::Start TkboDrawText::LayoutStart(double T, TkboVAlign vAlign) const {
  const double left = FClipRect.Left, top = FClipRect.Top, right = FClipRect.Right, bottom = FClipRect.Bottom;
  const int a = FRotation;
  double c, s;
  CosSin(a, c, s);
  const double Ca = std::abs(c), Sa = std::abs(s);
  // The width of a line turned by a that fits the box's width.
  auto slantedWidth = [&] { return RoundFloat((right - left - T * Sa) / Ca); };
  Start st;
  double freeRoom;
  double dx = 0, dy = 0;  // the direction in which vertical alignment moves
  if (a % 90 == 0) {
    const bool across = a == 90 || a == 270;
    st.X = a == 0 || a == 90 ? left : right;
    st.Y = a == 0 || a == 270 ? top : bottom;
    st.W = across ? bottom - top : right - left;
    freeRoom = across ? right - left : bottom - top;
    dx = s, dy = c;
  } else if (a < 90) {
    st.W = slantedWidth();
    st.X = left;
    st.Y = top + RoundFloat(st.W * Sa);
    freeRoom = (bottom - st.Y) - RoundFloat(T * Ca) + T;
    dy = 1;
  } else if (a < 180) {
    st.W = slantedWidth();
    st.X = left + RoundFloat(st.W * Ca);
    st.Y = bottom;
    freeRoom = (bottom - top) - RoundFloat(T * Ca + st.W * Sa) + T;
    dy = -1;
  } else if (a < 270) {
    st.W = slantedWidth();
    st.X = right;
    st.Y = bottom - RoundFloat(st.W * Sa);
    freeRoom = (st.Y - top) - RoundFloat(T * Ca) + T;
    dy = -1;
  } else {
    st.W = slantedWidth();
    st.X = left + RoundFloat(T * Sa);
    st.Y = top;
    freeRoom = (bottom - top) - RoundFloat(st.W * Sa + T * Ca) + T;
    dy = 1;
  }
  // Negative spacing was taken off the last line too; centred and bottom
  // text gets it back, in device pixels like T, so that it sits at the same
  // place at every zoom and on the printer.
  const double height =
      FLineSpacing < 0 && vAlign != vaTop ? T + std::abs(RoundFloat(2 * FLineSpacing * FScaleY)) : T;
  const double move = vAlign == vaBottom   ? freeRoom - height
                      : vAlign == vaCenter ? (freeRoom - height) / 2.0
                                           : 0;
  st.X += RoundFloat(move * dx);
  st.Y += RoundFloat(move * dy);
  return st;
}

void TkboDrawText::DrawTextLine(TCanvas* canvas, int lineIndex, double x, double y, double w,
                                TkboHAlign align) {
  const QString text = FLines[lineIndex];
  const std::u32string_view s = FLineCodes[size_t(lineIndex)];
  const int n = int(s.size());
  if (n == 0) return;
  TFont* font = canvas->Font();
  const TFontStyles lineStyle = font->Style();
  // The line's widths at 600 per inch (all characters at the line's full
  // size, as the layout measured them).
  FMeasureFont.SetStyle(lineStyle);
  const int spacing600 = HeldPx(FCharSpacing * TkboDrawText::MeasureScale);
  const double w600 =
      double(FillWidths(FWidthArray, text, s, spacing600, false, lineIndex, FMeasureFont)) - spacing600;

  // Each character's advance on the device. WYSIWYG: its width at 600 per
  // inch scaled to the device, fractions kept, so that every character
  // stands where the layout put it at any zoom and on the printer. Otherwise
  // the device font's own widths at its full size.
  int ppiX = canvas->PixelsPerInchX();
  if (ppiX <= 0) ppiX = ScreenPPI;
  FPlacedWidths.resize(size_t(n));
  double target;
  if (FWysiwyg) {
    const double k =
        IsPrinter(canvas) ? FPrintScale * ppiX / MeasurePPI : FScaleX / TkboDrawText::MeasureScale;
    // A scale out of all reason fails as its rounding does elsewhere.
    if (!std::isfinite(k)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    for (int j = 0; j < n; ++j) FPlacedWidths[size_t(j)] = FWidthArray[size_t(j)] * k;
    target = w600 * k;
  } else {
    FOutputFont.Assign(font);
    FOutputFont.SetHeight(FOutputHeight);
    const int spacingOut = HeldPx(FScaleX * FCharSpacing);
    target = double(FillWidths(FWidthArray, text, s, spacingOut, false, lineIndex, FOutputFont)) - spacingOut;
    std::copy(FWidthArray.begin(), FWidthArray.begin() + n, FPlacedWidths.begin());
  }

  double c, sn;
  CosSin(FRotation, c, sn);
  double xs = x, ys = y;
  std::vector<int> spaces;
  switch (align) {
    case haRight:
      xs += (w - target + 1) * c - 1;
      ys -= (w - target + 1) * sn;
      // Slanted and heavy glyphs reach past their advance.
      if (FRotation == 0 && (lineStyle.Contains(fsBold) || lineStyle.Contains(fsItalic))) --xs;
      break;
    case haCenter:
      xs += (w - target) / 2 * c;
      ys -= (w - target) / 2 * sn;
      break;
    case haBlock:
      for (int k = 0; k < n; ++k)
        if (s[size_t(k)] == U' ' || s[size_t(k)] == U'\u00A0') spaces.push_back(k);
      break;
    case haLeft:
      break;
  }
  // Justification widens only the spaces, each by the same share.
  if (!spaces.empty()) {
    const double share = (std::abs(w) - target) / double(spaces.size());
    for (int k : spaces) FPlacedWidths[size_t(k)] += share;
  }

  // Runs of equally formatted characters, each in its own font; the layout
  // marks the run starts it applies (see DrawText).
  TkboHTMLTags* tags = lineIndex < FTags.Count() ? &FTags.Items(lineIndex) : nullptr;
  auto record = [tags](int j) -> TkboHTMLTag* {
    return tags && j < tags->Count() ? &tags->Items(j) : nullptr;
  };
  auto lowering = [this](const TkboHTMLTag* r) {
    return r ? RoundFloat(r->LowerBaseline * r->FontSize * FScaleY) : 0.0;
  };
  double v = lowering(record(0));
  qsizetype unit = 0;  // where character j begins in Text
  for (int j = 0;;) {
    int end = j;
    while (end < n && !(record(end) && !record(end)->SameRun)) ++end;
    const std::u32string_view run = s.substr(size_t(j), size_t(end - j));
    const qsizetype units = kboUtf16Length(run);
    OutputRun(canvas, QStringView(text).sliced(unit, units), run, FPlacedWidths.data() + j, xs + v * sn,
              ys + v * c);
    unit += units;
    if (end >= n) break;
    TkboHTMLTag& next = *record(end);
    next.SameRun = true;
    font->BeginUpdate();
    SetOutputSize(*font, canvas, next.FontSize, ppiX);
    font->SetStyle(next.Style);
    font->SetColor(next.Color);
    font->EndUpdate();
    v = lowering(&next);
    const double runWidth = std::accumulate(FPlacedWidths.begin() + j, FPlacedWidths.begin() + end, 0.0);
    xs += runWidth * c;
    ys -= runWidth * sn;
    j = end;
  }
}

void TkboDrawText::OutputRun(TCanvas* canvas, QStringView text, std::u32string_view codes,
                             const double* widths, double x, double y) {
  const int n = int(codes.size());
  if (n == 0) return;
  double c, sn;
  CosSin(FRotation, c, sn);
  // A vector picture keeps a text's start but not its advances: there each
  // word is written at its own place, so that justification and the spread
  // survive replay at any scale. A text-only recording is searched, not
  // replayed: it keeps the run whole, so that a phrase can be found.
  const auto* recorder = kbo::As<TlmfCanvas>(canvas);
  const bool byWords = recorder && !recorder->TextOnly() && FWysiwyg;
  double offset = 0;
  qsizetype unit = 0;
  for (int k = 0; k < n;) {
    int end = k + 1;
    if (byWords)
      while (end < n && codes[size_t(end - 1)] != U' ') ++end;
    else
      end = n;
    // The canvas takes an advance per UTF-16 unit: a pair's first unit gets
    // none.
    FUnitAdvances.clear();
    double width = 0;
    for (int m = k; m < end; ++m) {
      if (QChar::requiresSurrogates(codes[size_t(m)])) FUnitAdvances.push_back(0);
      FUnitAdvances.push_back(widths[m]);
      width += widths[m];
    }
    const qsizetype units = qsizetype(FUnitAdvances.size());
    const TCharPlacement placement{FUnitAdvances, FGlyphSize};
    CanvasExtTextOut(canvas, x + offset * c, y - offset * sn, FTextOptions, &FClipRect,
                     text.sliced(unit, units), FWysiwyg ? &placement : nullptr);
    offset += width;
    unit += units;
    k = end;
  }
}
