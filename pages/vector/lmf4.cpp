/*
 * Records drawing calls as a list of small objects and replays them scaled into a rectangle.
 * TlmfCanvas turns the calls into records, puts copies of the needed font, pen or brush in front
 * of them and appends them to its TlmfImage. TlmfImage::Draw sets an offset and a scale and walks
 * the records in order, so state records act on what follows them. Assigned images share one
 * record list until a change goes through EditRecords, which copies it by way of the stream
 * format. Records are created there by class name, so InitLmf4 must have run before a picture is
 * read or a shared one changed.
 */
#include "pages/vector/lmf4.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboReflection.h"
#include "platform/values/kboMath.h"

// ---------------------------------------------------------------------------
// The list and the records

KBO_CLASS_INFO(TlmfList, c) {
  // The names given to c.prop, here and for the records below, are stored in the picture stream,
  // so renaming one breaks the reading of pictures already saved.
  c.prop("Width", &TlmfList::FWidth, &TlmfList::SetWidth);
  c.prop("Height", &TlmfList::FHeight, &TlmfList::SetHeight);
}

TlmfObject* TlmfList::Items(int index) const { return static_cast<TlmfObject*>(Components(index)); }

void TlmfList::Add(TlmfObject* record) { InsertComponent(record); }

void TlmfList::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
}

KBO_CLASS_INFO(TlmfObject, c) {}

KBO_CLASS_INFO(TlmfAnchor, c) {
  c.prop("px", &TlmfAnchor::px, &TlmfAnchor::px);
  c.prop("py", &TlmfAnchor::py, &TlmfAnchor::py);
}

KBO_CLASS_INFO(TlmfMoveTo, c) {}
void TlmfMoveTo::Draw(TlmfImage* image, TCanvas* canvas) { canvas->MoveTo(image->TX(px), image->TY(py)); }

KBO_CLASS_INFO(TlmfLineTo, c) {}
void TlmfLineTo::Draw(TlmfImage* image, TCanvas* canvas) { canvas->LineTo(image->TX(px), image->TY(py)); }

KBO_CLASS_INFO(TlmfLine, c) {
  c.prop("px1", &TlmfLine::px1, &TlmfLine::px1);
  c.prop("py1", &TlmfLine::py1, &TlmfLine::py1);
}
void TlmfLine::Draw(TlmfImage* image, TCanvas* canvas) {
  canvas->Line(image->TX(px), image->TY(py), image->TX(px1), image->TY(py1));
}

KBO_CLASS_INFO(TlmfText, c) { c.prop("Text", &TlmfText::Text, &TlmfText::SetText); }

// The bounds are a rough guess of 4 units per UTF-16 unit and a height of 8: "Total" at (10, 20)
// gets (10, 20, 30, 28). The recording canvas replaces them through SetTextBounds.
TlmfText::TlmfText(int x, int y, const QString& text)
    : TlmfAnchor(x, y), FText(text), FTextBounds(x, y, x + 4 * int(text.size()), y + 8) {}

void TlmfText::Draw(TlmfImage* image, TCanvas* canvas) {
  canvas->TextOut(image->TX(px), image->TY(py), FText);
}

KBO_CLASS_INFO(TlmfColor, c) {
  c.prop("r", &TlmfColor::r, &TlmfColor::r);
  c.prop("g", &TlmfColor::g, &TlmfColor::g);
  c.prop("b", &TlmfColor::b, &TlmfColor::b);
  c.prop("a", &TlmfColor::a, &TlmfColor::a);
}
void TlmfColor::Draw(TlmfImage* image, TCanvas* canvas) {
  canvas->SetColors(image->TX(px), image->TY(py), TFPColor{r, g, b, a});
}

KBO_CLASS_INFO(TlmfClip, c) {
  c.prop("Left", &TlmfClip::Left, &TlmfClip::Left);
  c.prop("Top", &TlmfClip::Top, &TlmfClip::Top);
  c.prop("Right", &TlmfClip::Right, &TlmfClip::Right);
  c.prop("Bottom", &TlmfClip::Bottom, &TlmfClip::Bottom);
}

