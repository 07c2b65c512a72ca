// Frames: the border of a report object. Four side lines, each with its own
// colour, style and width (by default those of the frame), and a drop shadow.
#pragma once

#include <QByteArray>
#include <memory>

#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClasses.h"

KBO_ENUM(TkboFrameStyle, fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble, fsAltDot, fsSquare)
KBO_ENUM(TkboFrameType, ftLeft, ftRight, ftTop, ftBottom)
using TkboFrameTypes = kbo::TSet<TkboFrameType>;

class TkboFrame;

class TkboFrameLine : public TPersistent {
  KBO_CLASS(TkboFrameLine, TPersistent)
 public:
  explicit TkboFrameLine(TkboFrame* frame) : FFrame(frame) {}

  TkboFrame* Frame() const { return FFrame; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  TkboFrameStyle Style() const { return FStyle; }
  void SetStyle(TkboFrameStyle value) { FStyle = value; }
  double Width() const { return FWidth; }
  void SetWidth(double value) { FWidth = value; }

  void Assign(TPersistent* source) override;
  // The line's attributes under Prefix. A value the frame wrote itself (its
  // flag set) is compared with the frame's, so that loading the frame's
  // value first and then the line's restores the line; the others are
  // compared with Reference's.
  QByteArray Diff(TkboFrameLine* reference, const QByteArray& prefix, bool colorChanged, bool styleChanged,
                  bool widthChanged) const;

  // A value is stored only where the line departs from its frame.
  bool IsColorStored() const;
  bool IsStyleStored() const;
  bool IsWidthStored() const;

 private:
  TkboFrame* FFrame;
  TColor FColor = clBlack;
  TkboFrameStyle FStyle = fsSolid;
  double FWidth = 1;
};

class TkboFrame : public TPersistent {
  KBO_CLASS(TkboFrame, TPersistent)
 public:
  TkboFrame();
  ~TkboFrame() override;

  TkboFrameLine* LeftLine() const { return FLeftLine.get(); }
  TkboFrameLine* TopLine() const { return FTopLine.get(); }
  TkboFrameLine* RightLine() const { return FRightLine.get(); }
  TkboFrameLine* BottomLine() const { return FBottomLine.get(); }
  // Copy the given line into the frame's own.
  void SetLeftLine(TkboFrameLine* value) { FLeftLine->Assign(value); }
  void SetTopLine(TkboFrameLine* value) { FTopLine->Assign(value); }
  void SetRightLine(TkboFrameLine* value) { FRightLine->Assign(value); }
  void SetBottomLine(TkboFrameLine* value) { FBottomLine->Assign(value); }

  // Colour, style and width of the frame; setting one sets all four lines.
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TkboFrameStyle Style() const { return FStyle; }
  void SetStyle(TkboFrameStyle value);
  // The pen of figures outlined in the frame's style: the styles up to
  // dash-dot-dot are the pen styles of the same ordinal, the others solid.
  TPenStyle PenStyle() const { return FStyle <= fsDashDotDot ? TPenStyle(int(FStyle)) : psSolid; }
  double Width() const { return FWidth; }
  void SetWidth(double value);

  bool DropShadow() const { return FDropShadow; }
  void SetDropShadow(bool value) { FDropShadow = value; }
  double ShadowWidth() const { return FShadowWidth; }
  void SetShadowWidth(double value) { FShadowWidth = value; }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor value) { FShadowColor = value; }
  // The sides that are drawn.
  TkboFrameTypes Typ() const { return FTyp; }
  void SetTyp(TkboFrameTypes value) { FTyp = value; }

  void Assign(TPersistent* source) override;
  // ' Frame.Name="value"' for each value that differs from Reference's
  // (a default frame when null), then the side lines as Frame.LeftLine,
  // Frame.TopLine, Frame.RightLine and Frame.BottomLine.
  QByteArray Diff(TkboFrame* reference) const;
  // Draws the shadow and the sides at the pixel rectangle (X, Y) - (X1, Y1);
  // line and shadow widths are multiplied by the zoom factors.
  void Draw(TCanvas* canvas, int x, int y, int x1, int y1, double scaleX, double scaleY) const;

 private:
  bool IsShadowWidthStored() const { return FShadowWidth != 4; }
  bool IsWidthStored() const { return FWidth != 1; }
  void DrawSide(TCanvas* canvas, TkboFrameType side, int x, int y, int x1, int y1, double scaleX) const;

  kbo::Owned<TkboFrameLine> FLeftLine, FTopLine, FRightLine, FBottomLine;
  TColor FColor = clBlack;
  bool FDropShadow = false;
  double FShadowWidth = 4;
  TColor FShadowColor = clBlack;
  TkboFrameStyle FStyle = fsSolid;
  TkboFrameTypes FTyp;
  double FWidth = 1;
};
