// How a memo draws, measures and splits its text through the text layout.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model/bases/kboCustomDrawText.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboFieldBinding.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboReport.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

namespace {

// The box in which a memo whose width follows its text is measured.
const TRect kUnbounded(0, 0, 10000, 10000);

// The gap on both sides, the inner halves of the frame lines on the framed
// ones among Before and After, and the shadow.
double GapsAround(const TkboFrame& frame, double gap, TkboFrameType before, TkboFrameType after) {
  double result = 2 * gap;
  if (frame.Typ().Contains(before)) result += (frame.Width() - 1) / 2;
  if (frame.Typ().Contains(after)) result += frame.Width() / 2;
  if (frame.DropShadow()) result += frame.ShadowWidth();
  return result;
}

}  // namespace

TkboCustomDrawText& TkboCustomMemoView::DrawText() const {
  TkboReport* report = Report();
  TkboCustomDrawText* layout = report && report->DrawText() ? report->DrawText() : kboSharedDrawText();
  if (!layout) throw EComponentError(QStringLiteral("The text layout is not started"));
  return *layout;
}

void TkboCustomMemoView::BeginDraw(TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                                   double offsetY) {
  TkboStretcheable::BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  // The inner halves of the frame lines on framed sides; the odd pixel of a
  // line goes right and down, as the frame draws it. Whole pixels summed as
  // doubles and held: a script's sizes may be of any magnitude.
  const double w = Frame()->Width();
  const double bl = RoundFloat((w * scaleX - 1) / 2), br = RoundFloat(w * scaleX / 2);
  const double bt = RoundFloat((w * scaleY - 1) / 2), bb = RoundFloat(w * scaleY / 2);
  const double shadow = Frame()->DropShadow() ? Frame()->ShadowWidth() : 0;
  double x = FX, y = FY;
  double x1 = FX + RoundFloat(scaleX * (Width() - shadow));
  double y1 = FY + RoundFloat(scaleY * (Height() - shadow));
  const TkboFrameTypes typ = Frame()->Typ();
  if (typ.Contains(ftLeft)) x += bl;
  if (typ.Contains(ftRight)) x1 -= br;
  if (typ.Contains(ftTop)) y += bt;
  if (typ.Contains(ftBottom)) y1 -= bb;
  const double gx = RoundFloat(FGapX * scaleX), gy = RoundFloat(FGapY * scaleY);
  FTextRect = TRect(HeldPx(x + gx), HeldPx(y + gy), HeldPx(x1 - gx + 1), HeldPx(y1 - gy + 1));
}

double TkboCustomMemoView::HorizontalGaps() const { return GapsAround(*Frame(), FGapX, ftLeft, ftRight); }

double TkboCustomMemoView::VerticalGaps() const { return GapsAround(*Frame(), FGapY, ftTop, ftBottom); }

void TkboCustomMemoView::SetUpDrawText(TkboCustomDrawText& layout) const {
  layout.UseDefaultCharset = FUseDefaultCharset;
  layout.SetFont(*Font());
  layout.SetOptions(FWordWrap, FAllowHTMLTags, FRTLReading, FWordBreak, FClipped, FWysiwyg, FRotation);
  layout.SetGaps(FParagraphGap, FCharSpacing, FLineSpacing);
}

void TkboCustomMemoView::LayOutUnscaled(TkboCustomDrawText& layout, const TRect& rect) const {
  layout.SetDimensions(rect, rect, 1, 1, 1);
  layout.SetText(*FMemo, false);
}