TRect TlmfClip::Mapped(const TlmfImage* image) const {
  return TRect(image->TX(Left), image->TY(Top), image->TX(Right), image->TY(Bottom));
}

void TlmfClip::Draw(TlmfImage* image, TCanvas* canvas) {
  // A recorded MaxRect means no clipping. It is caught before mapping, which could scale it into
  // an ordinary rectangle, and it removes the region because IntersectClipRect can only narrow
  // one.
  if (Rect() == MaxRect()) {
    canvas->SetClipRect(MaxRect());
    canvas->SelectClipRgn(nullptr);
  } else {
    const TRect r = Mapped(image);
    canvas->SetClipRect(r);
    canvas->IntersectClipRect(r);
  }
}

KBO_CLASS_INFO(TlmfRect, c) {}
void TlmfRect::Draw(TlmfImage* image, TCanvas* canvas) { canvas->Rectangle(Mapped(image)); }

KBO_CLASS_INFO(TlmfFillRect, c) {}
void TlmfFillRect::Draw(TlmfImage* image, TCanvas* canvas) { canvas->FillRect(Mapped(image)); }

KBO_CLASS_INFO(TlmfEllipse, c) {}
void TlmfEllipse::Draw(TlmfImage* image, TCanvas* canvas) { canvas->Ellipse(Mapped(image)); }

KBO_CLASS_INFO(TlmfGraph, c) { c.prop("Graph", &TlmfGraph::Graph, &TlmfGraph::SetGraph); }

TlmfGraph::TlmfGraph(TComponent* owner) : TlmfClip(owner), FGraph(new TPicture) {}

TlmfGraph::TlmfGraph(const TRect& r, TGraphic* graphic) : TlmfClip(r), FGraph(new TPicture) {
  FGraph->SetGraphic(graphic);
}

TlmfGraph::~TlmfGraph() = default;

void TlmfGraph::Draw(TlmfImage* image, TCanvas* canvas) {
  if (FGraph->Graphic()) canvas->StretchDraw(Mapped(image), FGraph->Graphic());
}

KBO_CLASS_INFO(TlmfPolyline, c) {}

TlmfPolyline::TlmfPolyline(const TPoint* points, int count, const TRect& r) : TlmfRect(r) {
  if (count > 0) Points.assign(points, points + count);
}

// The points are streamed as one binary block: a 32-bit count, then X and Y of each point as
// 32-bit integers, so three points take 4 + 24 = 28 bytes. The reading and the writing function
// must change together. An empty list writes no block.
void TlmfPolyline::DefineProperties(TFiler& filer) {
  TlmfRect::DefineProperties(filer);
  filer.DefineBinaryProperty(
      QStringLiteral("Points"),
      [this](TStream& s) {
        int32_t count = 0;
        s.ReadBuffer(&count, 4);
        // Each point takes 8 bytes: a count the data cannot hold is damage.
        if (count < 0 || count > (s.Size() - s.Position()) / 8)
          throw EReadError(QStringLiteral("Invalid point count"));
        // Memory is reserved only after the count has passed the check: with 24 bytes left, 3
        // points are accepted and 4 are refused.
        Points.clear();
        Points.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
          int32_t xy[2];
          s.ReadBuffer(xy, 8);
          Points.emplace_back(xy[0], xy[1]);
        }
      },
      [this](TStream& s) {
        const int32_t count = int32_t(Points.size());
        s.WriteBuffer(&count, 4);
        for (const TPoint& p : Points) {
          const int32_t xy[2] = {p.X, p.Y};
          s.WriteBuffer(xy, 8);
        }
      },
      !Points.empty());
}

