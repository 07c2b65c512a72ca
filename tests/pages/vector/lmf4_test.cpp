// Recording, replaying, streaming and copying vector pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pages/vector/lmf4.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/exception_message.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Surface;

namespace {

// Exercises a recording picture from drawing to pixels: calls on a TlmfCanvas become records in a
// TlmfImage, Draw replays them scaled into a rectangle of another canvas, and streams or Assign
// carry them to another picture. Results are judged by the ordered class names that RecordClasses
// returns, by the fields of single records, or by what a replay leaves on the target canvas. A
// picture needs a width and height before Draw, because an empty size draws nothing. The last test
// draws one Scene twice, through a replay and directly through a Mapping that repeats the scaling
// arithmetic, and compares the pixels.
QStringList RecordClasses(const TlmfImage& image) {
  QStringList names;
  for (int i = 0; i < image.Records()->Count(); ++i) names << image.Records()->Items(i)->ClassName();
  return names;
}

// A canvas that remembers the calls a replay makes, with the picture's
// scales at the time of each call.
class ProbeCanvas : public TCanvas {
 public:
  // Keeps a plain pointer, so the picture must outlive the probe and must be the one being drawn,
  // or the scales read in LineTo mean nothing.
  explicit ProbeCanvas(TlmfImage* image) : FImage(image) {}
  void LineTo(int x, int y) override {
    Calls << QStringLiteral("LineTo %1 %2").arg(x).arg(y);
    // Sampled inside the call because Draw sets both scales back to 1 before it returns. Only
    // lines are sampled, so the size of Scales is the number of lines replayed.
    Scales.emplace_back(FImage->ScaleX(), FImage->ScaleY());
    TCanvas::LineTo(x, y);
  }
  void MoveTo(int x, int y) override {
    Calls << QStringLiteral("MoveTo %1 %2").arg(x).arg(y);
    TCanvas::MoveTo(x, y);
  }
  QStringList Calls;
  std::vector<std::pair<double, double>> Scales;

 private:
  TlmfImage* FImage;
};

}  // namespace

TEST(Lmf4, ReplayMapsCoordinatesAndResetsTheScales) {
  TlmfImage image;
  image.SetWidth(100);
  image.SetHeight(50);
  {
    TlmfCanvas canvas(&image);
    canvas.LineTo(3, 7);
  }
  ProbeCanvas probe(&image);
  // The target is 200 by 50 for a picture of 100 by 50, so ScaleX is 200 / 100 = 2 and ScaleY is
  // 50 / 50 = 1. The first pen move sends the rectangle's own corner through the mapping: 10 * 2 +
  // 10 = 30 and 20 * 1 + 20 = 40.
  image.Draw(&probe, TRect(10, 20, 210, 70));
  ASSERT_EQ(probe.Scales.size(), 1u);
  EXPECT_DOUBLE_EQ(probe.Scales[0].first, 2.0);
  EXPECT_DOUBLE_EQ(probe.Scales[0].second, 1.0);
  // the pen first moves to (TX(Left), TY(Top)), then the line ends at (10 + 6, 20 + 7)
  EXPECT_EQ(probe.Calls, QStringList({"MoveTo 30 40", "LineTo 16 27"}));
  EXPECT_EQ(image.ScaleX(), 1.0);
  EXPECT_EQ(image.ScaleY(), 1.0);
}

TEST(Lmf4, ScalesReturnToOneAfterAnError) {
  class Failing : public TCanvas {
   public:
    void LineTo(int, int) override { throw Exception(QStringLiteral("fail")); }
  };
  TlmfImage image;
  image.SetWidth(10);
  image.SetHeight(10);
  {
    TlmfCanvas canvas(&image);
    canvas.LineTo(3, 7);
  }
  Failing target;
  // The scale during this replay is 30 / 10 = 3, so a scale left behind by the exception would
  // show as 3 instead of 1.
  EXPECT_THROW(image.Draw(&target, TRect(0, 0, 30, 30)), Exception);
  EXPECT_EQ(image.ScaleX(), 1.0);
  EXPECT_TRUE(image.ReplayLock().try_lock());  // released
  // Balances the successful try_lock; destroying a mutex that is still held is undefined
  // behaviour.
  image.ReplayLock().unlock();
}

TEST(Lmf4, FontHeightScalesByScaleYAndStaysAtLeastOnePixel) {
  TlmfImage image;
  image.SetWidth(100);
  image.SetHeight(100);
  {
    TlmfCanvas canvas(&image);
    canvas.Font()->SetHeight(-12);
    canvas.TextOut(0, 0, "x");
  }
  TCanvas target;
  // -12 * 0.05 = -0.6, which becomes -1: the sign is kept and the height does not vanish to 0.
  image.Draw(&target, TRect(0, 0, 100, 5));  // ScaleY 0.05
  EXPECT_EQ(target.Font()->Height(), -1);
  // ScaleY is 200 / 100 = 2, giving -12 * 2 = -24; following ScaleX would give -120.
  image.Draw(&target, TRect(0, 0, 1000, 200));  // ScaleX 10 does not matter
  EXPECT_EQ(target.Font()->Height(), -24);
}

