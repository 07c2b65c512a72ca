#include "pages/text/kboDrawText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "platform/values/kboMath.h"

namespace {
// A text of more UTF-16 units is laid out for drawing only as far as it can
// show, and so is a paragraph of more. Shorter texts are laid out whole:
// the line steps spread over all lines, to the pixel.
constexpr qsizetype kLongText = 1 << 16;

qsizetype TextSize(const TStrings& text) {
  qsizetype size = 0;
  for (int i = 0; i < text.Count() && size <= kLongText; ++i) size += text[i].size();
  return size;
}

TkboDrawText* gDrawText = nullptr;
}  // namespace

std::recursive_mutex& DrawTextLock() {
  static std::recursive_mutex lock;
  return lock;
}

TkboDrawText* kboDrawText() { return gDrawText; }

namespace kbo {
void InitDrawText() {
  if (!gDrawText) gDrawText = new TkboDrawText;
  DrawTextLock();
}
void DoneDrawText() {
  delete gDrawText;
  gDrawText = nullptr;
}
}  // namespace kbo

TkboDrawText::TkboDrawText() { FMeasureFont.SetPixelsPerInch(MeasurePPI); }

void TkboDrawText::SetFont(const TFont& font) {
  FFontSize = font.Size();
  FMeasureFont.SetHeight(-HeldPx(FFontSize * double(MeasurePPI) / 72));
  FMeasureFont.SetName(font.Name());
  FMeasureFont.SetStyle(font.Style());
  FMeasureFont.SetCharset(font.Charset());
  FMeasureFont.SetColor(font.Color());
}

void TkboDrawText::SetOptions(bool wordWrap, bool htmlTags, bool rtlReading, bool wordBreak, bool clipped,
                              bool wysiwyg, int rotation) {
  FWordWrap = wordWrap;
  FTags.TagsEnabled = htmlTags;
  FRTLReading = rtlReading;
  FWordBreak = wordBreak;
  FTextOptions = clipped ? ETO_CLIPPED : 0;
  FWysiwyg = wysiwyg;
  FRotation = rotation % 360;
}

void TkboDrawText::SetGaps(double paragraphGap, double charSpacing, double lineSpacing) {
  FParagraphGap = paragraphGap;
  FCharSpacing = charSpacing;
  FLineSpacing = lineSpacing;
}

void TkboDrawText::SetDimensions(const TRect& textRect, const TRect& clipRect, double scaleX, double scaleY,
                                 double printScale) {
  FBounds = textRect;
  FClipRect = clipRect;
  FScaleX = scaleX;
  FScaleY = scaleY;
  FPrintScale = printScale;
}

int TkboDrawText::LineFlags(int index) const {
  return int(reinterpret_cast<intptr_t>(FLines.GetObject(index)));
}

void TkboDrawText::SetLineFlags(int index, int flags) {
  FLines.PutObject(index, reinterpret_cast<TObject*>(intptr_t(flags)));
}

void TkboDrawText::AddLine(QString text, std::u32string_view codes, int flags, int32_t startPosition) {
  FLines.AddObject(std::move(text), reinterpret_cast<TObject*>(intptr_t(flags)));
  FLineCodes.emplace_back(codes);
  FLineStarts.push_back(startPosition);
}

void TkboDrawText::SetText(const TStrings& text, bool firstParaBreak) {
  FSourceText.clear();
  FLines.Clear();
  FLineCodes.clear();
  FLineStarts.clear();
  FTags.Clear();
  if (text.Count() == 0) return;
  FTags.SetDefaults(FMeasureFont.Color(), FFontSize, FMeasureFont.Style());
  const TFontStyles style = FMeasureFont.Style();
  // Text turned by a quarter (either way) wraps at the box's height; the
  // angle is taken as drawing takes it, so -90 wraps as 270.
  const int angle = (FRotation % 360 + 360) % 360;
  const bool upright = (angle >= 90 && angle < 180) || angle >= 270;
  // Sizes from a file or a script may be of any magnitude: widths are taken
  // in doubles and held.
  const double width = upright ? double(FBounds.Bottom) - FBounds.Top : double(FBounds.Right) - FBounds.Left;
  const int maxWidth = HeldPx(width * TkboDrawText::MeasureScale);
  const int spacing = HeldPx(FCharSpacing * TkboDrawText::MeasureScale);
  const int shown = TextSize(text) > kLongText ? ShownLines() : 0;
  for (int i = 0; i < text.Count(); ++i) {
    if (shown > 0 && FLines.Count() > shown) break;
    const QString line = text[i];
    const int firstWidth =
        firstParaBreak && i == 0 ? maxWidth : HeldPx((width - FParagraphGap) * TkboDrawText::MeasureScale);
    const int before = FLines.Count();
    if (shown > 0 && line.size() > kLongText)
      WrapBeginning(line, shown, maxWidth, firstWidth, spacing);
    else
      WrapSource(line.isEmpty() ? std::u32string(U" ") : kboToCodePoints(line), maxWidth, firstWidth,
                 spacing);
    if (FLines.Count() > before) {
      SetLineFlags(before, LineFlags(before) | kboParaStart);
      SetLineFlags(FLines.Count() - 1, LineFlags(FLines.Count() - 1) | kboParaEnd);
    }
  }
  FMeasureFont.SetStyle(style);
}