std::vector<TPoint> TlmfPolyline::MappedPoints(const TlmfImage* image) const {
  std::vector<TPoint> result;
  result.reserve(Points.size());
  for (const TPoint& p : Points) result.emplace_back(image->TX(p.X), image->TY(p.Y));
  return result;
}

void TlmfPolyline::Draw(TlmfImage* image, TCanvas* canvas) { canvas->Polyline(MappedPoints(image)); }

KBO_CLASS_INFO(TlmfPolygon, c) { c.prop("Winding", &TlmfPolygon::Winding, &TlmfPolygon::Winding); }
void TlmfPolygon::Draw(TlmfImage* image, TCanvas* canvas) { canvas->Polygon(MappedPoints(image), Winding); }

KBO_CLASS_INFO(TlmfFont, c) {
  c.prop("Font", &TlmfFont::Font, &TlmfFont::SetFont);
  c.prop("Height", &TlmfFont::Height, &TlmfFont::Height);
  c.prop("Rotation", &TlmfFont::Rotation, &TlmfFont::Rotation);
}

TlmfFont::TlmfFont(TComponent* owner) : TlmfObject(owner), FFont(new TFont) {}

// Height and Rotation are kept beside the copied font because Draw sets them again after its own
// copy. The font must not be null.
TlmfFont::TlmfFont(TFont* font) : TlmfObject(nullptr), FFont(new TFont) {
  FFont->Assign(font);
  Height = font->Height();
  Rotation = font->Orientation();
  FontName = font->Name();
}

TlmfFont::~TlmfFont() = default;

void TlmfFont::Draw(TlmfImage* image, TCanvas* canvas) {
  TFont* f = canvas->Font();
  // The copy comes first, since it would overwrite the height and rotation. A recorded Height of
  // -13 at ScaleY 2 gives -26, and so does 13; a height that scales down to nothing becomes -1,
  // never 0.
  f->BeginUpdate();
  f->Assign(FFont.get());
  // The height is in the canvas's own pixels; a device-bound font (the
  // printer's) keeps a height set after the copy as it is.
  f->SetHeight(-std::max(1, std::abs(int(Round(Height * image->ScaleY())))));
  f->SetOrientation(Rotation);
  f->EndUpdate();
}

KBO_CLASS_INFO(TlmfBrush, c) { c.prop("Brush", &TlmfBrush::Brush, &TlmfBrush::SetBrush); }

TlmfBrush::TlmfBrush(TComponent* owner) : TlmfObject(owner), FBrush(new TBrush) {}
TlmfBrush::TlmfBrush(TBrush* brush) : TlmfObject(nullptr), FBrush(new TBrush) { FBrush->Assign(brush); }
TlmfBrush::~TlmfBrush() = default;
void TlmfBrush::Draw(TlmfImage*, TCanvas* canvas) { canvas->Brush()->Assign(FBrush.get()); }

KBO_CLASS_INFO(TlmfPen, c) { c.prop("Pen", &TlmfPen::Pen, &TlmfPen::SetPen); }

TlmfPen::TlmfPen(TComponent* owner) : TlmfObject(owner), FPen(new TPen) {}
TlmfPen::TlmfPen(TPen* pen) : TlmfObject(nullptr), FPen(new TPen) { FPen->Assign(pen); }
TlmfPen::~TlmfPen() = default;

void TlmfPen::Draw(TlmfImage* image, TCanvas* canvas) {
  // The copy brings the recorded width along, so the scaled one is set after it. Only the vertical
  // scale counts: width 2 at ScaleY 3 becomes 6.
  canvas->Pen()->Assign(FPen.get());
  canvas->Pen()->SetWidth(int(Round(FPen->Width() * image->ScaleY())));
}

// ---------------------------------------------------------------------------
// The picture

KBO_CLASS_INFO(TlmfImage, c) {}