// The recorded pen is one pixel wide, so the result is ScaleY itself after rounding. Unlike a font
// height, a pen width may drop to 0. The target stays 10 wide, so ScaleX is 1 in both replays and
// would give a width of 1.
TEST(Lmf4, PenWidthScalesByScaleY) {
  TlmfImage image;
  image.SetWidth(10);
  image.SetHeight(10);
  {
    TlmfCanvas canvas(&image);
    canvas.LineTo(5, 5);
  }
  TCanvas target;
  image.Draw(&target, TRect(0, 0, 10, 4));  // ScaleY 0.4: Round(0.4) = 0
  EXPECT_EQ(target.Pen()->Width(), 0);
  image.Draw(&target, TRect(0, 0, 10, 25));  // 2.5 rounds to even: 2
  EXPECT_EQ(target.Pen()->Width(), 2);
}

TEST(Lmf4, EachCallIsPrecededByTheStateItUsed) {
  TlmfImage image;
  TlmfCanvas canvas(&image);
  canvas.LineTo(1, 1);
  // Nothing changes between the two lines, yet the pen is recorded again: state is written per
  // call, not per change.
  canvas.LineTo(2, 2);
  EXPECT_EQ(RecordClasses(image), QStringList({"TlmfPen", "TlmfLineTo", "TlmfPen", "TlmfLineTo"}));
  // The canvas stays attached and goes on recording into the emptied picture.
  image.Clear();
  canvas.Pen()->SetStyle(psDot);  // a broken line also records the brush (its gaps)
  canvas.MoveTo(0, 0);
  canvas.Line(0, 0, 5, 5);
  // With the dotted pen a shape leaves a pen, a brush for the gaps, a second brush for the fill
  // and then the figure. With a solid pen the gap brush is absent, as the polygon in
  // PolylineAndPolygonRecordTheClipRectangle shows. A MoveTo records no state at all.
  canvas.Rectangle(0, 0, 5, 5);
  canvas.FillRect(TRect(0, 0, 2, 2));
  canvas.Ellipse(TRect(0, 0, 4, 4));
  EXPECT_EQ(RecordClasses(image),
            QStringList({"TlmfMoveTo", "TlmfPen", "TlmfBrush", "TlmfLine", "TlmfPen", "TlmfBrush",
                         "TlmfBrush", "TlmfRect", "TlmfPen", "TlmfBrush", "TlmfBrush", "TlmfFillRect",
                         "TlmfPen", "TlmfBrush", "TlmfBrush", "TlmfEllipse"}));
}

TEST(Lmf4, TextOutRecordsFontBrushAndTextWithItsBounds) {
  TlmfImage image;
  TlmfCanvas canvas(&image);
  canvas.TextOut(5, 5, "abc");
  ASSERT_EQ(RecordClasses(image), QStringList({"TlmfFont", "TlmfBrush", "TlmfText"}));
  // The class list asserted above is what makes this static_cast and the one for the font valid.
  auto* text = static_cast<TlmfText*>(image.Records()->Items(2));
  EXPECT_EQ(text->Text(), "abc");
  // Measured with the same canvas and font that recorded the text, so the bounds must be the
  // position plus exactly this extent.
  const TSize size = canvas.TextExtent("abc");
  EXPECT_GT(size.cx, 0);
  EXPECT_EQ(text->TextBounds(), TRect(5, 5, 5 + size.cx, 5 + size.cy));
  auto* font = static_cast<TlmfFont*>(image.Records()->Items(0));
  EXPECT_EQ(font->FontName, "Sans");
  EXPECT_EQ(font->Height, canvas.Font()->Height());
  // a text record made by its constructor alone
  TlmfText bare(2, 3, "abcd");
  // No canvas has measured this text, so its box comes from the character count: four characters
  // give 16 by 8, hence 2 + 16 = 18 and 3 + 8 = 11.
  EXPECT_EQ(bare.TextBounds(), TRect(2, 3, 18, 11));
}

TEST(Lmf4, TextInARectangleHasTheRectangleAsBounds) {
  TlmfImage image;
  TlmfCanvas canvas(&image);
  // The position (4, 5) is kept apart from the rectangle: it goes to px and py, while the bounds
  // are the whole rectangle and not the measured text.
  canvas.TextRect(TRect(1, 2, 30, 40), 4, 5, "x");
  auto* text = static_cast<TlmfText*>(image.Records()->Items(2));
  EXPECT_EQ(text->TextBounds(), TRect(1, 2, 30, 40));
  EXPECT_EQ(text->px, 4);
  EXPECT_EQ(text->py, 5);
}

