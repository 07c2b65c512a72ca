// Helpers of the text layout tests: a memo's calls to the layout with the
// pinned fonts, and a canvas that keeps every text output instead of drawing.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "pages/text/kboDrawText.h"

namespace kbotest {

// DejaVu Sans Mono gives every character the same advance: at 10 points and
// 600 per inch (83 pixels) a character is 49.97 measuring pixels, so a box
// 8 * k screen pixels wide (50 * k measuring pixels) holds k characters.
constexpr int kCell = 8;

struct MemoOptions {
  int Width = 10 * kCell;  // screen pixels
  int Height = 1000;
  bool WordWrap = true;
  bool Tags = true;
  bool WordBreak = false;
  bool Wysiwyg = true;
  int Rotation = 0;
  double ParagraphGap = 0;
  double CharSpacing = 0;
  double LineSpacing = 0;
  bool FirstParaBreak = false;
  bool LastParaBreak = false;
  QString FontName = QStringLiteral("DejaVu Sans Mono");
  int FontSize = 10;
  TFontStyles Style;
  // The output box's origin in device pixels and the output scale.
  int Left = 0, Top = 0;
  double Scale = 1;
  double PrintScale = 1;
};

// Prepares D as a memo does for drawing, with the text's lines split at line
// breaks; the output box is the text box scaled by Scale from (Left, Top).
inline void Prepare(TkboDrawText& d, const QString& text, const MemoOptions& o = {}) {
  TFont font;
  font.SetName(o.FontName);
  font.SetSize(o.FontSize);
  font.SetStyle(o.Style);
  font.SetColor(clBlack);
  d.SetFont(font);
  d.SetOptions(o.WordWrap, o.Tags, false, o.WordBreak, false, o.Wysiwyg, o.Rotation);
  d.SetGaps(o.ParagraphGap, o.CharSpacing, o.LineSpacing);
  const TRect bounds(0, 0, o.Width, o.Height);
  const TRect clip(o.Left, o.Top, o.Left + int(o.Width * o.Scale), o.Top + int(o.Height * o.Scale));
  d.SetDimensions(bounds, clip, o.Scale, o.Scale, o.PrintScale);
  TWideStrings lines;
  lines.SetText(text);
  d.SetText(lines, o.FirstParaBreak);
  d.SetParaBreaks(o.FirstParaBreak, o.LastParaBreak);
}

inline QStringList DisplayLines(const TkboDrawText& d) { return d.Lines().ToQStringList(); }

// A canvas without a device that keeps each text output with the font it
// had.
class TSpyCanvas : public TCanvas {
 public:
  struct Output {
    double X = 0, Y = 0;
    QString Text;
    std::vector<double> Advances;  // one per UTF-16 unit; empty when none given
    double PixelSize = 0;          // of the placed glyphs
    int Height = 0;
    TFontStyles Style;
    int Orientation = 0;
    // The position after each character (UTF-16 unit) from the start.
    std::vector<double> Ends() const {
      std::vector<double> ends;
      double sum = 0;
      for (double a : Advances) ends.push_back(sum += a);
      return ends;
    }
  };
  std::vector<Output> Outputs;

  bool ExtTextOut(double x, double y, uint32_t, const TRect*, QStringView text,
                  const TCharPlacement* placement) override {
    Output out{x, y, text.toString(), {}, 0, Font()->Height(), Font()->Style(), Font()->Orientation()};
    if (placement) {
      out.Advances.assign(placement->Advances.begin(), placement->Advances.end());
      out.PixelSize = placement->PixelSize;
    }
    Outputs.push_back(out);
    return true;
  }
};

}  // namespace kbotest
