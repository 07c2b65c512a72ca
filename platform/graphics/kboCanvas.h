// The GDI-like canvas through which all report drawing goes: pen, brush and
// font state, lines and shapes with GDI's pixel rules, text placed by its
// top-left corner with integer character advances (or with the fractional
// ones of a layout made at another resolution), pictures, and a clip region
// that can be saved, narrowed and restored.
//
// TCanvas draws through a QPainter on any paint device (QImage, a widget being
// painted, QPrinter, QPdfWriter). Its drawing operations are virtual: the
// recording canvas of the vector picture (pages/lmf4.h) overrides them to
// append records instead. Drawing code asks the canvas whether it draws for a
// printer (IsPrinterCanvas) or into a vector picture (IsRecordingCanvas),
// never the device type, and never touches QPainter itself.
//
// Pixel rules (those of GDI):
// - a line from (x1, y1) to (x2, y2) drawn with a pen of width 0 or 1 covers
//   its first pixel and not its last; wider pens are centred on the line
//   (even widths reach one pixel further up and left) and have caps;
// - Rectangle, Ellipse and RoundRect take a box whose right and bottom edges
//   lie outside: Rectangle(0, 0, 10, 5) with a one-pixel pen outlines the
//   pixels 0..9 by 0..4; without a pen (psClear) the fill covers 0..8 by 0..3;
// - FillRect covers the pixels Left..Right-1 by Top..Bottom-1;
// - a polygon is filled over the pixels whose centres lie inside it, taking
//   its vertices at pixel corners, so its right and bottom edges stay outside;
//   its outline is drawn through the pixels of its vertices;
// - hatch brushes repeat 8 by 8 pixel patterns aligned to the origin (on
//   devices finer than 96 pixels per inch, patterns and the dashes of
//   one-pixel pens grow by the whole factor Round(dpi / 96)).
// Lines and shapes are drawn aliased; text is antialiased.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <span>
#include <vector>

#include "platform/graphics/kboFont.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboTypes.h"

class QBrush;
class QPainter;
class QPainterPath;
class QPaintDevice;
class QPen;
class TGraphic;

// psClear is 5 and psInsideFrame 6, as the original component library has
// them; psUserStyle takes the pen's own dash pattern (Pen.SetPattern) and
// psAlternate sets every other pixel.
KBO_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle,
         psAlternate)
KBO_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
         pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)
KBO_ENUM(TPenEndCap, pecRound, pecSquare, pecFlat)
KBO_ENUM(TPenJoinStyle, pjsRound, pjsBevel, pjsMiter)
// The hatch styles paint their pattern in the brush colour; bsImage and
// bsPattern (kept for the ordinals of the report files) paint solid.
KBO_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
         bsDiagCross, bsImage, bsPattern)

KBO_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
KBO_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)

// The tool states that a drawing operation needs realised before it draws.
KBO_ENUM(TCanvasStateItem, csHandleValid, csFontValid, csPenValid, csBrushValid)
using TCanvasState = kbo::TSet<TCanvasStateItem>;

// Background modes (the values of the platform's background-mode call).
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Options of ExtTextOut.
constexpr uint32_t ETO_OPAQUE = 0x0002;
constexpr uint32_t ETO_CLIPPED = 0x0004;
constexpr uint32_t ETO_RTLREADING = 0x0080;

// Flags of DrawText.
constexpr uint32_t DT_TOP = 0x0000;
constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_VCENTER = 0x0004;
constexpr uint32_t DT_BOTTOM = 0x0008;
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_EXPANDTABS = 0x0040;
constexpr uint32_t DT_NOCLIP = 0x0100;
constexpr uint32_t DT_CALCRECT = 0x0400;
constexpr uint32_t DT_NOPREFIX = 0x0800;

// Edges and flags of DrawEdge (the Windows values).
constexpr uint32_t BDR_RAISEDOUTER = 0x0001;
constexpr uint32_t BDR_SUNKENOUTER = 0x0002;
constexpr uint32_t BDR_RAISEDINNER = 0x0004;
constexpr uint32_t BDR_SUNKENINNER = 0x0008;
constexpr uint32_t EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr uint32_t EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr uint32_t EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr uint32_t BF_LEFT = 0x0001;
constexpr uint32_t BF_TOP = 0x0002;
constexpr uint32_t BF_RIGHT = 0x0004;
constexpr uint32_t BF_BOTTOM = 0x0008;
constexpr uint32_t BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr uint32_t BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr uint32_t BF_MIDDLE = 0x0800;
constexpr uint32_t BF_SOFT = 0x1000;
constexpr uint32_t BF_ADJUST = 0x2000;
constexpr uint32_t BF_FLAT = 0x4000;
constexpr uint32_t BF_MONO = 0x8000;

