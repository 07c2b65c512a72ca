/*
 * Renders the exposed part of the workspace into an image, from the bottom up: background and
 * grid, the page's own background, the objects with their marks, the selection handles, the
 * insertion frame and the rubber band. Paint sets FCanvas for its own duration, and the drawing
 * methods rely on it, so they work only inside that call. Report coordinates go through X and Y,
 * which scale them and shift them into the image. Code of the page and the objects runs inside
 * Guarded, so that one failure does not stop the rest.
 */
#include "designer/workspace/kboWorkspacePaint.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "designer/workspace/kboBandCaptions.h"
#include "designer/workspace/kboWorkspaceModel.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

namespace {
constexpr int InheritedImage = 99;
constexpr TColor RightBottomHandleColor = 0x808000;

// Calls F(k, pixel) for each k >= 0 below Limit / Step whose pixel
// round(k * Step) lies in From..To, so that only the exposed part is walked.
template <class F>
void ForEachStep(int from, int to, double step, double limit, F f) {
  // Starts one step early because rounding can lift a lower step into the range: with step 0.4 and
  // from 4 the floor is 10, yet k = 9 gives 3.6, which rounds to 4. Step must be above 0, which
  // both callers check first.
  for (int64_t k = std::max<int64_t>(0, int64_t(std::floor(from / step)) - 1); k * step < limit; ++k) {
    const int pixel = int(Round(k * step));
    if (pixel > to) break;
    if (pixel >= from) f(k, pixel);
  }
}

// The type tests are not exclusive: a band without OnAfterCalcHeight goes on to the general report
// events. Of a memo's highlights only the first one's condition counts.
bool HasScriptEvents(TkboComponent* obj) {
  if (auto* memo = kbo::As<TkboCustomMemoView>(obj))
    if (memo->Highlights()->Count() > 0 && !memo->Highlights()->Items(0)->Condition().isEmpty()) return true;
  if (auto* c = kbo::As<TkboDialogControl>(obj)) {
    for (const QString* name : {&c->OnClick, &c->OnDblClick, &c->OnEnter, &c->OnExit, &c->OnKeyDown,
                                &c->OnKeyPress, &c->OnKeyUp, &c->OnMouseDown, &c->OnMouseMove, &c->OnMouseUp})
      if (!name->isEmpty()) return true;
  }
  if (auto* band = kbo::As<TkboBand>(obj))
    if (!band->OnAfterCalcHeight.isEmpty()) return true;
  if (auto* r = kbo::As<TkboReportComponent>(obj))
    return !r->OnAfterData.isEmpty() || !r->OnAfterPrint.isEmpty() || !r->OnBeforePrint.isEmpty() ||
           !r->OnPreviewClick.isEmpty();
  return false;
}
}  // namespace

TkboWorkspacePainter::TkboWorkspacePainter(TkboWorkspaceModel& model, const QRect& area,
                                           const QSize& clientSize)
    : FModel(model), FArea(area), FClientSize(clientSize) {}

// Sets mode, style, width and colour together, so that nothing left by an earlier XOR or dotted
// drawing shows through. Returns the canvas so that a caller can draw, or change the style, in the
// same statement.
TCanvas& TkboWorkspacePainter::SolidPen(TColor color, TPenMode mode) {
  TPen* pen = FCanvas->Pen();
  pen->SetMode(mode);
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  pen->SetColor(color);
  return *FCanvas;
}

// Rounds the whole client coordinate before taking off the area's corner, so a point falls on the
// same screen pixel whichever part is repainted.
int TkboWorkspacePainter::X(double x) const { return FModel.ToPixel(x) - FArea.left(); }
int TkboWorkspacePainter::Y(double y) const { return FModel.ToPixel(y) - FArea.top(); }

QImage TkboWorkspacePainter::Paint() {
  QImage image(FArea.size(), QImage::Format_RGB32);
  // An empty area gives a null image, which is returned before a canvas is put on it.
  if (image.isNull()) return image;
  TCanvas canvas(&image);
  FCanvas = &canvas;
  // The canvas is local, so the pointer to it is cleared however Paint ends, an exception
  // included.
  const auto done = kbo::ScopeGuard([this] { FCanvas = nullptr; });
  PaintBackground();
  // While locked the objects may be on their way out, so neither they nor the page are touched.
  if (!FModel.Locked()) {
    if (auto* page = kbo::As<TkboReportPage>(FModel.Page())) {
      const double s = FModel.Scale();
      Guarded(page, [&] {
        // The page's background starts at the sheet's corner, left of and above the workspace by
        // the margins: with a left margin of 38, scale 2 and an area starting at 10, the offset is
        // -76 - 10 = -86.
        page->DrawBackground(FCanvas, s, s, -FModel.Margins().Left * s - FArea.left(),
                             -FModel.Margins().Top * s - FArea.top());
      });
    }
    DrawObjects();
    DrawInsertionFrame();
  }
  // Outside the lock test without harm to a reload: it reads no object, and Lock has already
  // emptied the rectangle.
  DrawSelectionRect();
  canvas.ReleaseHandle();
  return image;
}

