// The text layout as the report model sees it: what memo views call to lay
// out, measure, cut and draw their text. The pages layer implements it and,
// at start-up, installs the factory from which each report makes its own
// layout and the shared layout of memos outside a report.
//
// One use of a layout runs between Lock and Unlock (one lock for every
// instance): set the font, options, gaps and dimensions, then the text, then
// measure, cut or draw it. Drawing and CalcWidth use the laid-out text up,
// so each of them follows its own SetText.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "model/kernel/kboTextAlign.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboStringList.h"

class TkboCustomDrawText {
 public:
  TkboCustomDrawText() = default;
  TkboCustomDrawText(const TkboCustomDrawText&) = delete;
  TkboCustomDrawText& operator=(const TkboCustomDrawText&) = delete;
  virtual ~TkboCustomDrawText();

  // Enter and leave the one lock of all layouts (recursive).
  virtual void Lock() = 0;
  virtual void Unlock() = 0;

  // The font's character set is ignored (text is Unicode throughout).
  bool UseDefaultCharset = false;
  // Set while a memo lays its text out to draw it: what the canvas shows, in
  // device pixels, and how the text is aligned vertically. A long text is
  // then kept and drawn only as far as it can show, at any angle and
  // alignment, so a text of megabytes in a small box costs what the box
  // shows. Unset: every line.
  struct TShown {
    const TCanvas* Canvas = nullptr;
    TRect Rect;
    TkboVAlign VAlign = vaTop;
  };
  std::optional<TShown> Shown;
  // What the next SetText is for. Measuring the height or the width keeps no
  // line: the lines are counted (and measured, for the width) as they are
  // made. Cutting stops below the text area.
  enum class TPurpose { Draw, Height, Width, Cut };
  TPurpose Purpose = TPurpose::Draw;
  virtual void SetFont(const TFont& font) = 0;
  virtual void SetOptions(bool wordWrap, bool htmlTags, bool rtlReading, bool wordBreak, bool clipped,
                          bool wysiwyg, int rotation) = 0;
  // Screen pixels.
  virtual void SetGaps(double paragraphGap, double charSpacing, double lineSpacing) = 0;
  // TextRect: the text area at scale 1 in screen pixels; ClipRect: the same
  // area in device pixels at the output scale. PrintScale is 1 on the screen.
  virtual void SetDimensions(const TRect& textRect, const TRect& clipRect, double scaleX, double scaleY,
                             double printScale) = 0;
  virtual void SetText(const TStrings& text, bool firstParaBreak) = 0;
  virtual void SetParaBreaks(bool firstParaBreak, bool lastParaBreak) = 0;

  virtual void DrawText(TCanvas* canvas, TkboHAlign hAlign, TkboVAlign vAlign) = 0;

  // Screen pixels.
  virtual double LineHeight() const = 0;
  virtual double CalcHeight() const = 0;
  virtual double CalcWidth() = 0;
  // 0 when no line fits the text area, 0.0001 when the lines fill it exactly.
  virtual double UnusedSpace() const = 0;

  // Cuts the text at the bottom of the text area: Rest is what does not
  // fit, ParaBreak tells that the cut falls inside a paragraph.
  virtual void GetOutBoundsText(bool& paraBreak, QString& rest) = 0;
  virtual QString GetInBoundsText() const = 0;
  // Where the last GetOutBoundsText cut: the index of the line given to
  // SetText in which the rest begins, the UTF-16 index in that line where its
  // text begins (a space at a break within a paragraph left out), and the
  // tags that give the rest the formatting in force there. Line is -1 when
  // nothing was cut.
  struct TCutPlace {
    int Line = -1;
    qsizetype Offset = 0;
    QString Tags;
  };
  virtual TCutPlace CutPlace() const = 0;
  // The display lines joined by line ends.
  virtual QString GetText() const = 0;
  virtual QString DeleteTags(const QString& text) = 0;
};

// Makes a layout; installed by the pages layer's start-up, null until then.
using TkboDrawTextClass = std::unique_ptr<TkboCustomDrawText> (*)();
extern TkboDrawTextClass kboDrawTextClass;

// The shared layout of memos that belong to no report; installed (and owned)
// by the pages layer, null until it starts.
TkboCustomDrawText* kboSharedDrawText();
void kboSetSharedDrawText(TkboCustomDrawText* value);
