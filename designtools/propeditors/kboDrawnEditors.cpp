#include "designtools/propeditors/kboDrawnEditors.h"

#include <QGuiApplication>

#include "model/objects/kboFrame.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboBooleanProperty, c) {}
KBO_CLASS_INFO(TkboBrushProperty, c) {}
KBO_CLASS_INFO(TkboFrameStyleProperty, c) {}

namespace {

constexpr TColor kBoxPenColor = 0x808080;
// The frame style samples: the box's width and the line's length.
constexpr int kSampleBox = 34;
constexpr int kSampleLine = 32;

// The canvas's pen and brush as a drawing found them, put back as it ends.
class KeepTools {
 public:
  explicit KeepTools(TCanvas& canvas) : FCanvas(canvas) {
    FPen->Assign(canvas.Pen());
    FBrush->Assign(canvas.Brush());
  }
  ~KeepTools() {
    FCanvas.Pen()->Assign(FPen.get());
    FCanvas.Brush()->Assign(FBrush.get());
  }
  KeepTools(const KeepTools&) = delete;
  KeepTools& operator=(const KeepTools&) = delete;

 private:
  TCanvas& FCanvas;
  kbo::Owned<TPen> FPen = kbo::MakeOwned<TPen>();
  kbo::Owned<TBrush> FBrush = kbo::MakeOwned<TBrush>();
};

// Finer screens draw the check mark a little lower and further right.
int CheckShift() { return kboHighDpi(QGuiApplication::primaryScreen()) ? 2 : 0; }

// A check mark three pixels thick, its corner points relative to (X, Y).
void DrawCheck(TCanvas& canvas, int x, int y) {
  canvas.Pen()->SetColor(clBlack);
  for (int k = 0; k < 3; ++k)
    canvas.Polyline({TPoint(x, y + 3 + k), TPoint(x + 2, y + 5 + k), TPoint(x + 7, y + k)});
}

void DrawBrushSample(TCanvas& canvas, const TRect& box, int style) {
  canvas.Brush()->SetColor(clBlack);
  canvas.Brush()->SetStyle(TBrushStyle(style));
  canvas.Rectangle(box);
}

// A frame style's line from (X, Y), 2 pixels thick as two one-pixel lines
// (the canvas draws wide pens solid): the double one as two lines 2 pixels
// apart, dots and alternate dots thin, square dots thick.
void DrawFrameSample(TCanvas& canvas, int x, int y, int style) {
  TPen& pen = *canvas.Pen();
  pen.SetColor(clBlack);
  pen.SetWidth(1);
  auto line = [&](int atY) {
    canvas.MoveTo(x, atY);
    canvas.LineTo(x + kSampleLine, atY);
  };
  switch (TkboFrameStyle(style)) {
    case fsDouble:
      line(y - 1);
      line(y + 1);
      return;
    case fsDot:
      pen.SetStyle(psDot);
      line(y);
      return;
    case fsAltDot:
      pen.SetStyle(psAlternate);
      line(y);
      return;
    case fsSquare:
      pen.SetStyle(psDot);
      break;
    default:
      pen.SetStyle(TPenStyle(style));
      break;
  }
  line(y);
  line(y + 1);
}

void DrawFrameBox(TCanvas& canvas, const TRect& box) {
  canvas.Pen()->SetColor(kBoxPenColor);
  canvas.Brush()->SetColor(clWhite);
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Rectangle(box);
}

}  // namespace

// ---- Booleans -------------------------------------------------------------

void TkboBooleanProperty::DrawListItem(TCanvas& canvas, int index, const TRect& rect) {
  TkboEnumProperty::DrawListItem(canvas, index, rect);
  const KeepTools keep(canvas);
  const int d = CheckShift();
  canvas.Brush()->SetColor(clWindow);
  canvas.Rectangle(rect.Left + 2, rect.Top + 2, rect.Left + rect.Height() - 2, rect.Bottom - 2);
  if (index == 1) DrawCheck(canvas, rect.Left + 5 + d, rect.Top + 3 + d);
}

void TkboBooleanProperty::DrawValue(TCanvas& canvas, const TRect& rect) {
  TkboEnumProperty::DrawValue(canvas, rect);
  const KeepTools keep(canvas);
  const int d = CheckShift();
  canvas.Rectangle(rect.Left, rect.Top + 1, rect.Left + rect.Height() - 5, rect.Bottom - 4);
  if (GetOrdValue() != 0) DrawCheck(canvas, rect.Left + 2 + d, rect.Top + 2 + d);
}

// ---- Brush styles ---------------------------------------------------------

void TkboBrushProperty::DrawListItem(TCanvas& canvas, int index, const TRect& rect) {
  TkboEnumProperty::DrawListItem(canvas, index, rect);
  const KeepTools keep(canvas);
  DrawBrushSample(canvas, TRect(rect.Left + 2, rect.Top + 2, rect.Left + rect.Height() - 2, rect.Bottom - 2),
                  index);
}

void TkboBrushProperty::DrawValue(TCanvas& canvas, const TRect& rect) {
  TkboEnumProperty::DrawValue(canvas, rect);
  const KeepTools keep(canvas);
  DrawBrushSample(canvas, TRect(rect.Left, rect.Top + 1, rect.Left + rect.Height() - 5, rect.Bottom - 4),
                  int(GetOrdValue()));
}

// ---- Frame styles ---------------------------------------------------------

void TkboFrameStyleProperty::DrawListItem(TCanvas& canvas, int index, const TRect& rect) {
  canvas.FillRect(rect);
  canvas.TextOut(rect.Left + 40, rect.Top + 1, Values()[index]);
  const KeepTools keep(canvas);
  DrawFrameBox(canvas, TRect(rect.Left + 2, rect.Top + 2, rect.Left + 2 + kSampleBox, rect.Bottom - 2));
  DrawFrameSample(canvas, rect.Left + 3, (rect.Top + rect.Bottom) / 2, index);
}

void TkboFrameStyleProperty::DrawValue(TCanvas& canvas, const TRect& rect) {
  canvas.TextOut(rect.Left + 38, rect.Top, GetValue());
  const KeepTools keep(canvas);
  DrawFrameBox(canvas, TRect(rect.Left, rect.Top + 1, rect.Left + kSampleBox, rect.Bottom - 4));
  DrawFrameSample(canvas, rect.Left + 1, (rect.Top + rect.Bottom) / 2 - 1, int(GetOrdValue()));
}