TEST(Lmf4, TextOnlyRecordsTextsAndClipsWithTheirBounds) {
  TlmfImage image;
  TlmfCanvas canvas(&image);
  // From here on shapes, pixels and pictures leave no record, and neither do the font and brush
  // that normally precede a text. That is why the texts sit at indexes 1 and 2, directly after the
  // clip.
  canvas.SetTextOnly(true);
  canvas.Rectangle(0, 0, 10, 10);
  canvas.LineTo(4, 4);
  canvas.Polygon({TPoint(0, 0), TPoint(4, 0), TPoint(0, 4)});
  canvas.SetPixel(1, 1, clRed);
  canvas.SetClipRect(TRect(0, 0, 50, 50));
  canvas.TextOut(3, 4, "first");
  canvas.TextRect(TRect(10, 20, 60, 40), 12, 22, "second");
  TBitmap bitmap(2, 2);
  canvas.StretchDraw(TRect(0, 0, 4, 4), &bitmap);
  canvas.CopyRect(TRect(0, 0, 4, 4), bitmap.Canvas(), TRect(0, 0, 2, 2));
  EXPECT_EQ(RecordClasses(image), QStringList({"TlmfClip", "TlmfText", "TlmfText"}));
  auto* first = static_cast<TlmfText*>(image.Records()->Items(1));
  auto* second = static_cast<TlmfText*>(image.Records()->Items(2));
  EXPECT_EQ(first->Text(), "first");
  // Leaving out the font record does not change the measuring: the bounds still follow the
  // canvas's current font.
  EXPECT_EQ(first->TextBounds(), TRect(3, 4, 3 + canvas.TextWidth("first"), 4 + canvas.TextHeight("first")));
  EXPECT_EQ(second->Text(), "second");
  EXPECT_EQ(second->TextBounds(), TRect(10, 20, 60, 40));
}

TEST(Lmf4, ClipRecordsAndTheirReplay) {
  TlmfImage image;
  image.SetWidth(10);
  image.SetHeight(10);
  TlmfCanvas canvas(&image);
  canvas.SetClipRect(TRect(1, 2, 5, 6));
  EXPECT_EQ(canvas.ClipRect(), TRect(1, 2, 5, 6));
  TCanvas target;
  // The scale is 20 / 10 = 2 both ways, so the clip (1, 2, 5, 6) arrives as (2, 4, 10, 12).
  image.Draw(&target, TRect(0, 0, 20, 20));
  EXPECT_TRUE(target.Clipping());
  EXPECT_EQ(target.ClipRect(), TRect(2, 4, 10, 12));
  // The picture is not cleared and the target still clips from the first replay, so the record for
  // MaxRect has to switch clipping off explicitly.
  canvas.SetClipRect(MaxRect());
  image.Draw(&target, TRect(0, 0, 20, 20));
  EXPECT_FALSE(target.Clipping());
}

TEST(Lmf4, PolylineAndPolygonRecordTheClipRectangle) {
  TlmfImage image;
  TlmfCanvas canvas(&image);
  canvas.SetClipRect(TRect(0, 0, 40, 30));
  canvas.Polyline({TPoint(1, 1), TPoint(5, 5)});
  // An empty polygon leaves no pen or brush record either, so the list below goes straight on to
  // the real polygon's state.
  canvas.Polygon(nullptr, 0);  // nothing
  canvas.Polygon({TPoint(0, 0), TPoint(4, 0), TPoint(0, 4)}, true);
  EXPECT_EQ(RecordClasses(image),
            QStringList({"TlmfClip", "TlmfPen", "TlmfPolyline", "TlmfPen", "TlmfBrush", "TlmfPolygon"}));
  auto* polyline = static_cast<TlmfPolyline*>(image.Records()->Items(2));
  // Rect is the clip rectangle in force when the call was made, not the bounding box of the
  // points.
  EXPECT_EQ(polyline->Rect(), TRect(0, 0, 40, 30));
  EXPECT_EQ(polyline->Points, std::vector<TPoint>({TPoint(1, 1), TPoint(5, 5)}));
  EXPECT_TRUE(static_cast<TlmfPolygon*>(image.Records()->Items(5))->Winding);
}

TEST(Lmf4, PixelsAreRecordedAndReadAsTransparentBlack) {
  TlmfImage image;
  TlmfCanvas canvas(&image);
  canvas.SetPixel(2, 3, 0x102030);
  auto* color = static_cast<TlmfColor*>(image.Records()->Items(0));
  EXPECT_EQ(color->px, 2);
  // A TColor holds red in its lowest byte, so 0x102030 is red 0x30, green 0x20 and blue 0x10. Each
  // byte is widened to 16 bits by repeating it: 0x30 * 0x101 = 0x3030.
  EXPECT_EQ(color->r, 0x3030);
  EXPECT_EQ(color->g, 0x2020);
  EXPECT_EQ(color->b, 0x1010);
  EXPECT_EQ(color->a, 0xFFFF);
  // Reading does not look at the records: even the pixel just set comes back as transparent black.
  EXPECT_EQ(canvas.GetColors(2, 3), (TFPColor{0, 0, 0, 0}));
}