void TkboWorkspacePainter::PaintBackground() {
  FCanvas->Brush()->SetStyle(bsSolid);
  FCanvas->Brush()->SetColor(FModel.Color());
  FCanvas->FillRect(0, 0, FArea.width(), FArea.height());
  if (!FModel.ShowGrid()) return;
  switch (FModel.GridType()) {
    case gt1cm:
    case gt1in:
      DrawLineGrid();
      break;
    case gt1pt:
    case gtDialog:
    case gtChar:
      DrawDotGrid();
      break;
    case gtNone:
      break;
  }
}

// Lines every millimetre or tenth of an inch: every tenth in the major
// colour, every fifth in the minor one, the others (inches only) minor too.
void TkboWorkspacePainter::DrawLineGrid() {
  const bool cm = FModel.GridType() == gt1cm;
  const double step = (cm ? kboMillimetre : 9.6) * FModel.Scale();
  // Written as a negation so that NaN is turned away as well as 0; ForEachStep divides by the
  // step.
  if (!(step > 0)) return;
  const TColor major = FModel.GridLCD() ? 0xE2E2E2 : 0xE8E8E8;
  const TColor minor = FModel.GridLCD() ? 0xF2F2F2 : 0xF8F8F8;
  const double limit = std::max(FClientSize.width(), FClientSize.height());
  // k counts from the workspace's origin, not from the exposed area, so a line keeps its colour in
  // a partial repaint. For gt1cm, k = 10 is major, 5 minor and 3 not drawn; for gt1in, 3 is minor.
  const auto colorOf = [&](int64_t k) -> std::optional<TColor> {
    if (k % 10 == 0) return major;
    if (k % 5 == 0 || !cm) return minor;
    return std::nullopt;
  };
  const int w = FArea.width(), h = FArea.height();
  ForEachStep(FArea.left(), FArea.right(), step, limit, [&](int64_t k, int x) {
    if (const auto color = colorOf(k)) SolidPen(*color).Line(x - FArea.left(), 0, x - FArea.left(), h);
  });
  ForEachStep(FArea.top(), FArea.bottom(), step, limit, [&](int64_t k, int y) {
    if (const auto color = colorOf(k)) SolidPen(*color).Line(0, y - FArea.top(), w, y - FArea.top());
  });
}

// One prepared row of dots stamped at every grid row.
void TkboWorkspacePainter::DrawDotGrid() {
  const double stepX = FModel.GridX() * FModel.Scale(), stepY = FModel.GridY() * FModel.Scale();
  // Dots two pixels apart or closer would run into a solid tone, so none are drawn: a step of
  // 3.77953 at scale 0.5 is 1.89 and leaves the background plain.
  if (!(stepX > 2 && stepY > 2)) return;
  const QRgb dot = FModel.GridType() == gtDialog ? qRgb(0, 0, 0) : qRgb(0x80, 0x80, 0x80);
  QImage row(FArea.width(), 1, QImage::Format_RGB32);
  row.fill(ToQColor(FModel.Color()));
  // The walk is held to the area's own left and right edges, which keeps the index passed to
  // setPixel inside the row.
  ForEachStep(FArea.left(), std::min(FArea.right(), FClientSize.width() - 1), stepX, FClientSize.width(),
              [&](int64_t, int x) { row.setPixel(x - FArea.left(), 0, dot); });
  QPainter* painter = FCanvas->Handle();
  // The row is opaque and carries the background colour between its dots, so this must come before
  // anything else is drawn over the background.
  ForEachStep(FArea.top(), std::min(FArea.bottom(), FClientSize.height() - 1), stepY, FClientSize.height(),
              [&](int64_t, int y) { painter->drawImage(0, y - FArea.top(), row); });
}

