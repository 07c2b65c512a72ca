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
  ++FLineCount;
  FLines.AddObject(std::move(text), reinterpret_cast<TObject*>(intptr_t(flags)));
  FLineCodes.emplace_back(codes);
  FLineStarts.push_back(startPosition);
}

void TkboDrawText::SetText(const TStrings& text, bool firstParaBreak) {
  constexpr int kAll = std::numeric_limits<int>::max();
  FMeasureDropped = Purpose == TPurpose::Width;
  FKeepSource = Purpose == TPurpose::Draw || Purpose == TPurpose::Cut;
  if (Purpose == TPurpose::Height || Purpose == TPurpose::Width) {
    LayOut(text, firstParaBreak, 0, 0, 0);
  } else if (Purpose == TPurpose::Cut) {
    // The lines that fit and the first that does not, where the cut falls.
    const double step = LineStep();
    const double fit = step > 0 ? (double(FBounds.Bottom) - FBounds.Top + 1) / step : -1;
    LayOut(text, firstParaBreak, 0, kAll, fit >= 0 && fit < kAll - 2 ? int(fit) + 1 : 0);
  } else if (!Shown || TextSize(text) <= kLongText) {
    LayOut(text, firstParaBreak, 0, kAll, 0);
  } else if (FRotation % 360 == 0 && Shown->VAlign == vaTop && FLineSpacing >= 0) {
    // Upright text hung from the top starts where it starts whatever its
    // count: the pass stops a few lines past what shows, uncounted.
    FKeepSource = false;
    FRotation = 0;
    const auto [first, last] = ShownRange(kAll);
    LayOut(text, firstParaBreak, first, last, last);
  } else {
    // A long text is counted first, which places every line, and laid out
    // again keeping only the lines that can show.
    FKeepSource = false;
    FRotation = (FRotation % 360 + 360) % 360;  // as drawing takes it
    LayOut(text, firstParaBreak, 0, 0, 0);
    const int count = FLineCount;
    const auto [first, last] = ShownRange(count);
    LayOut(text, firstParaBreak, first, last, last);
    FLineCount = count;
  }
}

void TkboDrawText::LayOut(const TStrings& text, bool firstParaBreak, int keepFrom, int keepTo, int stopAt) {
  FSourceText.clear();
  FParagraphStarts.clear();
  FLines.Clear();
  FLineCodes.clear();
  FLineStarts.clear();
  FTags.Clear();
  FLineCount = 0;
  FWidestDropped = 0;
  FKeepFrom = keepFrom;
  FKeepTo = keepTo;
  FStopAt = stopAt;
  FCutPlace = {};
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
  for (int i = 0; i < text.Count() && !Stopped(); ++i) {
    const int firstWidth =
        firstParaBreak && i == 0 ? maxWidth : HeldPx((width - FParagraphGap) * TkboDrawText::MeasureScale);
    FParagraphStarts.push_back(size_t(FTags.Position - 1));
    LayOutParagraph(text[i], maxWidth, firstWidth, spacing);
  }
  FMeasureFont.SetStyle(style);
}

void TkboDrawText::LayOutParagraph(const QString& line, int maxWidth, int firstWidth, int spacing) {
  const int first = FLineCount;
  if (line.size() <= kLongText || !FWordWrap) {
    const std::u32string source = line.isEmpty() ? std::u32string(U" ") : kboToCodePoints(line);
    if (FKeepSource) FSourceText += source + U"\r\n";
    WrapLine(source, maxWidth, firstWidth, spacing);
    SettleLines(first, true, !Stopped());
    return;
  }
  // A long paragraph is wrapped a piece at a time. Each piece but the last
  // holds its last display line back, which the next piece begins with,
  // and the unrounded width goes on from piece to piece: the lines are
  // those of the whole paragraph, for the memory of a piece.
  FWidthOrigin = 0;
  std::optional<int32_t> lineStart;
  // Pieces grow from a few lines' worth, so that a pass that stops early
  // (a page's part of a split text) wraps little more than it keeps.
  qsizetype pieceSize = kLongText / 4;
  for (qsizetype at = 0; !Stopped(); pieceSize = std::min(4 * pieceSize, kLongText)) {
    qsizetype take = std::min(pieceSize, line.size() - at);
    const bool end = at + take >= line.size();
    if (!end) {
      if (line.at(at + take - 1).isHighSurrogate()) --take;
      // A tag is not cut in two: a piece ends before a '<' that nothing closes.
      const QStringView tail = QStringView(line).sliced(at, take).last(std::min<qsizetype>(take, 256));
      const qsizetype open = tail.lastIndexOf(u'<');
      if (open >= 0 && tail.indexOf(u'>', open) < 0 && take - tail.size() + open > 0)
        take -= tail.size() - open;
    }
    const std::u32string piece = kboToCodePoints(QStringView(line).sliced(at, take));
    const int32_t pieceStart = FTags.Position;
    if (FKeepSource) FSourceText += piece;
    const int made = FLineCount;
    const std::optional<THeldBack> held =
        WrapLine(piece, maxWidth, lineStart ? maxWidth : firstWidth, spacing, end, lineStart);
    if (end && FKeepSource) FSourceText += U"\r\n";
    SettleLines(made, made == first, end && !Stopped());
    if (!held) {
      // The piece ends the paragraph, fills one line on its own, or the
      // pass has its lines.
      if (end || Stopped()) return;
      at += take;
      lineStart.reset();
      continue;
    }
    const size_t consumed = size_t(held->State.Position - pieceStart);
    at += kboUtf16Length(std::u32string_view(piece).substr(0, consumed));
    if (FKeepSource) FSourceText.resize(size_t(held->State.Position - 1));
    lineStart = held->LineStart;
  }
}

