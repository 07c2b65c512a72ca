// Unit kboGraphicUtils, the text layout of memo views: TkboDrawText breaks a
// memo's lines into display lines that fit its width, measures them, aligns
// them horizontally and vertically, turns them by any angle, draws runs of
// differently formatted characters from the text tags, and cuts the text at
// the bottom of its box so that a memo can go on on the next page.
//
// Layout is WYSIWYG: breaks and line heights are worked out once at 600
// pixels per inch whatever the device. Drawing puts every character where
// the layout has it, scaled to the device with the fractions kept, in glyphs
// of the size scaled, and spreads the difference between the layout's height
// and the device font's over the line steps, so text breaks and looks alike
// on the screen at every zoom, in a vector picture and on the printer.
//
// Characters are Unicode code points: one tag record, one width entry and one
// step of a record's Position per code point. Breaks never fall inside a
// grapheme cluster.
//
// Geometry arrives in screen pixels at 96 per inch (Bounds, gaps, spacing) and
// in device pixels (ClipRect); the layout works in measuring pixels at 600 per
// inch (6.25 measuring pixels a screen pixel).
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/bases/kboCustomDrawText.h"
#include "model/kernel/kboTextAlign.h"
#include "pages/text/kboTextMeasure.h"
#include "pages/text/kboTextTags.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboStringList.h"

// The flag word of a display line (kept as the line's object in Lines).
constexpr int kboParaStart = 1;  // first display line of a paragraph
constexpr int kboParaEnd = 2;    // last display line of a paragraph
// The line ends with a hyphen that the layout added at a hyphenation point.
constexpr int kboHyphenated = 4;

// The one lock of every layout instance (recursive: drawing can re-enter
// through event processing on the same thread).
std::recursive_mutex& DrawTextLock();

class TkboDrawText : public TkboCustomDrawText {
 public:
  static constexpr int MeasurePPI = 600;
  static constexpr int ScreenPPI = kboScreenPixelsPerInch;
  // Measuring pixels per screen pixel.
  static constexpr double MeasureScale = double(MeasurePPI) / ScreenPPI;

  TkboDrawText();

  // Enter and leave DrawTextLock, whichever instance they are called on.
  void Lock() override { DrawTextLock().lock(); }
  void Unlock() override { DrawTextLock().unlock(); }

  // The memo's font: the measuring font takes its face, style, character
  // set and colour at the size in pixels at 600 per inch.
  void SetFont(const TFont& font) override;
  void SetOptions(bool wordWrap, bool htmlTags, bool rtlReading, bool wordBreak, bool clipped, bool wysiwyg,
                  int rotation) override;
  // Screen pixels.
  void SetGaps(double paragraphGap, double charSpacing, double lineSpacing) override;
  // TextRect: the text area at scale 1 in screen pixels; ClipRect: the same
  // area in device pixels at the output scale. PrintScale is 1 on the screen.
  void SetDimensions(const TRect& textRect, const TRect& clipRect, double scaleX, double scaleY,
                     double printScale) override;
  // Builds the display lines from the memo's lines. FirstParaBreak: the
  // first paragraph goes on from the previous page (no paragraph gap). An
  // invalid colour tag is no tag, so this never fails on the text.
  void SetText(const TStrings& text, bool firstParaBreak) override;
  // FirstParaBreak: the first display line starts no paragraph; LastParaBreak:
  // the last one ends none (so it is justified fully).
  void SetParaBreaks(bool firstParaBreak, bool lastParaBreak) override;

  // Draws the display lines on Canvas. A layout is drawn (or measured by
  // CalcWidth) once per SetText: both mark the run starts they apply in the
  // tag records, so the caller lays the text out again before each drawing.
  void DrawText(TCanvas* canvas, TkboHAlign hAlign, TkboVAlign vAlign) override;

  // Screen pixels.
  double LineHeight() const override;
  double CalcHeight() const override;
  // The widest display line; consumes the run starts as DrawText does.
  double CalcWidth() override;
  // The height left below the last whole line that fits Bounds: 0 when no
  // line fits, 0.0001 when the lines fill it exactly.
  double UnusedSpace() const override;