void TkboDrawText::WrapSource(const std::u32string& source, int maxWidth, int firstWidth, int spacing) {
  FSourceText += source;
  FSourceText += U"\r\n";
  WrapLine(source, maxWidth, firstWidth, spacing);
}

std::optional<int> TkboDrawText::ShownBottom() const {
  if (!VisibleBottom || FRotation != 0) return std::nullopt;
  return FTextOptions & ETO_CLIPPED ? std::min(*VisibleBottom, FClipRect.Bottom) : *VisibleBottom;
}

int TkboDrawText::ShownLines() const {
  const std::optional<int> bottom = ShownBottom();
  if (!bottom) return 0;
  // Twice the lines of the device's step, and two more: a printer's step
  // differs a little from the screen's.
  const double step = LineStep() * FScaleY;
  if (!(step > 0)) return 0;
  const double lines = std::max(0.0, double(*bottom) - FClipRect.Top) / step;
  return int(std::min(2 * lines + 2, double(std::numeric_limits<int>::max() / 2)));
}

void TkboDrawText::WrapBeginning(const QString& line, int shown, int maxWidth, int firstWidth, int spacing) {
  const int lines = FLines.Count();
  const size_t sourceSize = FSourceText.size();
  const TkboHTMLTagsList::TMark tags = FTags.Mark();
  const TFontStyles style = FMeasureFont.Style();
  for (qsizetype take = kLongText;; take *= 4) {
    WrapSource(kboToCodePoints(line.left(take)), maxWidth, firstWidth, spacing);
    // The last line of a beginning may end early where it was cut: it is
    // wanted past the shown lines only.
    if (take >= line.size() || FLines.Count() > lines + shown + 1) return;
    while (FLines.Count() > lines) FLines.Delete(FLines.Count() - 1);
    FLineCodes.resize(size_t(lines));
    FLineStarts.resize(size_t(lines));
    FSourceText.resize(sourceSize);
    FTags.Restore(tags);
    FMeasureFont.SetStyle(style);
  }
}

void TkboDrawText::SetParaBreaks(bool firstParaBreak, bool lastParaBreak) {
  if (FLines.Count() == 0) return;
  if (firstParaBreak) SetLineFlags(0, LineFlags(0) & ~kboParaStart);
  if (lastParaBreak) SetLineFlags(FLines.Count() - 1, LineFlags(FLines.Count() - 1) & ~kboParaEnd);
}

void TkboDrawText::MeasureRun(QStringView text, std::u32string_view codes, int from, int to, qsizetype& unit,
                              const TFont& font, int pixels) {
  const qsizetype units = kboUtf16Length(codes.substr(size_t(from), size_t(to - from)));
  FMeasure.SetFont(font, pixels);
  FMeasure.Advances(text.sliced(unit, units), std::span(FAdvances).subspan(size_t(from), size_t(to - from)));
  unit += units;
}

