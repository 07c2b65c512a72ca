// A canvas that records lines, filled figures and text instead of drawing
// them, for tests of what a view draws rather than of its pixels.
#pragma once

#include <QStringList>
#include <vector>

#include "platform/graphics/kboCanvas.h"

class TDrawLog : public TCanvas {
 public:
  struct Figure {
    std::vector<TPoint> Points;
    TColor Brush;
    TPenStyle Pen;
  };
  struct Text {
    QString Text;
    TRect Rect;
    TPoint At;
    QString FontName;
    int FontHeight;
    TColor FontColor;
  };
  void MoveTo(int x, int y) override { Lines << QStringLiteral("M%1,%2").arg(x).arg(y); }
  void LineTo(int x, int y) override { Lines << QStringLiteral("L%1,%2").arg(x).arg(y); }
  void Polygon(const TPoint* points, int count, bool) override {
    Figures.push_back({std::vector<TPoint>(points, points + count), Brush()->Color(), Pen()->Style()});
  }
  void TextRect(const TRect& r, int x, int y, const QString& text, const TTextStyle&) override {
    Texts.push_back({text, r, TPoint(x, y), Font()->Name(), Font()->Height(), Font()->Color()});
  }
  using TCanvas::Polygon;
  using TCanvas::TextRect;

  QStringList Lines;
  std::vector<Figure> Figures;
  std::vector<Text> Texts;
};