void TkboWorkspacePainter::DrawObjects() {
  // Aligned children get their final places before the first object is drawn; a failure here still
  // leaves the objects to be painted.
  if (auto* page = kbo::As<TkboReportPage>(FModel.Page())) Guarded(page, [page] { page->AlignChildren(); });
  // Later objects cover earlier ones, which is why SelectAt searches the same list from its end.
  for (TkboComponent* c : FModel.Objects())
    if (kbo::As<TkboReportComponent>(c)) DrawObject(c);
  if (FModel.MouseButtonDown) return;
  // The count is 0 when only the page or the report is selected, so the loop then draws no handles
  // although the list is not empty.
  int count = FModel.SelectedCount();
  for (TkboComponent* c : FModel.SelectedObjects())
    if (count-- > 0) DrawSelectionHandles(c);
}

// Answers false when the drawing threw. The failure is reported once per object, since painting
// repeats and would otherwise announce it at each repaint; an exception without text is not
// reported but still counts as a failure.
bool TkboWorkspacePainter::Guarded(TkboComponent* obj, const std::function<void()>& draw) {
  try {
    draw();
    return true;
  } catch (...) {
    const QString text = kboCurrentExceptionText();
    FCanvas->Refresh();
    if (!text.isEmpty() && FModel.FirstDrawFailure(obj) && FModel.ReportDrawError)
      FModel.ReportDrawError(QStringLiteral("%1: %2").arg(obj->Name(), text));
    return false;
  }
}

// A failing object is drawn as an error mark; the others still draw.
void TkboWorkspacePainter::DrawObject(TkboComponent* obj) {
  const bool drawn = Guarded(obj, [&] {
    const double s = FModel.Scale();
    obj->SetIsDesigning(true);
    // The cast relies on DrawObjects, which passes on report components only.
    static_cast<TkboReportComponent*>(obj)->Draw(FCanvas, s, s, -FArea.left(), -FArea.top());
    if (auto* band = kbo::As<TkboBand>(obj)) TkboBandCaptions(FModel, *FCanvas, FArea).Draw(band);
    DrawCornerMarks(obj);
    DrawEventMarker(obj);
    if (obj->IsAncestor()) {
      const QImage image = kboResources().DesignButtonImages().Image(InheritedImage);
      if (!image.isNull()) FCanvas->Handle()->drawImage(X(obj->AbsLeft() + 2), Y(obj->AbsTop() + 1), image);
    }
  });
  // Drawn outside the guard, over whatever the object had painted before it failed; it needs only
  // the object's bounds.
  if (!drawn) DrawErrorMark(obj);
}

void TkboWorkspacePainter::DrawErrorMark(TkboComponent* obj) {
  const int l = X(obj->AbsLeft()), t = Y(obj->AbsTop());
  const int r = X(obj->AbsLeft() + obj->Width()), b = Y(obj->AbsTop() + obj->Height());
  SolidPen(clRed);
  FCanvas->Brush()->SetStyle(bsClear);
  FCanvas->Rectangle(l, t, r + 1, b + 1);
  FCanvas->Line(l, t, r, b);
  FCanvas->Line(r, t, l, b);
}

// Short inward strokes at the four corners of a view without a full frame;
// the end point of each stroke is not painted.
void TkboWorkspacePainter::DrawCornerMarks(TkboComponent* obj) {
  auto* view = kbo::As<TkboView>(obj);
  if (!view || kbo::As<TkboCustomLineView>(obj) || kbo::As<TkboDataPage>(FModel.Page())) return;
  const TkboFrameTypes typ = view->Frame()->Typ();
  if (typ.Contains(ftLeft) && typ.Contains(ftRight) && typ.Contains(ftTop) && typ.Contains(ftBottom)) return;
  const double l = obj->AbsLeft(), t = obj->AbsTop(), r = l + obj->Width(), b = t + obj->Height();
  SolidPen(clBlack);
  const auto stroke = [this](double x1, double y1, double x2, double y2) {
    FCanvas->Line(X(x1), Y(y1), X(x2), Y(y2));
  };
  // Since end points stay unpainted, this stroke covers t + 3 to t + 1 at scale 1, and the next
  // one, starting at the corner, fills t itself. The lengths are report units and grow with the
  // zoom.
  stroke(l, t + 3, l, t);
  stroke(l, t, l + 4, t);
  stroke(l, b - 3, l, b);
  stroke(l, b, l + 4, b);
  stroke(r - 3, t, r, t);
  stroke(r, t, r, t + 4);
  stroke(r - 3, b, r, b);
  stroke(r, b, r, b - 4);
}