// Raster operations of the picture copies (CopyMode).
constexpr uint32_t cmBlackness = 0x00000042;
constexpr uint32_t cmDstInvert = 0x00550009;
constexpr uint32_t cmSrcAnd = 0x008800C6;
constexpr uint32_t cmSrcCopy = 0x00CC0020;
constexpr uint32_t cmSrcInvert = 0x00660046;
constexpr uint32_t cmSrcPaint = 0x00EE0086;
constexpr uint32_t cmWhiteness = 0x00FF0062;

// Stretch modes of the picture copies.
constexpr int COLORONCOLOR = 3;  // nearest pixel
constexpr int HALFTONE = 4;      // smoothed

// A colour with 16-bit channels, as the pixel access of the original
// component library gives it (0xFFFF is full intensity and opaque).
struct TFPColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  uint16_t alpha = 0;
  constexpr bool operator==(const TFPColor&) const = default;
};
TFPColor TColorToFPColor(TColor color);
TColor FPColorToTColor(const TFPColor& color);

// How TextRect places and clips its text.
struct TTextStyle {
  TAlignment Alignment = taLeftJustify;  // taLeftJustify uses X; the others align in the rectangle
  TTextLayout Layout = tlTop;            // tlTop uses Y; the others align in the rectangle
  bool SingleLine = true;                // false: line breaks in the text start new lines
  bool Clipping = true;                  // the text is clipped to the rectangle
  bool ExpandTabs = false;
  bool ShowPrefix = false;
  bool Wordbreak = false;  // lines are wrapped at blanks to the rectangle's width
  bool Opaque = false;     // the rectangle is filled with the brush first
  bool SystemFont = false;
  bool RightToLeft = false;
  bool EndEllipsis = false;
};

// Metrics of the canvas font in device pixels.
// Characters placed by the caller of ExtTextOut, as a layout made at another
// resolution has them: the advance of each UTF-16 unit of the text in device
// pixels, fractions kept (a character's whole advance on its last unit), and
// the character height in pixels, fractions kept, at which the glyphs are
// drawn (0 for the font's own). Placed glyphs are drawn unhinted at their
// fractional positions, so that the text keeps the layout's proportions at
// every size.
struct TCharPlacement {
  std::span<const double> Advances;
  double PixelSize = 0;
};

struct TTextMetric {
  int tmHeight = 0;  // ascent + descent: the height of a text line
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;  // tmHeight less the character height
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
};

// A saved clip state: no clipping at all, or a region in canvas coordinates.
struct TClipRegion {
  bool Active = false;
  QRegion Region;
};

class TPen : public TPersistent {
  KBO_CLASS(TPen, TPersistent)
 public:
  TPen() = default;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  // Width in device pixels; 0 and 1 give the one-pixel cosmetic line.
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);
  // Caps and joins of geometric pens (wider than 1, or not cosmetic).
  TPenEndCap EndCap() const { return FEndCap; }
  void SetEndCap(TPenEndCap value);
  TPenJoinStyle JoinStyle() const { return FJoinStyle; }
  void SetJoinStyle(TPenJoinStyle value);
  // A cosmetic pen of width 0 or 1 is the one-pixel line without caps that
  // leaves out its last pixel; a pen that is not cosmetic is always geometric.
  bool Cosmetic() const { return FCosmetic; }
  void SetCosmetic(bool value);
  // The dash pattern of psUserStyle: lengths in pixels, on and off in turn.
  const std::vector<uint32_t>& Pattern() const { return FPattern; }
  void SetPattern(const std::vector<uint32_t>& pattern);

  void Assign(TPersistent* source) override;
  std::function<void(TObject*)> OnChange;

 private:
  void Changed();
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  TPenEndCap FEndCap = pecRound;
  TPenJoinStyle FJoinStyle = pjsRound;
  bool FCosmetic = true;
  std::vector<uint32_t> FPattern;
};

class TBrush : public TPersistent {
  KBO_CLASS(TBrush, TPersistent)
 public:
  TBrush() = default;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);

  void Assign(TPersistent* source) override;
  std::function<void(TObject*)> OnChange;

 private:
  void Changed();
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

class TCanvas : public TPersistent {
  KBO_CLASS(TCanvas, TPersistent)
 public:
  TCanvas();
  // A canvas that begins its own painter on Device when it first draws.
  explicit TCanvas(QPaintDevice* device);
  ~TCanvas() override;