namespace {

// The deleter releases the list through TObject::Free. The use count of the pointer tells
// EditRecords and Clear whether another image shares the list.
std::shared_ptr<TlmfList> NewRecordList() {
  return std::shared_ptr<TlmfList>(new TlmfList, [](TlmfList* list) { TObject::Free(list); });
}

// The vector pictures being read, drawn or written on this thread, each
// nested in the one before.
thread_local int tNesting = 0;

// Holds one nesting level for as long as it lives and gives it back on every exit, exceptions
// included. It counts itself, so exactly MaxNesting levels are still allowed and the next one is
// too deep.
class TNesting {
 public:
  TNesting() { ++tNesting; }
  ~TNesting() { --tNesting; }
  TNesting(const TNesting&) = delete;
  TNesting& operator=(const TNesting&) = delete;
  bool TooDeep() const { return tNesting > TlmfImage::MaxNesting; }
};

QString TooDeepMessage() {
  return QStringLiteral("Pictures nested more than %1 deep").arg(TlmfImage::MaxNesting);
}

}  // namespace

TlmfImage::TlmfImage() : FRecords(NewRecordList()) {}

TlmfImage::~TlmfImage() = default;

// Copy on write: a change to the records must go through here, or it would show in the images that
// share the list. The copy passes through the stream, so a record's field survives only as a
// property or through DefineProperties. Record pointers fetched earlier may still belong to the
// shared list.
TlmfList* TlmfImage::EditRecords() {
  if (FRecords.use_count() > 1) {
    TMemoryStream stream;
    SaveToStream(stream);
    stream.SetPosition(0);
    // The new list must be in place before the reading starts: LoadFromStream calls EditRecords
    // again, which would otherwise find the list shared and start another copy.
    FRecords = NewRecordList();
    LoadFromStream(stream);
  }
  return FRecords.get();
}

// A shared list is left to the other images and replaced by an empty one of the same size, which
// saves copying records only to drop them.
void TlmfImage::Clear() {
  if (FRecords.use_count() == 1) return FRecords->Clear();
  auto empty = NewRecordList();
  empty->SetWidth(FRecords->Width());
  empty->SetHeight(FRecords->Height());
  FRecords = std::move(empty);
}

void TlmfImage::SetWidth(int value) {
  if (value == FRecords->Width()) return;
  FWidth = value;
  EditRecords()->SetWidth(value);
  Changed();
}

void TlmfImage::SetHeight(int value) {
  if (value == FRecords->Height()) return;
  FHeight = value;
  EditRecords()->SetHeight(value);
  Changed();
}

// A picture 200 wide drawn from 100 to 500 has FScaleX 2, so x = 30 gives 100 + 60 = 160. Trunc
// cuts toward zero: at scale 0.5, both 4 and 5 land 2 from the offset.
int TlmfImage::TX(int x) const { return FOffsetX + int(Trunc(x * FScaleX)); }
int TlmfImage::TY(int y) const { return FOffsetY + int(Trunc(y * FScaleY)); }

// The size test also keeps a zero divisor out of the scale below. Nesting that is too deep ends
// silently here, while saving and loading raise an error.
void TlmfImage::Draw(TCanvas* canvas, const TRect& rect) {
  if (!canvas || Width() == 0 || Height() == 0) return;
  const TNesting nesting;
  if (nesting.TooDeep()) return;
  // Offset and scale are members that the records use through TX and TY, so two threads must not
  // replay one image at the same time. The same thread may enter again.
  std::lock_guard<std::recursive_mutex> guard(FReplayLock);
  struct Restore {
    TlmfImage* Image;
    // Runs after an exception too. Being declared after guard, it is destroyed first, so the scale
    // is reset while the lock is still held.
    ~Restore() {
      Image->FScaleX = 1;
      Image->FScaleY = 1;
    }
  } restore{this};
  FOffsetX = rect.Left;
  FOffsetY = rect.Top;
  FScaleX = double(rect.Right - rect.Left) / Width();
  FScaleY = double(rect.Bottom - rect.Top) / Height();
  canvas->MoveTo(TX(rect.Left), TY(rect.Top));
  for (int i = 0; i < FRecords->Count(); ++i) FRecords->Items(i)->Draw(this, canvas);
}