  // Cuts the text at the bottom of Bounds: the lines that don't fit are
  // dropped and Rest is their source text, starting with the tags of the
  // formatting in force at the cut. ParaBreak: the cut falls inside a
  // paragraph.
  void GetOutBoundsText(bool& paraBreak, QString& rest) override;
  // The source text that fits (all of it when nothing was cut).
  QString GetInBoundsText() const override;
  TCutPlace CutPlace() const override { return FCutPlace; }
  // The display lines joined by line ends.
  QString GetText() const override { return FLines.Text(); }
  // Text with its tags removed.
  QString DeleteTags(const QString& text) override;
  // True for a canvas that draws for a printer.
  static bool IsPrinter(const TCanvas* canvas) { return canvas && canvas->IsPrinterCanvas(); }

  // --- State, for the memo views and tests ---
  // The display lines kept: all of them, or those of a long text that can
  // show (from FirstKept on); LineCount counts every one.
  const TWideStrings& Lines() const { return FLines; }
  int FirstKept() const { return FKeepFrom; }
  int LineCount() const { return FLineCount; }
  int LineFlags(int index) const;
  const TkboHTMLTagsList& Tags() const { return FTags; }
  int FontSize() const { return FFontSize; }
  const TFont& MeasureFont() const { return FMeasureFont; }
  int Rotation() const { return FRotation; }

 private:
  // --- Layout (kboDrawText.cpp, kboDrawTextWrap.cpp) ---
  // One pass over the text's lines, keeping the display lines from KeepFrom
  // up to KeepTo and stopping once StopAt are made (never at 0).
  void LayOut(const TStrings& text, bool firstParaBreak, int keepFrom, int keepTo, int stopAt);
  // Wraps one memo line: whole, or a long one piece by piece.
  void LayOutParagraph(const QString& line, int maxWidth, int firstWidth, int spacing);
  // The first character of a piece's last display line, held back to be
  // wrapped again with the piece that follows: its index in the piece's
  // plain text, the source position of its line and the tag state there.
  struct THeldBack {
    int Plain = 0;
    int32_t LineStart = 0;
    TkboHTMLTagState State;
  };
  // Source: a memo line with its tags, as code points, or a piece of one
  // (End: the piece ends the line; otherwise the last display line it makes
  // is held back). FirstStart: the source position of the first display
  // line, when a piece goes on with a held-back line.
  std::optional<THeldBack> WrapLine(std::u32string_view source, int maxWidth, int firstWidth, int spacing,
                                    bool end = true, std::optional<int32_t> firstStart = std::nullopt);
  // Whether the pass has made the lines it was asked for.
  bool Stopped() const { return FStopAt > 0 && FLineCount >= FStopAt; }
  // Flags the lines a paragraph (or a piece of one) made from display line
  // First on, and drops those outside the lines kept.
  void SettleLines(int first, bool paraStart, bool paraEnd);
  // How far down upright text shows while drawing (what the canvas shows,
  // or the text area's bottom when clipped); none when every line is wanted.
  std::optional<int> ShownBottom() const;
  // The display lines of a text of Count lines that can show on the canvas,
  // from First up to Last (exclusive), with lines to spare.
  std::pair<int, int> ShownRange(int count) const;
  // Appends a display line (Text, the same as Codes) with its flags and the
  // source position of its first character.
  void AddLine(QString text, std::u32string_view codes, int flags, int32_t startPosition);
  // The width of the kept display line Index in measuring pixels; consumes
  // its run starts as DrawText does.
  double MeasureLine(int index);
  void SetLineFlags(int index, int flags);
  // Fills Widths with the width of each character of a line (Text, the same
  // as Codes; the tag line LineIndex) in Font at its pixel height, in that
  // font's pixels plus Spacing, narrowed for reduced characters; Cumulative
  // makes each entry the sum up to its character. Font takes the style of
  // each run start as it goes. Answers the total.
  int FillWidths(std::vector<int>& widths, QStringView text, std::u32string_view codes, int spacing,
                 bool cumulative, int lineIndex, TFont& font, double origin = 0);
  // Measures characters [From, To) of a line into FAdvances in Font at
  // Pixels; Unit is the UTF-16 index of character From and moves past To.
  void MeasureRun(QStringView text, std::u32string_view codes, int from, int to, qsizetype& unit,
                  const TFont& font, int pixels);
  // The pixel height of the measuring font.
  int MeasureHeight() const { return std::abs(FMeasureFont.Height()); }
  double LineStep() const;

