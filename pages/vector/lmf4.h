// Unit lmf4: the recordable vector picture. TlmfImage holds a list
// of drawing records (components with published properties, so that the
// picture streams as a component stream) and replays them scaled into any
// rectangle of any canvas; TlmfCanvas is a canvas whose drawing calls append
// records, each preceded by the pen, brush or font records of the state it
// used.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboClasses.h"

class TlmfImage;
class TlmfObject;

// The record list of a picture: its nominal size and, as owned components in
// drawing order, the records.
class TlmfList : public TComponent {
  KBO_CLASS(TlmfList, TComponent)
 public:
  explicit TlmfList(TComponent* owner = nullptr) : TComponent(owner) {}

  int Width() const { return FWidth; }
  void SetWidth(int value) { FWidth = value; }
  int Height() const { return FHeight; }
  void SetHeight(int value) { FHeight = value; }

  int Count() const { return ComponentCount(); }
  TlmfObject* Items(int index) const;
  // Appends a record made without owner; the list owns it from then on.
  void Add(TlmfObject* record);
  // Frees every record.
  void Clear() { DestroyComponents(); }

 protected:
  // The records don't hear of each other's insertion (which would make
  // recording quadratic).
  void Notification(TComponent* component, TOperation operation) override;

 private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
};

// Base of the records: Draw replays the record on Canvas with the picture's
// TX, TY and scales.
class TlmfObject : public TComponent {
  KBO_CLASS(TlmfObject, TComponent)
 public:
  explicit TlmfObject(TComponent* owner = nullptr) : TComponent(owner) {}
  virtual void Draw(TlmfImage* image, TCanvas* canvas) {}
};

class TlmfAnchor : public TlmfObject {
  KBO_CLASS(TlmfAnchor, TlmfObject)
 public:
  explicit TlmfAnchor(TComponent* owner = nullptr) : TlmfObject(owner) {}
  TlmfAnchor(int x, int y) : TlmfObject(nullptr), px(x), py(y) {}
  int32_t px = 0;
  int32_t py = 0;
};

class TlmfMoveTo : public TlmfAnchor {
  KBO_CLASS(TlmfMoveTo, TlmfAnchor)
 public:
  using TlmfAnchor::TlmfAnchor;
  void Draw(TlmfImage* image, TCanvas* canvas) override;
};

class TlmfLineTo : public TlmfAnchor {
  KBO_CLASS(TlmfLineTo, TlmfAnchor)
 public:
  using TlmfAnchor::TlmfAnchor;
  void Draw(TlmfImage* image, TCanvas* canvas) override;
};

class TlmfLine : public TlmfAnchor {
  KBO_CLASS(TlmfLine, TlmfAnchor)
 public:
  explicit TlmfLine(TComponent* owner = nullptr) : TlmfAnchor(owner) {}
  TlmfLine(int x1, int y1, int x2, int y2) : TlmfAnchor(x1, y1), px1(x2), py1(y2) {}
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  int32_t px1 = 0;
  int32_t py1 = 0;
};

// A text written with the canvas's plain text output. TextBounds (not
// streamed) is the text's box on the recording canvas.
class TlmfText : public TlmfAnchor {
  KBO_CLASS(TlmfText, TlmfAnchor)
 public:
  explicit TlmfText(TComponent* owner = nullptr) : TlmfAnchor(owner) {}
  // The box starts as (x, y, x + 4 * length, y + 8) until the canvas sets it.
  TlmfText(int x, int y, const QString& text);
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  const QString& Text() const { return FText; }
  void SetText(const QString& value) { FText = value; }
  const TRect& TextBounds() const { return FTextBounds; }
  void SetTextBounds(const TRect& value) { FTextBounds = value; }

 private:
  QString FText;
  TRect FTextBounds;
};

// One pixel in a colour of 16-bit channels.
class TlmfColor : public TlmfAnchor {
  KBO_CLASS(TlmfColor, TlmfAnchor)
 public:
  explicit TlmfColor(TComponent* owner = nullptr) : TlmfAnchor(owner) {}
  TlmfColor(int x, int y, const TFPColor& color)
      : TlmfAnchor(x, y), r(color.red), g(color.green), b(color.blue), a(color.alpha) {}
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  uint16_t r = 0, g = 0, b = 0, a = 0;
};