// The picture streams as a component stream: its record list as the root
// with one child component per record (records have no names and no
// children of their own).
void TlmfImage::SaveToStream(TStream& stream) {
  const TNesting nesting;
  if (nesting.TooDeep()) throw EWriteError(TooDeepMessage());
  std::vector<TComponent*> children;
  children.reserve(size_t(FRecords->Count()));
  for (int i = 0; i < FRecords->Count(); ++i) children.push_back(FRecords->Items(i));
  TWriter writer(stream);
  writer.WriteSignature();
  writer.WriteComponentHeader(FRecords->ClassName(), FRecords->Name());
  writer.WriteProperties(FRecords.get());
  writer.WriteListEnd();
  // Each record writes two list ends: the first closes its properties, the second its empty list
  // of children, which LoadFromStream insists on. The one after the loop closes the list of
  // records.
  for (TComponent* child : children) {
    writer.WriteComponentHeader(child->ClassName(), QString());
    writer.WriteProperties(child);
    writer.WriteListEnd();
    writer.WriteListEnd();
  }
  writer.WriteListEnd();
}

void TlmfImage::LoadFromStream(TStream& stream) {
  const TNesting nesting;
  if (nesting.TooDeep()) throw EReadError(TooDeepMessage());
  // A shared list is split first, so the other images keep their records. What is read is added
  // behind the records already present; nothing is cleared here.
  TlmfList* records = EditRecords();
  TReader reader(stream);
  reader.ReadSignature();
  QString className, name;
  reader.ReadComponentHeader(className, name);
  reader.ReadPropertyList(records);
  while (!reader.EndOfList()) {
    reader.ReadComponentHeader(className, name);
    // Only records are made: the stream comes from a file, and no other
    // class is built to be turned away.
    const kbo::ClassInfo& cls = kbo::FindClass(className);
    if (!cls.InheritsFrom(TlmfObject::StaticClassInfo()) || cls.IsAbstract())
      throw EReadError(QStringLiteral("Invalid record class %1").arg(className));
    auto* record = kbo::As<TlmfObject>(cls.Create(nullptr));
    // Added before its properties are read, so the list already owns the record if the reading
    // throws.
    records->Add(record);
    reader.ReadPropertyList(record);
    if (!reader.EndOfList()) throw EReadError(QStringLiteral("A picture record has no children"));
    reader.ReadListEnd();
  }
  reader.ReadListEnd();
}

// Assigning to another vector picture copies no records: both images hold the same list until one
// of them calls EditRecords. Other destinations are left to TGraphic.
void TlmfImage::AssignTo(TPersistent* dest) {
  auto* image = kbo::As<TlmfImage>(dest);
  if (!image) return TGraphic::AssignTo(dest);
  image->FRecords = FRecords;
  image->FWidth = FWidth;
  image->FHeight = FHeight;
}

// ---------------------------------------------------------------------------
// The recording canvas

KBO_CLASS_INFO(TlmfCanvas, c) {}

TlmfCanvas::TlmfCanvas(TlmfImage* image) : FImage(image) {
  SetRecordingCanvas(true);
  Font()->BeginUpdate();
  Font()->SetName(QStringLiteral("Sans"));
  Font()->SetSize(10);
  Font()->SetColor(clBlack);
  Font()->EndUpdate();
  Pen()->SetColor(clBlack);
  Brush()->SetStyle(bsClear);
  Brush()->SetColor(clNone);
}

void TlmfCanvas::Append(TlmfObject* record) { FImage->EditRecords()->Add(record); }

