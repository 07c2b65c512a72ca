#include "model/objects/kboChBox.h"

#include <QPointF>
#include <span>
#include <vector>

#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboMath.h"

KBO_CLASS_INFO(TkboCheckBoxView, c) {
  using V = TkboCheckBoxView;
  c.prop("CheckColor", &V::CheckColor, &V::SetCheckColor).def(clBlack).type("TColor");
  c.prop("Checked", &V::Checked, &V::SetChecked).def(true);
  c.prop("CheckStyle", &V::CheckStyle, &V::SetCheckStyle).def(csCross);
  c.prop("Expression", &V::Expression, &V::SetExpression);
  c.prop("UncheckStyle", &V::UncheckStyle, &V::SetUncheckStyle).def(usEmpty);
  for (const char* name :
       {"BrushStyle", "Color", "Cursor", "DataField", "DataSet", "DataSetName", "Frame", "TagStr", "URL"})
    c.publish(name);
}

namespace {

// The marks in a square of side 1 (y downward), with the room at the sides
// that a character cell leaves. The cross is two bars crossing in the middle.
constexpr double A = 0.15, B = 0.85, D = 0.09;
const QPointF CrossFigure[] = {{A, A + D},     {A + D, A},     {0.5, 0.5 - D}, {B - D, A},
                               {B, A + D},     {0.5 + D, 0.5}, {B, B - D},     {B - D, B},
                               {0.5, 0.5 + D}, {A + D, B},     {A, B - D},     {0.5 - D, 0.5}};
const QPointF CheckFigure[] = {{0.12, 0.52}, {0.24, 0.40}, {0.40, 0.58},
                               {0.78, 0.12}, {0.90, 0.24}, {0.40, 0.84}};

// The part of the polygon on the inner side of one edge of the box
// (Sutherland-Hodgman): Inside tells the side, Cut the crossing of an edge.
template <class InsideFn, class CutFn>
std::vector<QPointF> ClipEdge(const std::vector<QPointF>& polygon, InsideFn inside, CutFn cut) {
  std::vector<QPointF> out;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const QPointF& p = polygon[i];
    const QPointF& q = polygon[(i + 1) % polygon.size()];
    if (inside(p)) out.push_back(p);
    if (inside(p) != inside(q)) out.push_back(cut(p, q));
  }
  return out;
}

// The polygon cut to the box L..R by T..B.
std::vector<QPointF> ClipToBox(std::vector<QPointF> polygon, double l, double t, double r, double b) {
  const auto atX = [](double x) {
    return [x](const QPointF& p, const QPointF& q) {
      return QPointF(x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x()));
    };
  };
  const auto atY = [](double y) {
    return [y](const QPointF& p, const QPointF& q) {
      return QPointF(p.x() + (q.x() - p.x()) * (y - p.y()) / (q.y() - p.y()), y);
    };
  };
  polygon = ClipEdge(
      polygon, [l](const QPointF& p) { return p.x() >= l; }, atX(l));
  polygon = ClipEdge(
      polygon, [r](const QPointF& p) { return p.x() <= r; }, atX(r));
  polygon = ClipEdge(
      polygon, [t](const QPointF& p) { return p.y() >= t; }, atY(t));
  return ClipEdge(
      polygon, [b](const QPointF& p) { return p.y() <= b; }, atY(b));
}

}  // namespace

TkboCheckBoxView::TkboCheckBoxView(TComponent* owner) : TkboView(owner) {
  FWidth = 5 * kb01cm;
  FHeight = 5 * kb01cm;
}

QString TkboCheckBoxView::GetDescription() const { return kboResources().Get(QStringLiteral("obChBox")); }

void TkboCheckBoxView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  DrawCheck(TRect(X(), Y(), X1(), Y1()));
  DrawFrame();
}

TkboCheckBoxView::Mark TkboCheckBoxView::CurrentMark() const {
  if (FChecked) {
    switch (FCheckStyle) {
      case csCross:
        return Mark::Cross;
      case csCheck:
        return Mark::Check;
      case csLineCross:
        return Mark::LineCross;
      case csPlus:
        return Mark::Plus;
    }
  }
  switch (FUncheckStyle) {
    case usCross:
      return Mark::Cross;
    case usLineCross:
      return Mark::LineCross;
    case usMinus:
      return Mark::Minus;
    case usEmpty:
      break;
  }
  return Mark::None;
}

void TkboCheckBoxView::DrawCheck(const TRect& r) {
  const Mark mark = CurrentMark();
  if (mark == Mark::None) return;
  if (mark == Mark::Cross || mark == Mark::Check) return DrawMarkFigure(r, mark == Mark::Check);
  TPen* pen = Canvas()->Pen();
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  pen->SetColor(FCheckColor);
  if (mark == Mark::LineCross) {
    DrawLine(r.Left, r.Top, r.Right, r.Bottom, FrameWidth());
    return DrawLine(r.Left, r.Bottom, r.Right, r.Top, FrameWidth());
  }
  const int cx = (r.Right - r.Left) / 2 + r.Left;
  const int cy = (r.Bottom - r.Top) / 2 + r.Top;
  DrawLine(r.Left + 3, cy, r.Right - 2, cy, FrameWidth());
  if (mark == Mark::Plus) DrawLine(cx, r.Top + 3, cx, r.Bottom - 2, FrameWidth());
}

// A filled figure rather than a character of a symbol font: it needs no
// such font on the system and stays a figure in vector pictures and print.
// It takes the place of a character as high as the box, in a square cell
// centred across the box and standing on its top.
void TkboCheckBoxView::DrawMarkFigure(const TRect& r, bool check) {
  const int size = r.Bottom - r.Top;
  if (size <= 0 || r.Right <= r.Left) return;
  const double left = (r.Right - r.Left - size) / 2 + r.Left;
  std::vector<QPointF> figure;
  for (const QPointF& p :
       check ? std::span<const QPointF>(CheckFigure) : std::span<const QPointF>(CrossFigure))
    figure.emplace_back(left + p.x() * size, r.Top + p.y() * size);
  figure = ClipToBox(figure, r.Left, r.Top, r.Right, r.Bottom);
  if (figure.size() < 3) return;
  std::vector<TPoint> points;
  for (const QPointF& p : figure) points.emplace_back(int(Round(p.x())), int(Round(p.y())));
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetStyle(psClear);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FCheckColor);
  canvas->Polygon(points);
  canvas->Pen()->SetStyle(psSolid);
}

void TkboCheckBoxView::GetData() {
  TkboView::GetData();
  if (IsDataField()) {
    const Variant value = DataSet()->GetValue(DataField());
    FChecked = !value.IsNull() && value.AsBoolean();
  } else if (!FExpression.isEmpty()) {
    if (TkboReport* report = Report()) FChecked = report->Calc(FExpression).AsBoolean();
  }
}

namespace kbo {

void InitChBox() {
  kboObjects().RegisterObject(&TkboCheckBoxView::StaticClassInfo(), nullptr, QString(), QString(), 0, 24);
}

void DoneChBox() { kboObjects().Unregister(&TkboCheckBoxView::StaticClassInfo()); }

}  // namespace kbo