  // --- The device ("handle") ---
  // Draws on Device with a painter of its own, begun on the first drawing
  // and ended by ReleaseHandle, SetDevice or the destructor.
  void SetDevice(QPaintDevice* device);
  // Draws through a painter that someone else has begun (a widget's paint
  // event, the printer layer) until SetPainter(nullptr). The canvas sets the
  // painter's pen, brush, font, hints and clip as it draws; the clip the
  // painter had when attached stays as the outer limit.
  void SetPainter(QPainter* painter);
  QPaintDevice* Device() const { return FDevice; }
  // The painter drawing goes through; begins the own painter when needed;
  // null when the canvas has no device.
  QPainter* Handle();
  bool HandleAllocated() const { return FPainter != nullptr; }
  // Ends the own painter (a QImage can then be used elsewhere); the next
  // drawing begins it again. The canvas state, clip included, stays.
  void ReleaseHandle();
  // Forgets which tools are realised, so the next drawing sets them again.
  virtual void Refresh();

  // Resolution of the device in pixels per inch (96 without a device, or as
  // overridden by SetPixelsPerInch with values > 0).
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;
  void SetPixelsPerInch(int x, int y);
  // Size of the device in pixels; 0 without a device.
  int DeviceWidth() const;
  int DeviceHeight() const;

  // The canvas draws pages for a printer (set by the printer layer's canvas
  // and by the PDF output of print jobs).
  bool IsPrinterCanvas() const { return FPrinterCanvas; }
  void SetPrinterCanvas(bool value) { FPrinterCanvas = value; }
  // The canvas records into a vector picture instead of drawing.
  bool IsRecordingCanvas() const { return FRecordingCanvas; }