TEST(Lmf4, WidthAndHeightSignalAChange) {
  TlmfImage image;
  int changes = 0;
  image.OnChange = [&](TObject*) { ++changes; };
  image.SetWidth(10);
  // The same value again signals nothing, so the count is one for the width and one for the
  // height.
  image.SetWidth(10);
  image.SetHeight(5);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(image.Records()->Width(), 10);
  EXPECT_TRUE(image.Transparent());
  // The setter has no effect; the picture goes on reporting itself as transparent.
  image.SetTransparent(false);
  EXPECT_TRUE(image.Transparent());
}

TEST(Lmf4, ClearFreesRecordsAndKeepsTheSize) {
  TlmfImage image;
  image.SetWidth(7);
  image.SetHeight(8);
  {
    TlmfCanvas canvas(&image);
    canvas.LineTo(1, 1);
  }
  image.Clear();
  EXPECT_EQ(image.Records()->Count(), 0);
  EXPECT_EQ(image.Width(), 7);
  EXPECT_EQ(image.Height(), 8);
}

// --- Streams ---

TEST(Lmf4, EmptyPolylineStreamsWithoutPointsAndReadsBack) {
  TlmfImage image;
  image.SetWidth(10);
  image.SetHeight(20);
  // Made from a null pointer and a count of 0, so the rectangle is all the record has to carry
  // through the stream.
  image.EditRecords()->Add(new TlmfPolyline(nullptr, 0, TRect(1, 2, 3, 4)));
  TMemoryStream stream;
  image.SaveToStream(stream);
  EXPECT_TRUE(stream.Data().startsWith("TPF0"));
  // The property is left out when there are no points, so the reader has to end with an empty
  // vector without ever meeting it.
  EXPECT_FALSE(stream.Data().contains("Points"));
  stream.SetPosition(0);
  TlmfImage back;
  back.LoadFromStream(stream);
  EXPECT_EQ(back.Width(), 10);
  EXPECT_EQ(back.Height(), 20);
  ASSERT_EQ(RecordClasses(back), QStringList({"TlmfPolyline"}));
  auto* polyline = static_cast<TlmfPolyline*>(back.Records()->Items(0));
  EXPECT_TRUE(polyline->Points.empty());
  EXPECT_EQ(polyline->Rect(), TRect(1, 2, 3, 4));
}