// A small red triangle pointing right at the top-left of an object that runs
// script; horizontal bands carry it in their caption strip.
void TkboWorkspacePainter::DrawEventMarker(TkboComponent* obj) {
  if (!HasScriptEvents(obj)) return;
  auto* band = kbo::As<TkboBand>(obj);
  // Lifts the marker into the strip above the band: a caption height of 18.9 gives -16.9, so the
  // triangle starts 15.9 above the band's top. With captions hidden it is 2, and the marker moves
  // inside the band.
  const double e = band && !band->Vertical() ? 2 - FModel.BandCaptionHeight() : 0;
  SolidPen(clRed);
  const double l = obj->AbsLeft(), t = obj->AbsTop();
  // Four columns of length 7, 5, 3 and 1, each starting one lower than the last, make the
  // triangle.
  for (int i = 0; i < 4; ++i) {
    const double y = t + e + 1 + i;
    FCanvas->Line(X(l + 2 + i), Y(y), X(l + 2 + i), Y(y + 7 - 2 * i));
  }
}

void TkboWorkspacePainter::DrawSelectionHandles(TkboComponent* obj) {
  const double s = FModel.Scale();
  // Odd sizes let a handle centre on its point: with n = 5 it covers two pixels on either side.
  const int n = s > 1.7 ? 7 : s < 0.7 ? 3 : 5;
  const bool line = kbo::As<TkboCustomLineView>(obj) != nullptr;
  const double l = obj->AbsLeft(), t = obj->AbsTop(), r = l + obj->Width(), b = t + obj->Height();
  // XOR keeps the handles visible on any colour.
  const auto handle = [&](double x, double y, TColor color) {
    SolidPen(color, pmXor);
    const int px = X(x) - n / 2, py = Y(y) - n / 2;
    for (int i = 0; i < n; ++i) FCanvas->Line(px, py + i, px + n, py + i);
  };
  handle(l, t, clWhite);
  if (!line) {
    handle(r, t, clWhite);
    handle(l, b, clWhite);
  }
  const bool several = FModel.SelectedCount() > 1;
  // Among several selected objects, the one that RightBottomObject picks is told apart by the
  // colour of this handle.
  handle(r, b, several && FModel.RightBottomObject() == obj ? RightBottomHandleColor : clWhite);
  // The handles at the middle of the sides appear for a single object only; a line has just those
  // at its two ends.
  if (FModel.SelectedCount() == 1 && !line) {
    handle((l + r) / 2, t, clWhite);
    handle((l + r) / 2, b, clWhite);
    handle(l, (t + b) / 2, clWhite);
    handle(r, (t + b) / 2, clWhite);
  }
  SolidPen(clWhite);
}

void TkboWorkspacePainter::DrawSelectionRect() {
  const TkboRect& r = FModel.SelectionRect;
  // Equal corners mean no rubber band, or a press not yet dragged; a flat one, equal in one
  // direction only, is still drawn.
  if (r.Left == r.Right && r.Top == r.Bottom) return;
  SolidPen(clSilver, pmXor).Pen()->SetStyle(psDot);
  FCanvas->Brush()->SetStyle(bsClear);
  // The rectangle is already in client pixels, so it is only rounded and shifted; X and Y would
  // apply the zoom a second time.
  FCanvas->Rectangle(int(Round(r.Left)) - FArea.left(), int(Round(r.Top)) - FArea.top(),
                     int(Round(r.Right)) - FArea.left(), int(Round(r.Bottom)) - FArea.top());
  SolidPen(clBlack);
}

void TkboWorkspacePainter::DrawInsertionFrame() {
  if (FModel.MouseMode != TkboDesignMode1::dmInsertObject) return;
  const TkboInsertion& n = FModel.Insertion();
  // Width and Height are negative while the frame is drawn out leftwards or upwards: Left 100 with
  // Width -30 spans 70 to 100. FinishInsertion puts the sides in order only at the release.
  const double l = std::min(n.Left, n.Left + n.Width), r = std::max(n.Left, n.Left + n.Width);
  const double t = std::min(n.Top, n.Top + n.Height), b = std::max(n.Top, n.Top + n.Height);
  SolidPen(clBlack).Pen()->SetStyle(psDot);
  FCanvas->Brush()->SetStyle(bsClear);
  FCanvas->Rectangle(X(l), Y(t), X(r) + 1, Y(b) + 1);
  SolidPen(clBlack);
}