void TkboDrawText::SettleLines(int first, bool paraStart, bool paraEnd) {
  // The lines made since First are the last ones kept.
  const int made = FLineCount - first;
  const int kept = FLines.Count();
  if (made <= 0) return;
  const int base = kept - made;
  if (paraStart) SetLineFlags(base, LineFlags(base) | kboParaStart);
  if (paraEnd) SetLineFlags(kept - 1, LineFlags(kept - 1) | kboParaEnd);
  // Those before FKeepFrom or from FKeepTo on are dropped, measured first
  // when the width is wanted.
  const int dropBefore = std::clamp(FKeepFrom - first, 0, made);
  const int keepUntil = std::clamp(FKeepTo - first, dropBefore, made);
  if (dropBefore == 0 && keepUntil == made) return;
  if (FMeasureDropped) {
    const TFontStyles style = FMeasureFont.Style();
    for (int k = 0; k < made; ++k)
      if (k < dropBefore || k >= keepUntil) FWidestDropped = std::max(FWidestDropped, MeasureLine(base + k));
    FMeasureFont.SetStyle(style);
  }
  const auto erase = [this](int from, int to) {
    if (from >= to) return;
    for (int k = to - 1; k >= from; --k) FLines.Delete(k);
    FLineCodes.erase(FLineCodes.begin() + from, FLineCodes.begin() + to);
    FLineStarts.erase(FLineStarts.begin() + from, FLineStarts.begin() + to);
    FTags.EraseLines(from, to);
  };
  erase(base + keepUntil, kept);
  erase(base, base + dropBefore);
}

std::optional<int> TkboDrawText::ShownBottom() const {
  if (!Shown || FRotation != 0) return std::nullopt;
  return FTextOptions & ETO_CLIPPED ? std::min(Shown->Rect.Bottom, FClipRect.Bottom) : Shown->Rect.Bottom;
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
                             int spacing, bool cumulative, int lineIndex, TFont& font, double origin) {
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
  double position = origin;
  int64_t previous = Round(origin);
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
  const int n = FLineCount;
  if (n == 0) return 0;
  double result = LineStep() * n;
  // The last line gets no negative spacing.
  if (FLineSpacing < 0) result -= FLineSpacing;
  return result;
}

double TkboDrawText::MeasureLine(int i) {
  const int pixels = std::max(1, MeasureHeight());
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
  return width;
}

double TkboDrawText::CalcWidth() {
  const TFontStyles style = FMeasureFont.Style();
  double widest = FWidestDropped;
  for (int i = 0; i < FLines.Count(); ++i) widest = std::max(widest, MeasureLine(i));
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
  const size_t restStart = cut + (paraBreak && cut < FSourceText.size() && FSourceText[cut] == U' ' ? 1 : 0);
  const std::u32string tail = FSourceText.substr(restStart);
  // The memo line in which the rest begins, and where in it.
  const auto line = std::upper_bound(FParagraphStarts.begin(), FParagraphStarts.end(), cut);
  const size_t lineStart = line == FParagraphStarts.begin() ? 0 : *std::prev(line);
  FCutPlace.Line = int(std::max<ptrdiff_t>(0, line - FParagraphStarts.begin() - 1));
  FCutPlace.Offset = kboUtf16Length(
      std::u32string_view(FSourceText).substr(lineStart, std::max(lineStart, restStart) - lineStart));
  FCutPlace.Tags = FTags.TagsEnabled ? first.OpeningTags() : QString();
  FSourceText.resize(cut);
  if (FWordBreak && hyphenated) FSourceText += U'-';
  rest = kboFromCodePoints(tail);
  rest.prepend(FCutPlace.Tags);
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