TEST(Lmf4, EveryRecordStreamsAndReadsBack) {
  TlmfImage image;
  image.SetWidth(300);
  image.SetHeight(200);
  {
    TlmfCanvas canvas(&image);
    canvas.Pen()->SetWidth(3);
    canvas.Pen()->SetStyle(psDashDot);
    canvas.Pen()->SetColor(clRed);
    canvas.Brush()->SetStyle(bsCross);
    canvas.Brush()->SetColor(clBlue);
    canvas.Font()->SetName("Liberation Serif");
    canvas.Font()->SetHeight(-17);
    canvas.Font()->SetStyle({fsBold, fsItalic});
    canvas.Font()->SetOrientation(900);
    canvas.MoveTo(1, 2);
    canvas.LineTo(-3, 4);
    // Both far coordinates lie outside the 16-bit range, so a stream that narrowed integers would
    // not give them back.
    canvas.Line(5, 6, 70000, -80000);
    // The last character is outside Latin-1, so the text must be streamed in a form that holds
    // Unicode.
    canvas.TextOut(9, 10, QStringLiteral("caf\u00e9 \u263A"));
    canvas.SetPixel(11, 12, clLime);
    canvas.SetClipRect(TRect(0, 0, 250, 150));
    canvas.Rectangle(13, 14, 15, 16);
    canvas.FillRect(TRect(17, 18, 19, 20));
    canvas.Ellipse(21, 22, 23, 24);
    // This bitmap is gone when the block ends, before the picture is saved, so the graph record
    // may not depend on the object it was given.
    TBitmap bitmap(2, 1);
    bitmap.Canvas()->SetPixel(1, 0, clRed);
    canvas.StretchDraw(TRect(25, 26, 27, 28), &bitmap);
    canvas.Polyline({TPoint(1, 1), TPoint(2, 3), TPoint(-4, 5)});
    canvas.Polygon({TPoint(0, 0), TPoint(9, 0), TPoint(0, 9)}, true);
    // 300 characters are more than a one-byte length can count (255), which calls for the long
    // string form.
    canvas.TextOut(0, 0, QString(300, u'x'));  // a long string
  }
  TMemoryStream stream;
  image.SaveToStream(stream);
  stream.SetPosition(0);
  TlmfImage back;
  back.LoadFromStream(stream);
  // Guards the casts below, which trust the class names.
  ASSERT_EQ(RecordClasses(back), RecordClasses(image));
  // Writing the copy gives the same bytes.
  TMemoryStream again;
  back.SaveToStream(again);
  // Equal bytes also cover the written properties that are not checked one by one below.
  EXPECT_EQ(again.Data(), stream.Data());

  const TlmfList* r = back.Records();
  // Returns the nth record of a class, counting from 0, or null when there are too few. The count
  // goes down only on a class match, because && stops before nth-- otherwise: with nth = 1 the
  // first match lowers it to 0 and the second is returned.
  auto find = [&](const char* cls, int nth = 0) -> TlmfObject* {
    for (int i = 0; i < r->Count(); ++i)
      if (r->Items(i)->ClassName() == QLatin1String(cls) && nth-- == 0) return r->Items(i);
    return nullptr;
  };
  auto* pen = static_cast<TlmfPen*>(find("TlmfPen"));
  EXPECT_EQ(pen->Pen()->Width(), 3);
  EXPECT_EQ(pen->Pen()->Style(), psDashDot);
  EXPECT_EQ(pen->Pen()->Color(), clRed);
  auto* brush = static_cast<TlmfBrush*>(find("TlmfBrush"));
  EXPECT_EQ(brush->Brush()->Style(), bsCross);
  EXPECT_EQ(brush->Brush()->Color(), clBlue);
  auto* font = static_cast<TlmfFont*>(find("TlmfFont"));
  EXPECT_EQ(font->Font()->Name(), "Liberation Serif");
  EXPECT_EQ(font->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(font->Height, -17);
  EXPECT_EQ(font->Rotation, 900);
  auto* line = static_cast<TlmfLine*>(find("TlmfLine"));
  EXPECT_EQ(line->px1, 70000);
  EXPECT_EQ(line->py1, -80000);
  EXPECT_EQ(static_cast<TlmfLineTo*>(find("TlmfLineTo"))->px, -3);
  EXPECT_EQ(static_cast<TlmfText*>(find("TlmfText"))->Text(), QStringLiteral("caf\u00e9 \u263A"));
  EXPECT_EQ(static_cast<TlmfText*>(find("TlmfText", 1))->Text(), QString(300, u'x'));
  EXPECT_EQ(static_cast<TlmfColor*>(find("TlmfColor"))->g, 0xFFFF);
  EXPECT_EQ(static_cast<TlmfClip*>(find("TlmfClip"))->Rect(), TRect(0, 0, 250, 150));
  EXPECT_EQ(static_cast<TlmfFillRect*>(find("TlmfFillRect"))->Rect(), TRect(17, 18, 19, 20));
  auto* graph = static_cast<TlmfGraph*>(find("TlmfGraph"));
  // The dynamic_cast shows that the graphic came back as its own class, and the pixel below that
  // its content came too.
  auto* bitmap = dynamic_cast<TBitmap*>(graph->Graph()->Graphic());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Canvas()->GetPixel(1, 0), clRed);
  auto* polygon = static_cast<TlmfPolygon*>(find("TlmfPolygon"));
  EXPECT_TRUE(polygon->Winding);
  EXPECT_EQ(polygon->Points, std::vector<TPoint>({TPoint(0, 0), TPoint(9, 0), TPoint(0, 9)}));
  EXPECT_EQ(static_cast<TlmfPolyline*>(find("TlmfPolyline"))->Points[2], TPoint(-4, 5));
}

TEST(Lmf4, LoadingAppendsToTheRecords) {
  TlmfImage image;
  {
    TlmfCanvas canvas(&image);
    canvas.MoveTo(1, 1);
  }
  TMemoryStream stream;
  image.SaveToStream(stream);
  stream.SetPosition(0);
  // Loading does not clear first: the one MoveTo recorded plus the one read make 2. A caller that
  // wants a replacement has to call Clear before.
  image.LoadFromStream(stream);
  EXPECT_EQ(image.Records()->Count(), 2);
}

TEST(Lmf4, UnknownRecordClassFailsAndKeepsWhatWasRead) {
  TlmfImage image;
  {
    TlmfCanvas canvas(&image);
    canvas.MoveTo(1, 1);
    canvas.Ellipse(0, 0, 5, 5);
  }
  TMemoryStream stream;
  image.SaveToStream(stream);
  QByteArray bytes = stream.Data();
  const qsizetype at = bytes.indexOf("TlmfEllipse");
  ASSERT_GE(at, 0);
  // Offset 4 is the E after "Tlmf". Swapping one letter keeps the name's length, so the rest of
  // the stream stays aligned and only the class lookup fails.
  bytes[at + 4] = 'X';  // TlmfXllipse
  TMemoryStream broken(bytes);
  TlmfImage back;
  EXPECT_THROW(back.LoadFromStream(broken), EClassNotFound);
  // The ellipse's pen and brush stand before it in the stream, so they were already read when the
  // exception came, and they stay in the picture.
  EXPECT_EQ(RecordClasses(back), QStringList({"TlmfMoveTo", "TlmfPen", "TlmfBrush"}));
}