// A clip rectangle; (0, 0, 2147483647, 2147483647) switches clipping off.
class TlmfClip : public TlmfObject {
  KBO_CLASS(TlmfClip, TlmfObject)
 public:
  explicit TlmfClip(TComponent* owner = nullptr) : TlmfObject(owner) {}
  explicit TlmfClip(const TRect& r)
      : TlmfObject(nullptr), Left(r.Left), Top(r.Top), Right(r.Right), Bottom(r.Bottom) {}
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  TRect Rect() const { return TRect(Left, Top, Right, Bottom); }
  // The rectangle through the picture's TX and TY.
  TRect Mapped(const TlmfImage* image) const;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TlmfRect : public TlmfClip {
  KBO_CLASS(TlmfRect, TlmfClip)
 public:
  using TlmfClip::TlmfClip;
  void Draw(TlmfImage* image, TCanvas* canvas) override;
};

class TlmfFillRect : public TlmfRect {
  KBO_CLASS(TlmfFillRect, TlmfRect)
 public:
  using TlmfRect::TlmfRect;
  void Draw(TlmfImage* image, TCanvas* canvas) override;
};

class TlmfEllipse : public TlmfClip {
  KBO_CLASS(TlmfEllipse, TlmfClip)
 public:
  using TlmfClip::TlmfClip;
  void Draw(TlmfImage* image, TCanvas* canvas) override;
};

// A picture stretched into the rectangle; the record owns a copy.
class TlmfGraph : public TlmfClip {
  KBO_CLASS(TlmfGraph, TlmfClip)
 public:
  explicit TlmfGraph(TComponent* owner = nullptr);
  TlmfGraph(const TRect& r, TGraphic* graphic);
  ~TlmfGraph() override;
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  TPicture* Graph() const { return FGraph.get(); }
  void SetGraph(TPicture* value) { FGraph->Assign(value); }

 private:
  kbo::Owned<TPicture> FGraph;
};

// Lines through the points; the binary property "Points" holds a 32-bit
// count and that many 32-bit x, y pairs (written only with a point).
class TlmfPolyline : public TlmfRect {
  KBO_CLASS(TlmfPolyline, TlmfRect)
 public:
  explicit TlmfPolyline(TComponent* owner = nullptr) : TlmfRect(owner) {}
  TlmfPolyline(const TPoint* points, int count, const TRect& r);
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  void DefineProperties(TFiler& filer) override;
  std::vector<TPoint> Points;

 protected:
  std::vector<TPoint> MappedPoints(const TlmfImage* image) const;
};

class TlmfPolygon : public TlmfPolyline {
  KBO_CLASS(TlmfPolygon, TlmfPolyline)
 public:
  explicit TlmfPolygon(TComponent* owner = nullptr) : TlmfPolyline(owner) {}
  TlmfPolygon(const TPoint* points, int count, bool winding, const TRect& r)
      : TlmfPolyline(points, count, r), Winding(winding) {}
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  bool Winding = false;
};

// The canvas font: Font, its height and its orientation (Rotation, tenths of
// a degree). FontName is kept, not streamed.
class TlmfFont : public TlmfObject {
  KBO_CLASS(TlmfFont, TlmfObject)
 public:
  explicit TlmfFont(TComponent* owner = nullptr);
  explicit TlmfFont(TFont* font);
  ~TlmfFont() override;
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  int32_t Height = 0;
  int32_t Rotation = 0;
  QString FontName;

 private:
  kbo::Owned<TFont> FFont;
};

class TlmfBrush : public TlmfObject {
  KBO_CLASS(TlmfBrush, TlmfObject)
 public:
  explicit TlmfBrush(TComponent* owner = nullptr);
  explicit TlmfBrush(TBrush* brush);
  ~TlmfBrush() override;
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* value) { FBrush->Assign(value); }

 private:
  kbo::Owned<TBrush> FBrush;
};

class TlmfPen : public TlmfObject {
  KBO_CLASS(TlmfPen, TlmfObject)
 public:
  explicit TlmfPen(TComponent* owner = nullptr);
  explicit TlmfPen(TPen* pen);
  ~TlmfPen() override;
  void Draw(TlmfImage* image, TCanvas* canvas) override;
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* value) { FPen->Assign(value); }

 private:
  kbo::Owned<TPen> FPen;
};