  // --- Drawing (kboDrawTextOut.cpp) ---
  // Device pixels, whole numbers held in doubles: the sums of a layout may
  // leave the int range.
  struct Start {
    double X = 0, Y = 0, W = 0;
  };
  Start LayoutStart(double textHeight, TkboVAlign vAlign) const;
  // The line steps of N lines on a device: the text's height T, the device
  // font's height, its step, and the difference to T spread over the steps.
  struct Steps {
    double T = 0, Font = 0, Step = 0, Share = 0, Sign = 0;
    int Units = 0;
    // The step after line I.
    double At(int i, int n) const;
  };
  Steps DeviceSteps(const TCanvas* canvas, int n) const;
  void DrawTextLine(TCanvas* canvas, int lineIndex, double x, double y, double w, TkboHAlign align);
  // The output font height of a size in points.
  int OutputHeight(const TCanvas* canvas, int size, int ppi) const;
  // The character height in device pixels, fractions kept, at which the
  // glyphs of a size in points are drawn.
  double GlyphSize(const TCanvas* canvas, int size, int ppi) const;
  // Gives Font the output height of a size in points and keeps its glyph size.
  void SetOutputSize(TFont& font, const TCanvas* canvas, int size, int ppi);
  // Writes a run of characters (Text, the same as Codes) from (X, Y) with
  // Widths, one a character, in device pixels.
  void OutputRun(TCanvas* canvas, QStringView text, std::u32string_view codes, const double* widths, double x,
                 double y);

  // Measuring
  TFont FMeasureFont;
  TkboTextMeasure FMeasure;
  int FFontSize = 0;
  std::vector<int> FWidthArray;
  std::vector<double> FAdvances;
  // The advance of each character of the line being drawn, in device pixels.
  std::vector<double> FPlacedWidths;
  // The advances of a run for the canvas, one a UTF-16 unit.
  std::vector<double> FUnitAdvances;
  // The device font of a drawing at the text's full size, for measuring.
  TFont FOutputFont;
  int FOutputHeight = 0;
  // The character height in device pixels of the run being drawn.
  double FGlyphSize = 0;

  TkboHTMLTagsList FTags;

  // Options
  double FCharSpacing = 0;
  double FLineSpacing = 0;
  double FParagraphGap = 0;
  uint32_t FTextOptions = 0;
  int FRotation = 0;
  bool FRTLReading = false;
  bool FWordBreak = false;
  bool FWordWrap = false;
  bool FWysiwyg = true;

  // Geometry
  TRect FBounds;
  TRect FClipRect;
  double FScaleX = 1;
  double FScaleY = 1;
  double FPrintScale = 1;

  // Text
  TWideStrings FLines;
  // The code points of each display line, beside its text in FLines: tag
  // records and widths count code points, measuring and the canvas take the
  // UTF-16 text.
  std::vector<std::u32string> FLineCodes;
  // Where each display line begins in the source text: its first character,
  // or the space of the break before it.
  std::vector<int32_t> FLineStarts;
  std::u32string FSourceText;
  // Where each memo line laid out begins in the source text (0-based).
  std::vector<size_t> FParagraphStarts;
  // The source text is kept only where it can be cut or asked for.
  bool FKeepSource = true;
  TCutPlace FCutPlace;

  // The display lines of a pass: those from FKeepFrom up to FKeepTo are
  // kept, the others only counted; the pass stops once FStopAt are made.
  int FKeepFrom = 0;
  int FKeepTo = 0;
  int FStopAt = 0;
  int FLineCount = 0;
  // Measuring the width: the widest line made and not kept.
  bool FMeasureDropped = false;
  double FWidestDropped = 0;
  // The unrounded width of a long paragraph before the piece being wrapped,
  // so that its pieces break where the whole paragraph would.
  double FWidthOrigin = 0;
};

// The shared instance for memos outside a report; created by the pages
// layer's start-up.
TkboDrawText* kboDrawText();

namespace kbo {
void InitDrawText();
void DoneDrawText();
}  // namespace kbo