namespace {

// A stream that names, as its one record, a class that is no record.
QByteArray StreamNaming(const QString& className) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteSignature();
  writer.WriteComponentHeader(QStringLiteral("TlmfList"), QString());
  // Ends the list's own properties. The next header opens its one child; the three ends after it
  // close that child's properties, its children, and the children of the list.
  writer.WriteListEnd();
  writer.WriteComponentHeader(className, QString());
  writer.WriteListEnd();
  writer.WriteListEnd();
  writer.WriteListEnd();
  return stream.Data();
}

// Counts the objects made of it.
class TCountedThing : public TComponent {
  KBO_CLASS(TCountedThing, TComponent)
 public:
  explicit TCountedThing(TComponent* owner) : TComponent(owner) { ++Made; }
  // Shared by all cases and not reset, so a single object made in one of them would fail the
  // checks that follow.
  static inline int Made = 0;
};

}  // namespace

KBO_CLASS_INFO(TCountedThing, c) {}

TEST(Lmf4, DamagedStreamsAreRefusedBeforeAnythingIsMade) {
  // The class is registered so that a lookup by name can find it. The refusal tested here is then
  // about the kind of class, not about an unknown name, which would raise EClassNotFound.
  kbo::RegisterClass(TCountedThing::StaticClassInfo());
  // Undoes the registration on every way out, including the early return of a failed ASSERT.
  const kbo::ScopeGuard registered([] { kbo::UnRegisterClass(TCountedThing::StaticClassInfo()); });
  // A polyline whose count claims far more points than follow it.
  TlmfImage image;
  const TPoint points[] = {TPoint(1, 2), TPoint(3, 4)};
  image.EditRecords()->Add(new TlmfPolyline(points, 2, TRect(0, 0, 5, 5)));
  TMemoryStream written;
  image.SaveToStream(written);
  QByteArray huge = written.Data();
  // Looks for the count 2 together with the first X, 1, both as little-endian 32-bit integers; the
  // count alone would be a weaker pattern.
  const qsizetype count = huge.indexOf(QByteArray("\x02\0\0\0\x01\0\0\0", 8));
  ASSERT_GT(count, 0);
  // Sets the count to 0x7FFFFFFF, the largest signed 32-bit value, without changing the length of
  // the data.
  huge.replace(count, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));

  struct Case {
    const char* Name;
    QByteArray Bytes;
    const char* Message;
  };
  const Case cases[] = {
      {"a class that is no record", StreamNaming(QStringLiteral("TCountedThing")),
       "Invalid record class TCountedThing"},
      {"a graphic", StreamNaming(QStringLiteral("TlmfImage")), "Invalid record class TlmfImage"},
      {"a point count beyond the data", huge, "Error reading TlmfPolyline.Points: Invalid point count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryStream stream(c.Bytes);
    TlmfImage back;
    // The whole text is compared, so the message must name the refused class, or the record and
    // property being read.
    EXPECT_EQ(MessageOf<EReadError>([&] { back.LoadFromStream(stream); }).toStdString(), c.Message);
    EXPECT_EQ(TCountedThing::Made, 0);
  }
}

TEST(Lmf4, AssignCopiesTheRecordsAndRefusesOtherTargets) {
  TlmfImage image;
  image.SetWidth(10);
  image.SetHeight(20);
  {
    TlmfCanvas canvas(&image);
    canvas.TextOut(1, 2, "x");
  }
  TlmfImage copy;
  copy.Assign(&image);
  EXPECT_EQ(RecordClasses(copy), RecordClasses(image));
  EXPECT_EQ(copy.Width(), 10);
  EXPECT_EQ(copy.Height(), 20);
  TPen pen;
  // A pen cannot take a picture's content, so the copy must fail with the conversion error instead
  // of leaving the pen silently unchanged.
  EXPECT_THROW(pen.Assign(&image), EConvertError);
  // a picture holds a copy through the graphic registry
  TPicture picture;
  picture.SetGraphic(&image);
  ASSERT_NE(dynamic_cast<TlmfImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Graphic()->Width(), 10);
  TMemoryStream data;
  picture.WriteData(data);
  data.SetPosition(0);
  // Starts without a graphic, so the class to make has to come from the data itself.
  TPicture back;
  back.ReadData(data);
  ASSERT_NE(dynamic_cast<TlmfImage*>(back.Graphic()), nullptr);
  EXPECT_EQ(RecordClasses(*static_cast<TlmfImage*>(back.Graphic())), RecordClasses(image));
}

TEST(Lmf4, ReplayLockIsRecursive) {
  TlmfImage image;
  image.SetWidth(10);
  image.SetHeight(10);
  {
    TlmfCanvas canvas(&image);
    canvas.LineTo(3, 3);
  }
  std::lock_guard<std::recursive_mutex> guard(image.ReplayLock());
  TCanvas target;
  image.Draw(&target, TRect(0, 0, 10, 10));  // same thread: no deadlock
  // The pen position proves that the replay really ran under the held lock; the scale is 1, so the
  // line ends where it was recorded.
  EXPECT_EQ(target.PenPos(), TPoint(3, 3));
}