void TkboCustomMemoView::PrepareDrawText(TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                                         double offsetY, const TStrings* text) {
  TkboCustomDrawText& layout = DrawText();
  SetUpDrawText(layout);
  if (FAutoWidth && !IsDesigning()) {
    // Measuring spends the layout; the text is laid out again below. It
    // measures every line, not only those drawing shows.
    const double oldWidth = Width();
    const double newWidth = MeasuredWidth(layout) + HorizontalGaps();
    SetWidth(newWidth);
    if (FHAlign == haRight) SetLeft(oldWidth + Left() - newWidth);
    if (FHAlign == haCenter) SetLeft((oldWidth - newWidth) / 2 + Left());
    if (Parent()) Parent()->AlignChildren();
  }
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  const TRect output = FTextRect;
  BeginDraw(canvas, 1, 1, 0, 0);
  if (!IsPrinting()) FPrintScale = 1;
  layout.SetDimensions(FTextRect, output, scaleX, scaleY, FPrintScale);
  layout.SetText(text ? *text : *FMemo, FFirstParaBreak);
  layout.SetParaBreaks(FFirstParaBreak, FLastParaBreak);
}

void TkboCustomMemoView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  // A bound memo shows its binding while designed; its own lines stay.
  kbo::Owned<TWideStrings> binding;
  if (!IsDesigning()) {
    ReplaceTotals();
  } else if (IsDataField()) {
    binding = kbo::MakeOwned<TWideStrings>();
    binding->SetText(kboBindingText(*this));
  }
  TkboCustomDrawText& layout = DrawText();
  const auto lock = kbo::LockScope(layout);
  // Text needs only what the canvas shows; a vector picture is replayed
  // elsewhere and keeps every line.
  if (canvas && !canvas->IsRecordingCanvas())
    layout.Shown = TkboCustomDrawText::TShown{canvas, canvas->ClipRect(), FVAlign};
  const kbo::ScopeGuard visible([&] { layout.Shown.reset(); });
  PrepareDrawText(canvas, scaleX, scaleY, offsetX, offsetY, binding.get());
  TkboStretcheable::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  if (FUnderlines && FRotation == 0) DrawUnderlines(layout);
  layout.DrawText(canvas, FHAlign, FVAlign);
}

void TkboCustomMemoView::DrawUnderlines(const TkboCustomDrawText& layout) {
  // A line height of 0 or less would never reach the bottom.
  const double step = layout.LineHeight() * FScaleY;
  if (!FCanvas || !(step > 0)) return;
  TPen* pen = FCanvas->Pen();
  pen->SetColor(Frame()->Color());
  pen->SetWidth(FFrameWidth);
  pen->SetStyle(psSolid);
  pen->SetMode(pmCopy);
  // A line under every line step, from the first down to the bottom. Lines
  // above the memo's top or outside what the canvas shows would draw nothing
  // to see, and a step under a pixel leaves no row without a line: the loop
  // runs over the rows shown, whatever the spacing and the gap.
  const double first = (FGapY - FLineSpacing + 1) * FScaleY + FY + step;
  double top = FY, bottom = FY1;
  if (!FCanvas->IsRecordingCanvas()) {
    const TRect shown = FCanvas->ClipRect();
    top = std::max(top, double(shown.Top));
    bottom = std::min(bottom, double(shown.Bottom));
  }
  double y = first;
  if (first < top) {
    // The first line at or below the top.
    const double over = std::fmod(first - top, step);
    y = top + (over < 0 ? over + step : 0);
  }
  for (const double advance = std::max(step, 1.0); y < bottom; y += advance) {
    FCanvas->MoveTo(FX, RoundPx(y));
    FCanvas->LineTo(FX1, RoundPx(y));
  }
}

double TkboCustomMemoView::CalcHeight() {
  TkboCustomDrawText& layout = DrawText();
  const auto lock = kbo::LockScope(layout);
  TRect rect = kUnbounded;
  if (!FAutoWidth) {
    BeginDraw(nullptr, 1, 1, 0, 0);
    rect = FTextRect;
  }
  SetUpDrawText(layout);
  const TkboCustomDrawText::TPurpose purpose =
      std::exchange(layout.Purpose, TkboCustomDrawText::TPurpose::Height);
  const kbo::ScopeGuard measured([&] { layout.Purpose = purpose; });
  LayOutUnscaled(layout, rect);
  return double(Round(layout.CalcHeight() + VerticalGaps()));
}