int TkboDrawText::FillWidths(std::vector<int>& widths, QStringView text, std::u32string_view codes,
                             int spacing, bool cumulative, int lineIndex, TFont& font) {
  const int n = int(codes.size());
  widths.assign(size_t(n), 0);
  FAdvances.assign(size_t(n), 0.0);
  const TkboHTMLTags* tags = lineIndex >= 0 && lineIndex < FTags.Count() ? &FTags.Items(lineIndex) : nullptr;
  auto record = [tags](int j) -> const TkboHTMLTag* {
    return tags && j < tags->Count() ? &tags->Items(j) : nullptr;
  };
  auto startsRun = [&](int j) {
    const TkboHTMLTag* r = record(j);
    return r && !r->SameRun;
  };
  const int pixels = std::max(1, std::abs(font.Height()));
  qsizetype unit = 0;
  for (int j = 0; j < n;) {
    if (startsRun(j)) font.SetStyle(record(j)->Style);
    int end = j + 1;
    while (end < n && !startsRun(end)) ++end;
    MeasureRun(text, codes, j, end, unit, font, pixels);
    j = end;
  }
  // Every width is the difference of two rounded positions, so the widths
  // add up to the rounded width of the whole line. Sums are taken wide and
  // held at the int range: a line of millions of characters, or a huge
  // character spacing from a file, is wider than an int counts.
  const auto held = [](int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  double position = 0;
  int64_t previous = 0;
  int64_t total = 0;
  for (int k = 0; k < n; ++k) {
    position += FAdvances[size_t(k)];
    const int64_t rounded = Round(position);
    int64_t w = rounded - previous + spacing;
    previous = rounded;
    // Sub- and superscript characters are measured in the full-size font.
    if (const TkboHTMLTag* r = record(k); r && r->Reduced) w = Round(double(w) / 1.5);
    total += w;
    widths[size_t(k)] = held(cumulative && k > 0 ? widths[size_t(k - 1)] + w : w);
  }
  return held(total);
}

double TkboDrawText::LineStep() const { return MeasureHeight() / TkboDrawText::MeasureScale + FLineSpacing; }

double TkboDrawText::LineHeight() const { return LineStep(); }

double TkboDrawText::CalcHeight() const {
  const int n = FLines.Count();
  if (n == 0) return 0;
  double result = LineStep() * n;
  // The last line gets no negative spacing.
  if (FLineSpacing < 0) result -= FLineSpacing;
  return result;
}

double TkboDrawText::CalcWidth() {
  const TFontStyles style = FMeasureFont.Style();
  const int pixels = std::max(1, MeasureHeight());
  double widest = 0;
  for (int i = 0; i < FLines.Count(); ++i) {
    const QString text = FLines[i];
    const std::u32string_view codes = FLineCodes[size_t(i)];
    const int n = int(codes.size());
    FAdvances.assign(size_t(n), 0.0);
    qsizetype unit = 0;
    TkboHTMLTags* tags =
        FTags.TagsEnabled && i < FTags.Count() && FTags.Items(i).Count() > 0 ? &FTags.Items(i) : nullptr;
    if (tags) FMeasureFont.SetStyle(tags->Items(0).Style);
    for (int j = 0; j < n;) {
      int end = j + 1;
      if (tags) {
        while (end < n && (end >= tags->Count() || tags->Items(end).SameRun)) ++end;
      } else {
        end = n;
      }
      MeasureRun(text, codes, j, end, unit, FMeasureFont, pixels);
      if (tags && end < n) {
        // Measuring applies the run start: the layout is used up.
        tags->Items(end).SameRun = true;
        FMeasureFont.SetStyle(tags->Items(end).Style);
      }
      j = end;
    }
    double w = 0;
    for (double a : FAdvances) w += a;
    // Summed as doubles: each part may reach the 64-bit range.
    double width = double(Round(w)) + double(Round(n * FCharSpacing * TkboDrawText::MeasureScale));
    if (LineFlags(i) & kboParaStart) width += double(Round(TkboDrawText::MeasureScale * FParagraphGap));
    widest = std::max(widest, width);
  }
  FMeasureFont.SetStyle(style);
  return widest / TkboDrawText::MeasureScale;
}

double TkboDrawText::UnusedSpace() const {
  const double step = LineStep();
  if (step <= 0) return 0;
  const double height = double(FBounds.Bottom) - FBounds.Top + 1;
  const int64_t n = Trunc(height / step);
  if (n <= 0) return 0;
  const double rest = height - step * double(n);
  return rest == 0 ? 0.0001 : rest;
}

void TkboDrawText::GetOutBoundsText(bool& paraBreak, QString& rest) {
  paraBreak = false;
  rest.clear();
  const int count = FLines.Count();
  if (count == 0) return;
  const double step = LineStep();
  // Without a positive line step every line fits.
  if (step <= 0) return;
  const int fit =
      int(std::clamp<int64_t>(Trunc((double(FBounds.Bottom) - FBounds.Top + 1) / step), 0, count));
  if (FTags.Count() <= fit || fit >= count) return;
  const TkboHTMLTag first = FTags.Items(fit).Items(0);
  const bool hyphenated = fit > 0 && (LineFlags(fit - 1) & kboHyphenated);
  paraBreak = fit > 0 && !(LineFlags(fit - 1) & kboParaEnd);
  for (int i = count - 1; i >= fit; --i) FLines.Delete(i);
  FLineCodes.resize(size_t(fit));
  // The cut is where the first line that does not fit begins; a break space
  // before it goes with the rest, which drops it when a paragraph goes on.
  const size_t cut =
      size_t(std::clamp<int32_t>(FLineStarts[size_t(fit)] - 1, 0, int32_t(FSourceText.size())));
  FLineStarts.resize(size_t(fit));
  std::u32string tail = FSourceText.substr(cut);
  if (paraBreak && !tail.empty() && tail.front() == U' ') tail.erase(0, 1);
  FSourceText.resize(cut);
  if (FWordBreak && hyphenated) FSourceText += U'-';
  rest = kboFromCodePoints(tail);
  if (FTags.TagsEnabled) rest.prepend(first.OpeningTags());
}

QString TkboDrawText::GetInBoundsText() const { return kboFromCodePoints(FSourceText); }

QString TkboDrawText::DeleteTags(const QString& text) {
  // A list of its own, so that the records of the display lines stay as
  // they are.
  TkboHTMLTagsList tags;
  tags.TagsEnabled = FTags.TagsEnabled;
  tags.SetDefaults(FMeasureFont.Color(), FFontSize, FMeasureFont.Style());
  QString s = text;
  tags.ParseLine(s);
  return s;
}