namespace {

// A picture made in memory, Levels pictures deep in all: each draws the one
// before over the whole of itself, and the innermost draws a line to (3, 3).
kbo::Owned<TlmfImage> NestedInMemory(int levels) {
  // With levels = 3 the first pass records the line, the second draws that picture into a new one,
  // and the third wraps it once more. With 0 the result is a picture without size or records.
  auto image = kbo::MakeOwned<TlmfImage>();
  for (int level = 0; level < levels; ++level) {
    auto outer = kbo::MakeOwned<TlmfImage>();
    outer->SetWidth(10);
    outer->SetHeight(10);
    {
      TlmfCanvas canvas(outer.get());
      if (level == 0)
        canvas.LineTo(3, 3);
      else
        canvas.StretchDraw(TRect(0, 0, 10, 10), image.get());
    }
    // Lets go of the inner picture once it has been drawn, so the outer one's record must keep the
    // content alive by itself.
    image = std::move(outer);
  }
  return image;
}

}  // namespace

// The nesting a reader refuses is bounded for drawing and writing too: a
// picture made deeper in memory draws nothing below the bound and is not
// written.
TEST(Lmf4, PicturesNestedPastTheBoundDrawNothingThereAndAreNotWritten) {
  // Tests both sides of the limit: the deepest nesting allowed and one level more.
  for (const int levels : {TlmfImage::MaxNesting, TlmfImage::MaxNesting + 1}) {
    SCOPED_TRACE(levels);
    const bool within = levels <= TlmfImage::MaxNesting;
    const kbo::Owned<TlmfImage> image = NestedInMemory(levels);
    TCanvas target;
    image->Draw(&target, TRect(0, 0, 10, 10));
    // Only the innermost picture has a line, and every level is drawn at scale 1, so the pen
    // reaches (3, 3) exactly when the replay got all the way down.
    EXPECT_EQ(target.PenPos() == TPoint(3, 3), within);
    TMemoryStream out;
    if (within) {
      image->SaveToStream(out);
      out.SetPosition(0);
      TlmfImage back;
      back.LoadFromStream(out);
      EXPECT_EQ(RecordClasses(back), RecordClasses(*image));
    } else {
      EXPECT_EQ(MessageOf<EWriteError>([&] { image->SaveToStream(out); }).toStdString(),
                "Pictures nested more than 32 deep");
    }
  }
}

// A copy shares the records until one of the two changes its own.
TEST(Lmf4, CopiesShareTheRecordsUntilOneChanges) {
  TlmfImage image;
  image.SetWidth(10);
  image.SetHeight(10);
  {
    TlmfCanvas canvas(&image);
    canvas.LineTo(3, 3);
  }
  const QStringList recorded = RecordClasses(image);
  TlmfImage copy;
  copy.Assign(&image);
  // Compares addresses, not contents: after Assign both pictures use the same list.
  EXPECT_EQ(copy.Records(), image.Records());
  {
    // Recording into the copy must first give it a list of its own, holding the old records
    // followed by the new ones.
    TlmfCanvas canvas(&copy);
    canvas.LineTo(5, 5);
  }
  EXPECT_NE(copy.Records(), image.Records());
  EXPECT_EQ(RecordClasses(image), recorded);
  EXPECT_EQ(RecordClasses(copy).mid(0, recorded.size()), recorded);
  EXPECT_GT(copy.Records()->Count(), recorded.size());
  TlmfImage other;
  other.Assign(&image);
  // The size is kept with the records, so setting it is a change too and must part the two
  // pictures before anything is written.
  other.SetWidth(20);
  other.Clear();
  EXPECT_EQ(image.Width(), 10);
  EXPECT_EQ(RecordClasses(image), recorded);
  EXPECT_EQ(other.Width(), 20);
  EXPECT_EQ(other.Records()->Count(), 0);
}

TEST(Lmf4, AnEmptyPictureSizeDrawsNothing) {
  TlmfImage image;
  {
    TlmfCanvas canvas(&image);
    canvas.LineTo(3, 3);
  }
  ProbeCanvas probe(&image);
  // Width and height were never set, so a scale would mean dividing by 0. Draw makes no line or
  // pen move at all, not even the initial one.
  image.Draw(&probe, TRect(0, 0, 10, 10));
  EXPECT_TRUE(probe.Calls.isEmpty());
}

// --- Replay against direct drawing ---