// Appends copies of the wanted state without comparing them with earlier records, so a shape or
// text does not depend on state recorded long before it. A dashed or dotted pen brings the brush
// along even when only the pen is asked for. csHandleValid adds no record, and text-only mode adds
// none at all.
void TlmfCanvas::RequiredState(TCanvasState state) {
  if (FTextOnly) return;
  if (state.Contains(csFontValid)) Append(new TlmfFont(Font()));
  if (state.Contains(csPenValid)) {
    Append(new TlmfPen(Pen()));
    const TPenStyle style = Pen()->Style();
    if (style == psDash || style == psDot || style == psDashDot || style == psDashDotDot)
      Append(new TlmfBrush(Brush()));
  }
  if (state.Contains(csBrushValid)) Append(new TlmfBrush(Brush()));
}

void TlmfCanvas::MoveTo(int x, int y) {
  if (!FTextOnly) Append(new TlmfMoveTo(x, y));
  SetPenPosValue(TPoint(x, y));
}

// The record holds only the end point; on replay the line starts where the records before it left
// the canvas's pen position.
void TlmfCanvas::LineTo(int x, int y) {
  if (!FTextOnly) {
    RequiredState({csPenValid});
    Append(new TlmfLineTo(x, y));
  }
  SetPenPosValue(TPoint(x, y));
}

void TlmfCanvas::Line(int x1, int y1, int x2, int y2) {
  if (!FTextOnly) {
    RequiredState({csPenValid});
    Append(new TlmfLine(x1, y1, x2, y2));
  }
  SetPenPosValue(TPoint(x2, y2));
}

void TlmfCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (FTextOnly) return;
  RequiredState({csPenValid, csBrushValid});
  Append(new TlmfRect(TRect(x1, y1, x2, y2)));
}

void TlmfCanvas::FillRect(const TRect& r) {
  if (FTextOnly) return;
  RequiredState({csPenValid, csBrushValid});
  Append(new TlmfFillRect(r));
}

void TlmfCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (FTextOnly) return;
  RequiredState({csPenValid, csBrushValid});
  Append(new TlmfEllipse(TRect(x1, y1, x2, y2)));
}

// The current clip rectangle becomes the record's rectangle, but drawing uses only the points.
void TlmfCanvas::Polygon(const TPoint* points, int count, bool winding) {
  if (FTextOnly || count <= 0) return;
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  Append(new TlmfPolygon(points, count, winding, ClipRect()));
}

void TlmfCanvas::Polyline(const TPoint* points, int count) {
  if (FTextOnly) return;
  RequiredState({csHandleValid, csPenValid});
  Append(new TlmfPolyline(points, count, ClipRect()));
}

TColor TlmfCanvas::GetPixel(int, int) { return clBlack; }

TFPColor TlmfCanvas::GetColors(int, int) { return TFPColor{0, 0, 0, 0}; }

void TlmfCanvas::SetPixel(int x, int y, TColor color) { SetColors(x, y, TColorToFPColor(color)); }

void TlmfCanvas::SetColors(int x, int y, const TFPColor& color) {
  if (!FTextOnly) Append(new TlmfColor(x, y, color));
}

// Text is recorded in text-only mode too, though without font and brush. The pen position moves to
// the end of the text: x = 10 with a measured width of 45 leaves it at 55.
void TlmfCanvas::TextOut(int x, int y, const QString& text) {
  RequiredState({csFontValid, csBrushValid});
  const TSize size = TextExtent(text);
  auto* record = new TlmfText(x, y, text);
  record->SetTextBounds(TRect(x, y, x + size.cx, y + size.cy));
  Append(record);
  SetPenPosValue(TPoint(x + size.cx, y));
}

void TlmfCanvas::TextRect(const TRect& r, int x, int y, const QString& text, const TTextStyle&) {
  RequiredState({csFontValid, csBrushValid});
  auto* record = new TlmfText(x, y, text);
  record->SetTextBounds(r);
  Append(record);
}

bool TlmfCanvas::ExtTextOut(double, double, uint32_t, const TRect*, QStringView, const TCharPlacement*) {
  return true;
}