double TkboCustomMemoView::MeasuredWidth(TkboCustomDrawText& layout) const {
  // Every line is measured, as it is made, and none is kept.
  const std::optional<TkboCustomDrawText::TShown> shown = std::exchange(layout.Shown, std::nullopt);
  const TkboCustomDrawText::TPurpose purpose =
      std::exchange(layout.Purpose, TkboCustomDrawText::TPurpose::Width);
  const kbo::ScopeGuard measured([&] {
    layout.Shown = shown;
    layout.Purpose = purpose;
  });
  LayOutUnscaled(layout, kUnbounded);
  return layout.CalcWidth();
}

double TkboCustomMemoView::CalcWidth() {
  TkboCustomDrawText& layout = DrawText();
  const auto lock = kbo::LockScope(layout);
  SetUpDrawText(layout);
  return double(Round(MeasuredWidth(layout) + HorizontalGaps()));
}

QString TkboCustomMemoView::PartText() const { return FPartTags + FPartText.mid(FPartFrom); }

void TkboCustomMemoView::SetPartText(const QString& value) {
  FPartText = value;
  FPartFrom = 0;
  FPartTags.clear();
}

double TkboCustomMemoView::DrawPart() {
  TkboCustomDrawText& layout = DrawText();
  const auto lock = kbo::LockScope(layout);
  SetUpDrawText(layout);
  // The part goes on from where the last one stopped, with as many of its
  // lines as can fill the memo (each makes a display line at least), so
  // that a text split over many pages costs each page what it shows. The
  // lines are read in place while the part text stays as it is.
  const double step = layout.LineHeight();
  const double room = step > 0 ? Height() / step + 3 : -1;
  const int wanted = room >= 0 && room < 1e6 ? int(room) : std::numeric_limits<int>::max();
  TWideStrings lines;
  std::vector<qsizetype> starts;
  const qsizetype size = FPartText.size();
  qsizetype at = FPartFrom;
  while (at < size && lines.Count() < wanted) {
    qsizetype end = at;
    while (end < size && FPartText.at(end) != u'\r' && FPartText.at(end) != u'\n') ++end;
    starts.push_back(at);
    lines.Add(QString::fromRawData(FPartText.constData() + at, end - at));
    at = end < size && FPartText.at(end) == u'\r' && end + 1 < size && FPartText.at(end + 1) == u'\n'
             ? end + 2
         : end < size ? end + 1
                      : end;
  }
  if (!FPartTags.isEmpty() && lines.Count() > 0) lines.Put(0, FPartTags + lines[0]);
  if (FAutoWidth) FMemo->Assign(&lines);
  {
    const TkboCustomDrawText::TPurpose purpose =
        std::exchange(layout.Purpose, TkboCustomDrawText::TPurpose::Cut);
    const kbo::ScopeGuard cutting([&] { layout.Purpose = purpose; });
    PrepareDrawText(nullptr, 1, 1, 0, 0, &lines);
  }
  bool paraBreak = false;
  QString rest;
  layout.GetOutBoundsText(paraBreak, rest);
  const TkboCustomDrawText::TCutPlace place = layout.CutPlace();
  if (place.Line >= 0 && place.Line < int(starts.size())) {
    const qsizetype tags = place.Line == 0 ? FPartTags.size() : 0;
    FPartFrom = std::min(size, starts[size_t(place.Line)] + std::max<qsizetype>(0, place.Offset - tags));
    FPartTags = place.Tags;
  } else {
    FPartFrom = at;
    FPartTags.clear();
  }
  SetText(layout.GetInBoundsText());
  FLastParaBreak = paraBreak;
  const double unused = layout.UnusedSpace();
  return unused == 0 ? Height() : unused;
}

void TkboCustomMemoView::WrapText(bool wrapWords, QString& text) {
  TkboCustomDrawText& layout = DrawText();
  const auto lock = kbo::LockScope(layout);
  TBitmap bitmap;
  PrepareDrawText(bitmap.Canvas(), 1, 1, 0, 0);
  text = wrapWords ? layout.GetText() : layout.DeleteTags(GetText());
}