// The picture: records, nominal size, and during a replay the offset and
// scales that map its coordinates onto the target. Copies share one record
// list, which none of them changes: a picture about to change its records
// gets a list of its own first.
//
// A record may hold a picture that is again a vector picture. Each is read,
// drawn and written by a reader or a replay of its own, so their nesting is
// bounded for the thread across all of them: a picture nested deeper than
// MaxNesting is refused when read (as damage is), drawn as nothing and
// refused when written.
class TlmfImage : public TGraphic {
  KBO_CLASS(TlmfImage, TGraphic)
 public:
  static constexpr int MaxNesting = 32;

  TlmfImage();
  ~TlmfImage() override;

  // The records to read; they may be shared with copies.
  const TlmfList* Records() const { return FRecords.get(); }
  // The records to change: a list shared with copies is copied first.
  TlmfList* EditRecords();
  // Replays every record scaled into Rect, under ReplayLock; a picture
  // whose width or height is 0 draws nothing.
  void Draw(TCanvas* canvas, const TRect& rect) override;
  int Width() const override { return FRecords->Width(); }
  int Height() const override { return FRecords->Height(); }
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Transparent() const override { return true; }
  void SetTransparent(bool) override {}
  // Frees every record; width and height stay.
  void Clear() override;
  // Reads a component stream into Records without clearing it first.
  void LoadFromStream(TStream& stream) override;
  // Writes Records as a component stream.
  void SaveToStream(TStream& stream) override;

  // Replay coordinates: Offset + Trunc(value * Scale).
  int TX(int x) const;
  int TY(int y) const;
  int OffsetX() const { return FOffsetX; }
  int OffsetY() const { return FOffsetY; }
  double ScaleX() const { return FScaleX; }
  double ScaleY() const { return FScaleY; }
  // Serialises replays of this picture (recursive).
  std::recursive_mutex& ReplayLock() { return FReplayLock; }

 protected:
  // Shares the records with Dest.
  void AssignTo(TPersistent* dest) override;

 private:
  std::shared_ptr<TlmfList> FRecords;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FOffsetX = 0;
  int32_t FOffsetY = 0;
  double FScaleX = 1;
  double FScaleY = 1;
  std::recursive_mutex FReplayLock;
};

// The recording canvas: drawing calls append records to Image's list.
// With TextOnly set only text and clip records are appended.
class TlmfCanvas : public TCanvas {
  KBO_CLASS(TlmfCanvas, TCanvas)
 public:
  explicit TlmfCanvas(TlmfImage* image);

  TlmfImage* Image() const { return FImage; }
  bool TextOnly() const { return FTextOnly; }
  void SetTextOnly(bool value) { FTextOnly = value; }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const TRect& r) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const TPoint* points, int count, bool winding = false) override;
  void Polyline(const TPoint* points, int count) override;
  using TCanvas::Ellipse;
  using TCanvas::FillRect;
  using TCanvas::Line;
  using TCanvas::Polygon;
  using TCanvas::Polyline;
  using TCanvas::Rectangle;
  using TCanvas::TextRect;
  TColor GetPixel(int x, int y) override;
  void SetPixel(int x, int y, TColor color) override;
  TFPColor GetColors(int x, int y) override;
  void SetColors(int x, int y, const TFPColor& color) override;
  void TextOut(int x, int y, const QString& text) override;
  void TextRect(const TRect& r, int x, int y, const QString& text, const TTextStyle& style) override;
  // The platform's text output draws on the canvas's device and is not recorded.
  bool ExtTextOut(double x, double y, uint32_t options, const TRect* rect, QStringView text,
                  const TCharPlacement* placement = nullptr) override;
  // Measured on the canvas's font, not recorded; an error while measuring
  // writes "wrong string:" and the text to the standard output and gives (0, 0).
  TSize TextExtent(const QString& text) override;
  void StretchDraw(const TRect& r, TGraphic* graphic) override;
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) override;
  // The clip is applied, then recorded; ClipRect answers the rectangle set.
  TRect ClipRect() const override { return FClipRect; }
  void SetClipRect(const TRect& r) override;

 protected:
  // Appends the records of the requested tools; never marks them realised.
  void RequiredState(TCanvasState state) override;

 private:
  void Append(TlmfObject* record);
  TlmfImage* FImage;
  bool FTextOnly = false;
  TRect FClipRect = MaxRect();
};

namespace kbo {
// The unit's initialisation: registers the list and the record classes (and
// the picture as a graphic class) by name, for reading streams.
void InitLmf4();
void DoneLmf4();
}  // namespace kbo