// A failed measurement counts as zero size instead of ending the recording: TextOut still adds its
// text, with empty bounds and the pen position at x.
TSize TlmfCanvas::TextExtent(const QString& text) {
  if (text.isEmpty()) return TSize(0, 0);
  try {
    return TCanvas::TextExtent(text);
  } catch (...) {
    std::printf("wrong string:%s\n", text.toUtf8().constData());
    std::fflush(stdout);
    return TSize(0, 0);
  }
}

void TlmfCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (FTextOnly || !graphic) return;
  Append(new TlmfGraph(r, graphic));
}

void TlmfCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  if (FTextOnly || !canvas || dest.IsEmpty() || source.IsEmpty()) return;
  const QImage image = canvas->CopyToImage(source);
  // If no image could be taken, a bitmap of the source's size stands in for it. The bitmap is
  // local to this call, so the record must hold its own copy and not this pointer.
  TBitmap bitmap;
  if (image.isNull())
    bitmap.SetSize(source.Width(), source.Height());
  else
    bitmap.SetImage(image);
  StretchDraw(dest, &bitmap);
}

// Unlike the shapes, a clip rectangle is recorded in text-only mode as well, and Polygon and
// Polyline store it with their points.
void TlmfCanvas::SetClipRect(const TRect& r) {
  TCanvas::SetClipRect(r);
  FClipRect = r;
  Append(new TlmfClip(r));
}

// ---------------------------------------------------------------------------
// Start-up

namespace {
// The null at the end stops the loops in InitLmf4 and DoneLmf4. A new record class must be added
// here, or it cannot be found by name when a picture is read. The static array is filled on the
// first call.
const kbo::ClassInfo* const* Lmf4Classes() {
  static const kbo::ClassInfo* const classes[] = {&TlmfList::StaticClassInfo(),
                                                  &TlmfAnchor::StaticClassInfo(),
                                                  &TlmfMoveTo::StaticClassInfo(),
                                                  &TlmfLineTo::StaticClassInfo(),
                                                  &TlmfLine::StaticClassInfo(),
                                                  &TlmfText::StaticClassInfo(),
                                                  &TlmfColor::StaticClassInfo(),
                                                  &TlmfClip::StaticClassInfo(),
                                                  &TlmfRect::StaticClassInfo(),
                                                  &TlmfFillRect::StaticClassInfo(),
                                                  &TlmfFont::StaticClassInfo(),
                                                  &TlmfBrush::StaticClassInfo(),
                                                  &TlmfPen::StaticClassInfo(),
                                                  &TlmfGraph::StaticClassInfo(),
                                                  &TlmfPolyline::StaticClassInfo(),
                                                  &TlmfPolygon::StaticClassInfo(),
                                                  &TlmfEllipse::StaticClassInfo(),
                                                  &TlmfImage::StaticClassInfo(),
                                                  nullptr};
  return classes;
}

// A vector picture's stream: the component signature, then its record
// list's class name as a short string.
QByteArray LmfSignature() {
  // These are the bytes SaveToStream begins with. The name's length must fit in one byte: for an
  // eight-letter name the signature is 4 + 1 + 8 = 13 bytes long.
  const QByteArray name = TlmfList::StaticClassInfo().Name().toUtf8();
  return QByteArray("TPF0") + char(name.size()) + name;
}
}  // namespace

namespace kbo {

// The signature lets a stream be matched to TlmfImage by its first bytes; the registered classes
// then let its records be created by name.
void InitLmf4() {
  for (const ClassInfo* const* c = Lmf4Classes(); *c; ++c) RegisterClass(**c);
  RegisterGraphicSignature(LmfSignature(), TlmfImage::StaticClassInfo());
}

void DoneLmf4() {
  UnRegisterGraphicSignature(LmfSignature());
  for (const ClassInfo* const* c = Lmf4Classes(); *c; ++c) UnRegisterClass(**c);
}

}  // namespace kbo