  // --- Tools ---
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* value) { FPen->Assign(value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* value) { FBrush->Assign(value); }
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(const TPoint& p) { MoveTo(p.X, p.Y); }
  const TTextStyle& TextStyle() const { return FTextStyle; }
  void SetTextStyle(const TTextStyle& style) { FTextStyle = style; }
  uint32_t CopyMode() const { return FCopyMode; }
  void SetCopyMode(uint32_t mode) { FCopyMode = mode; }

  // Background mode (TRANSPARENT or OPAQUE) and colour: with OPAQUE, text
  // cells and the gaps of broken lines are painted in the background colour.
  // Realising a changed brush sets them as the original library does: a
  // solid brush makes the mode OPAQUE and the background its colour, any
  // other style makes the mode TRANSPARENT. Both setters answer the old value.
  int GetBkMode() const { return FBkMode; }
  int SetBkMode(int mode);
  TColor GetBkColor() const { return FBkColor; }
  TColor SetBkColor(TColor color);
  // COLORONCOLOR (default) or HALFTONE for stretched pictures; answers the old mode.
  int GetStretchBltMode() const { return FStretchMode; }
  int SetStretchBltMode(int mode);

  // The canvas's own lock (recursive), for code that shares a canvas.
  void Lock() { FLock.lock(); }
  void Unlock() { FLock.unlock(); }
  bool TryLock() { return FLock.try_lock(); }

  // --- Lines and shapes ---
  virtual void MoveTo(int x, int y);
  // A line from the pen position to (x, y), without its last pixel for a
  // one-pixel pen; the pen position becomes (x, y).
  virtual void LineTo(int x, int y);
  // MoveTo(x1, y1) and LineTo(x2, y2).
  virtual void Line(int x1, int y1, int x2, int y2);
  void Line(const TPoint& p1, const TPoint& p2) { Line(p1.X, p1.Y, p2.X, p2.Y); }
  // Outline with the pen, interior with the brush; right and bottom outside.
  virtual void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // The pixels of R with the brush; nothing for an empty R.
  virtual void FillRect(const TRect& r);
  void FillRect(int x1, int y1, int x2, int y2) { FillRect(TRect(x1, y1, x2, y2)); }
  // A one-pixel frame of R in the brush colour.
  virtual void FrameRect(const TRect& r);
  virtual void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // A rectangle whose corners are quarters of an ellipse RX wide and RY high.
  virtual void RoundRect(int x1, int y1, int x2, int y2, int rx, int ry);
  // A closed figure through the points, filled by the winding rule or
  // (default) the alternate rule.
  virtual void Polygon(const TPoint* points, int count, bool winding = false);
  void Polygon(const std::vector<TPoint>& points, bool winding = false) {
    Polygon(points.data(), int(points.size()), winding);
  }
  void Polygon(std::initializer_list<TPoint> points, bool winding = false) {
    Polygon(points.begin(), int(points.size()), winding);
  }
  // Lines through the points, the last point left out as by LineTo.
  virtual void Polyline(const TPoint* points, int count);
  void Polyline(const std::vector<TPoint>& points) { Polyline(points.data(), int(points.size())); }
  void Polyline(std::initializer_list<TPoint> points) { Polyline(points.begin(), int(points.size())); }
  // Draws the 3-D edges of R (Windows DrawEdge); with BF_ADJUST R shrinks to
  // the inside of the edges.
  virtual bool DrawEdge(TRect& r, uint32_t edge, uint32_t flags);

  // --- Pixels ---
  // The colour of a pixel; clNone when it can't be read (no picture device,
  // outside the device).
  virtual TColor GetPixel(int x, int y);
  virtual void SetPixel(int x, int y, TColor color);
  virtual TFPColor GetColors(int x, int y);
  virtual void SetColors(int x, int y, const TFPColor& color);

  // --- Text ---
  // Text placed by the top-left corner of its first character cell, in the
  // font's colour, turned by the font's Orientation; with the background mode
  // OPAQUE the text cells are painted in the background colour. The pen
  // position moves to the end of the text.
  virtual void TextOut(int x, int y, const QString& text);
  // Text at (x, y) placed and clipped in R as the text style says.
  void TextRect(const TRect& r, int x, int y, const QString& text) { TextRect(r, x, y, text, FTextStyle); }
  virtual void TextRect(const TRect& r, int x, int y, const QString& text, const TTextStyle& style);
  // The platform's text output: Options ETO_OPAQUE fills Rect with the
  // background colour, ETO_CLIPPED clips the text to Rect; Placement, when
  // given, places the characters (otherwise they take the font's integer
  // advances). Uses the background mode as it stands (the brush is not
  // realised).
  virtual bool ExtTextOut(double x, double y, uint32_t options, const TRect* rect, QStringView text,
                          const TCharPlacement* placement = nullptr);
  // Text in R with the DT_ flags; answers the height of the text. With
  // DT_CALCRECT nothing is drawn and R's right and bottom take the text's size.
  int DrawText(const QString& text, TRect& r, uint32_t flags);
  // Width (sum of the integer advances) and line height of the text in the
  // canvas font; (0, 0) for an empty text.
  virtual TSize TextExtent(const QString& text);
  int TextWidth(const QString& text) { return TextExtent(text).cx; }
  int TextHeight(const QString& text) { return TextExtent(text).cy; }
  // Extent of the text with the width of the text up to the end of each
  // UTF-16 unit in Partial (one entry a unit).
  virtual TSize GetTextExtentExPoint(const QString& text, std::vector<int>* partial);
  // The advance of each UTF-16 unit: a character's whole advance on its last unit.
  std::vector<int> CharAdvances(QStringView text);
  TTextMetric GetTextMetrics();

  // --- Pictures ---
  virtual void StretchDraw(const TRect& r, TGraphic* graphic);
  void Draw(int x, int y, TGraphic* graphic);
  // Copies the Source pixels of Canvas (a canvas on a QImage) into Dest.
  virtual void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
  // The pixels of Source on this canvas's device; a null image when they
  // can't be read.
  QImage CopyToImage(const TRect& source);
  // Draws Image (or its Source part) stretched into Dest with the copy mode
  // and stretch mode; used by the pictures of the platform layer.
  void StretchDrawImage(const TRect& dest, const QImage& image, const TRect* source = nullptr);

  // --- Clipping ---
  // Whether drawing is clipped to a region.
  bool Clipping() const { return FClip.Active; }
  // On: the clip becomes the last clip rectangle set (or the device). Off:
  // the region is removed.
  void SetClipping(bool value);
  // The box around the visible part: the clip region's, or the device's
  // (MaxRect() without a device) when not clipping.
  virtual TRect ClipRect() const;
  // The clip becomes R and clipping is on; MaxRect() switches clipping off.
  virtual void SetClipRect(const TRect& r);
  // Narrows the clip to its part inside R (clipping is on afterwards).
  void IntersectClipRect(const TRect& r);
  // Removes R from the visible part.
  void ExcludeClipRect(const TRect& r);
  // Save and restore of the whole clip state.
  TClipRegion GetClipRgn() const { return FClip; }
  void SelectClipRgn(const TClipRegion& region);
  void SelectClipRgn(std::nullptr_t) { SelectClipRgn(TClipRegion()); }
  // True when some pixel of R is inside the clip and the device.
  bool RectVisible(const TRect& r) const;

  std::function<void(TObject*)> OnChange;
  std::function<void(TObject*)> OnChanging;

 protected:
  // Run before and after every drawing operation; the base calls OnChanging
  // and OnChange. A printer canvas hooks its font update in here.
  virtual void Changing();
  virtual void Changed();
  // Realises the tools a drawing operation needs (the base: the painter, the
  // font, the pen, and the brush with its background mode); the recording
  // canvas appends the tool records instead.
  virtual void RequiredState(TCanvasState state);
  void SetRecordingCanvas(bool value) { FRecordingCanvas = value; }
  // The pen position without drawing or recording.
  void SetPenPosValue(const TPoint& p) { FPenPos = p; }

 private:
  struct FontCache;
  void Init();
  void FontChanged();
  void PenChanged();
  void BrushChanged();
  void ClipChanged();
  void RealizeFont();
  void RealizeBrush();
  // The painter with hints and clip applied; null without a device.
  QPainter* PreparePainter();
  void ApplyClip(QPainter* p);
  QRegion DeviceRegion() const;
  QRegion VisibleRegion() const;
  enum class Figure { Lines, Polygon, Ellipse, RoundRect };
  void RoundFigure(const TRect& r, int ew, int eh, bool isEllipse);
  // Outlines a figure with the pen: lines or a closed polygon through
  // Points, or an ellipse or rounded rectangle (corner radii RX, RY) whose
  // outermost pixels lie on Box.
  void StrokeFigure(QPainter* p, Figure figure, const QPoint* points, int count, const QRectF& box = QRectF(),
                    qreal rx = 0, qreal ry = 0);
  bool PenVisible() const;
  // Hatch cells and the dashes of one-pixel pens are 8 and 18 pixels at 96
  // pixels per inch; on finer devices they grow by this whole factor.
  int PatternScale() const;
  int PenDrawWidth() const;
  bool PenIsCosmetic() const;
  QPen MakePen(bool gapPen) const;
  QBrush MakeBrush() const;
  void SetPenComposition(QPainter* p) const;
  // Text with its top-left at (X, Y); Advances: one a UTF-16 unit of Text.
  // Placed: the glyphs come unhinted at PixelSize (0: the font's), placed at
  // the fractional positions; otherwise from the font as it is realised.
  void DrawTextAt(QPainter* p, QPointF origin, QStringView text, std::span<const double> advances,
                  bool opaqueCells, bool placed, double pixelSize = 0);
  int Ascent();
  const QFont& QtFont();
  int ClusterAdvance(QStringView cluster);

  kbo::Owned<TFont> FFont;
  kbo::Owned<TPen> FPen;
  kbo::Owned<TBrush> FBrush;
  TPoint FPenPos;
  TTextStyle FTextStyle;
  uint32_t FCopyMode = cmSrcCopy;
  int FBkMode = OPAQUE;
  TColor FBkColor = clWhite;
  int FStretchMode = COLORONCOLOR;
  bool FPrinterCanvas = false;
  bool FRecordingCanvas = false;

  QPaintDevice* FDevice = nullptr;
  QPainter* FPainter = nullptr;
  bool FOwnPainter = false;
  TClipRegion FBaseClip;  // the clip an attached painter had
  bool FClipApplied = false;
  bool FHintsApplied = false;
  int FPPIX = 0, FPPIY = 0;

  TClipRegion FClip;
  TRect FClipRectValue = MaxRect();

  bool FFontValid = false;
  bool FBrushValid = false;
  std::unique_ptr<FontCache> FFontCache;

  std::recursive_mutex FLock;
};

// The 3-D frame of the original component library: lines of TopColor along
// the top and left and of BottomColor along the bottom and right, Width
// pixels deep, drawn with the canvas pen; Rect shrinks by Width.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

// The clipped text output of the text layout, for a run of a line:
// - On a recording canvas (IsRecordingCanvas, the vector picture's): the
//   text-in-a-rectangle output with Rectangle, X and Y (rounded), the text
//   and the canvas's text style (recorded as one text item bounded by
//   Rectangle); Options and Placement are not used. Result true.
// - Otherwise the canvas's ExtTextOut with all arguments. Its result.
bool CanvasExtTextOut(TCanvas* canvas, double x, double y, uint32_t options, const TRect* rect,
                      QStringView text, const TCharPlacement* placement);
// The same with Text as UTF-8 bytes and Count a number of bytes (a count
// that ends inside a character takes that character whole), and Advances,
// when given, one integer advance per UTF-16 unit of the text.
bool CanvasExtTextOut(TCanvas* canvas, int x, int y, uint32_t options, const TRect* rect, const char* text,
                      int count, const int* advances);