namespace {

// How Scene turns its own coordinates, pen widths and font heights into those of the target.
// Recording uses the identity, DrawDirect the arithmetic a replay is expected to use.
struct Mapping {
  std::function<int(int)> X, Y, Width, FontHeight;
};

// One drawing of lines, shapes, pixels, text and a picture, through Map.
void Scene(TCanvas* c, const Mapping& m, TBitmap* bitmap) {
  auto X = m.X;
  auto Y = m.Y;
  c->Pen()->SetColor(clBlack);
  c->Pen()->SetWidth(m.Width(1));
  c->Brush()->SetStyle(bsClear);
  c->Brush()->SetColor(clNone);
  c->MoveTo(X(4), Y(4));
  c->LineTo(X(60), Y(4));
  c->LineTo(X(60), Y(30));
  c->Line(X(4), Y(8), X(40), Y(30));
  c->Pen()->SetWidth(m.Width(3));
  c->Pen()->SetColor(clBlue);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clYellow);
  c->Rectangle(X(70), Y(4), X(110), Y(30));
  c->Brush()->SetStyle(bsDiagCross);
  c->Brush()->SetColor(clGreen);
  c->Ellipse(X(120), Y(4), X(170), Y(40));
  c->Pen()->SetWidth(m.Width(1));
  // A broken pen together with a solid brush makes the replay restore both the gap brush and the
  // fill brush in the right order.
  c->Pen()->SetStyle(psDash);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clRed);
  c->Polygon({TPoint(X(10), Y(40)), TPoint(X(50), Y(45)), TPoint(X(20), Y(70))});
  c->Pen()->SetStyle(psSolid);
  c->Polyline({TPoint(X(60), Y(40)), TPoint(X(90), Y(70)), TPoint(X(110), Y(40))});
  c->FillRect(TRect(X(120), Y(50), X(140), Y(60)));
  c->SetPixel(X(150), Y(55), clBlue);
  c->StretchDraw(TRect(X(160), Y(50), X(180), Y(70)), bitmap);
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetName("Liberation Sans");
  c->Font()->SetHeight(m.FontHeight(-14));
  c->Font()->SetColor(clMaroon);
  c->TextOut(X(10), Y(80), "Replay 123");
  c->Font()->SetStyle({fsBold});
  c->Font()->SetHeight(m.FontHeight(-11));
  c->TextOut(X(110), Y(80), "bold");
}

QImage DrawDirect(double sx, double sy, int w, int h, TBitmap* bitmap) {
  auto trunc = [](double v) { return int(std::trunc(v)); };
  // Coordinates are cut towards zero, while widths and font heights are rounded half to even and
  // follow sy. At 0.5, Y(45) is 22, a pen of 3 gives 1.5 and so 2, and a font of -11 gives -5.5
  // and so -6. Font heights come out negative and at least 1 in size, which suits Scene because it
  // passes only negative ones.
  Mapping m{[=](int x) { return trunc(x * sx); }, [=](int y) { return trunc(y * sy); },
            [=](int wd) { return int(std::nearbyint(wd * sy)); },
            [=](int fh) { return -std::max(1, std::abs(int(std::nearbyint(fh * sy)))); }};
  Surface s(w, h);
  Scene(s.Canvas.get(), m, bitmap);
  // The canvas draws into s.Image, so its handle is released before the image is handed out, as
  // Surface does before it reads pixels.
  s.Canvas->ReleaseHandle();
  return s.Image;
}

QImage Replay(TlmfImage& picture, int w, int h) {
  Surface s(w, h);
  // The rectangle fills the whole surface, so the scales are w and h divided by the picture's own
  // size.
  picture.Draw(s.Canvas.get(), TRect(0, 0, w, h));
  s.Canvas->ReleaseHandle();
  return s.Image;
}

// Walks the size of a, so b must be at least as large.
int DifferentPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace

TEST(Lmf4, ReplayAtScalesOneTwoAndHalfDrawsAsDirectDrawing) {
  TBitmap bitmap(2, 2);
  bitmap.Canvas()->SetPixel(0, 0, clRed);
  bitmap.Canvas()->SetPixel(1, 1, clBlue);
  TlmfImage picture;
  picture.SetWidth(200);
  picture.SetHeight(100);
  {
    TlmfCanvas canvas(&picture);
    Mapping identity{[](int v) { return v; }, [](int v) { return v; }, [](int v) { return v; },
                     [](int v) { return v; }};
    // Recorded once and replayed at every scale below, so a replay must not alter the records.
    Scene(&canvas, identity, &bitmap);
  }
  for (double scale : {1.0, 2.0, 0.5}) {
    const int w = int(200 * scale), h = int(100 * scale);
    const QImage replayed = Replay(picture, w, h);
    const QImage direct = DrawDirect(scale, scale, w, h, &bitmap);
    EXPECT_EQ(DifferentPixels(replayed, direct), 0) << "scale " << scale;
    // Two blank images would also be equal, so at least some drawing is required: more than 2
    // percent of the pixels, which is 400 of 20000 at scale 1.
    int ink = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ink += (replayed.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, w * h / 50) << "scale " << scale;
  }
  // different scales across and down: fonts follow ScaleY only
  const QImage replayed = Replay(picture, 300, 100);
  EXPECT_EQ(DifferentPixels(replayed, DrawDirect(1.5, 1.0, 300, 100, &bitmap)), 0);
}
