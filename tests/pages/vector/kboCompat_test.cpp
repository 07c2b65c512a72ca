// The compatibility unit.
#include <gtest/gtest.h>

#include "pages/vector/kboCompat.h"
#include "platform/io/kboStreams.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Surface;

// Checks the list, metafile, enumeration, text and button helpers of the compatibility unit
// against exact results. Drawing is tested in two ways: a canvas opened on a metafile is judged by
// the records it leaves there, one on a pixel surface by the ink or colours that appear. The
// record checks index into the list and cast without a type test, so they depend on how many
// records each call adds and in what order. The long names serve the lookup tests, which need
// names lying far into the type information.
KBO_ENUM(TLongNamesForTest, lnAlphaAlphaAlphaAlphaAlphaAlphaAlphaAlphaAlphaAlphaAlphaAlphaAlphaAlpha,
         lnBravoBravoBravoBravoBravoBravoBravoBravoBravoBravoBravoBravoBravoBravo,
         lnCharlieCharlieCharlieCharlieCharlieCharlieCharlieCharlieCharlieCharlie,
         lnDeltaDeltaDeltaDeltaDeltaDeltaDeltaDeltaDeltaDeltaDeltaDeltaDeltaDelta,
         lnEchoEchoEchoEchoEchoEchoEchoEchoEchoEchoEchoEchoEchoEchoEchoEchoEchoEcho,
         lnFoxtrotFoxtrotFoxtrotFoxtrotFoxtrotFoxtrotFoxtrotFoxtrotFoxtrotFoxtrot,
         lnGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolf)
KBO_ENUM(TShortNamesForTest, snOne, snTwo, snThree)

TEST(Compat, WideStringsIsTheStringListOfTheSystem) {
  TWideStrings lines;
  EXPECT_EQ(lines.ClassName(), "TWideStrings");
  EXPECT_TRUE(lines.InheritsFrom(TStringList::StaticClassInfo()));
  lines.SetText(QStringLiteral("Stra\u00dfe\r\n\u041f\u0440\u0438\u0432\u0435\u0442\n\nlast"));
  ASSERT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("Stra\u00dfe"));
  EXPECT_EQ(lines[1], QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"));
  EXPECT_EQ(lines[2], QString());
  // Both CR LF and a bare LF ended a line on the way in, but Text writes a single LF after every
  // line, including the last, which had none.
  EXPECT_EQ(lines.Text(), QStringLiteral("Stra\u00dfe\n\u041f\u0440\u0438\u0432\u0435\u0442\n\nlast\n"));
  // display lines keep a flag word as the line's object
  TObject* flag = reinterpret_cast<TObject*>(intptr_t(3));
  // The value 3 is no address of an object, so nothing may dereference what GetObject returns
  // here.
  lines.AddObject("para", flag);
  EXPECT_EQ(lines.GetObject(4), flag);
  lines.Delete(0);
  EXPECT_EQ(lines.IndexOf("LAST"), 2);
  TStringList plain;
  plain.Assign(&lines);
  EXPECT_EQ(plain.Count(), 4);
  TWideStrings copy;
  copy.Assign(&plain);
  EXPECT_TRUE(copy.Equals(lines));
  TMemoryStream stream;
  copy.SaveToStream(stream);
  // Loading has to start at the first byte, so the stream is rewound after the save.
  stream.SetPosition(0);
  TWideStrings loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(loaded[0], QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"));
}

TEST(Compat, MetafileIsTheVectorPictureWithAnEnhancedFlag) {
  TMetafile metafile;
  EXPECT_TRUE(metafile.InheritsFrom(TlmfImage::StaticClassInfo()));
  const kbo::PropInfo* enhanced = TMetafile::StaticClassInfo().FindProperty("Enhanced");
  ASSERT_NE(enhanced, nullptr);
  EXPECT_EQ(enhanced->Kind, kbo::TypeKind::Boolean);
  metafile.SetEnhanced(false);
  EXPECT_FALSE(metafile.Enhanced());
}

TEST(Compat, MetafileCanvasRecordsWithASolidBrushOnItsOwnDevice) {
  TMetafile metafile;
  TMetafileCanvas canvas(&metafile, 0);
  EXPECT_FALSE(canvas.TextOnly());
  EXPECT_TRUE(canvas.IsRecordingCanvas());
  EXPECT_FALSE(canvas.IsPrinterCanvas());
  EXPECT_EQ(canvas.Brush()->Style(), bsSolid);
  EXPECT_EQ(canvas.DeviceWidth(), 1);
  EXPECT_NE(canvas.Handle(), nullptr);
  canvas.FillRect(TRect(0, 0, 2, 2));
  // The count is asserted first because the next line takes record 1 and casts it unchecked to a
  // brush.
  ASSERT_EQ(metafile.Records()->Count(), 3);
  EXPECT_EQ(static_cast<TlmfBrush*>(metafile.Records()->Items(1))->Brush()->Style(), bsSolid);
}

TEST(Compat, MetafileDrawnIntoATargetRectangle) {
  TMetafile metafile;
  metafile.SetWidth(20);
  metafile.SetHeight(10);
  {
    // The inner block destroys the canvas, and so ends the recording, before the metafile is
    // drawn.
    TMetafileCanvas canvas(&metafile, 0);
    canvas.Pen()->SetColor(clBlack);
    canvas.Brush()->SetColor(clBlack);
    canvas.Polygon({TPoint(0, 0), TPoint(9, 0), TPoint(9, 9), TPoint(0, 9)});
  }
  Surface s(60, 30);
  // The 20 by 10 picture fills a 40 by 20 target, so (9, 9) lands on 10 + 2 * 9 = 28 and 5 + 2 * 9
  // = 23. The ink rectangle excludes its right and bottom edges, hence 29 and 24 for ink whose
  // last pixel is at 28 and 23.
  s.Canvas->StretchDraw(TRect(10, 5, 50, 25), &metafile);  // twice the size
  // corners (10, 5) and (28, 23); the pen is 2 pixels wide now, reaching one
  // pixel further up and left
  EXPECT_EQ(s.Ink(TRect(0, 0, 60, 30)), TRect(9, 4, 29, 24));
}

TEST(Compat, EnumerationHelpers) {
  const kbo::EnumInfo* shortNames = &kbo::EnumOf<TShortNamesForTest>();
  EXPECT_EQ(GetEnumValue(shortNames, QString()), -1);
  // Lookup by name ignores case, and an empty or unknown name gives -1 rather than an error.
  EXPECT_EQ(GetEnumValue(shortNames, "snTHREE"), 2);
  EXPECT_EQ(GetEnumValue(shortNames, "snFour"), -1);
  EXPECT_EQ(GetEnumName(shortNames, 1), "snTwo");
  // The three names have the indexes 0 to 2, so 3 is the first one out of range and gives an empty
  // string.
  EXPECT_EQ(GetEnumName(shortNames, 3), QString());
  EXPECT_EQ(GetEnumValue(&BooleanTypeInfo(), "true"), 1);
  EXPECT_EQ(GetEnumValue(&BooleanTypeInfo(), "False"), 0);
  EXPECT_EQ(GetEnumName(&BooleanTypeInfo(), 1), "True");
  EXPECT_EQ(GetEnumName(&BooleanTypeInfo(), 2), QString());
  // long names, far past the first few hundred bytes of the type information
  const kbo::EnumInfo* longNames = GetTypeData(&kbo::EnumOf<TLongNamesForTest>());
  EXPECT_EQ(
      GetEnumValue(longNames, "LNGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLFGOLF"),
      6);
  EXPECT_EQ(GetEnumName(longNames, 6),
            "lnGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolfGolf");
  // This compares addresses: the helper must lead back to the one shared descriptor, not to an
  // equal copy.
  EXPECT_EQ(GetTypeDataOfCopy(kbo::EnumOf<TLongNamesForTest>()), longNames);
  // the type information of published properties
  EXPECT_EQ(PropTypeInfo(*TMetafile::StaticClassInfo().FindProperty("Enhanced")), &BooleanTypeInfo());
  EXPECT_EQ(PropTypeInfo(*TPen::StaticClassInfo().FindProperty("Style")), &kbo::EnumOf<TPenStyle>());
  // Null is a regular answer for a property without enumeration information.
  EXPECT_EQ(PropTypeInfo(*TPen::StaticClassInfo().FindProperty("Width")), nullptr);
}

TEST(Compat, SmallWrappers) {
  EXPECT_TRUE(IsDoubleByteLead(0xC4));
  EXPECT_TRUE(IsDoubleByteLead(0xC5));
  // Only 0xC4 and 0xC5 count as lead bytes; their direct neighbours on both sides are refused.
  EXPECT_FALSE(IsDoubleByteLead(0xC3));
  EXPECT_FALSE(IsDoubleByteLead(0xC6));
  EXPECT_EQ(AdjustDrawTextFlags(DT_WORDBREAK | DT_RIGHT), DT_WORDBREAK | DT_RIGHT);
  EXPECT_GT(GetDoubleClickTime(), 0);
  EXPECT_EQ(GetParentForm(nullptr), nullptr);
  const QString s = QStringLiteral("\u00e9\u263A");
  EXPECT_EQ(TextFromUTF8(s), s);
  EXPECT_EQ(TextToUTF8(s), s);
  // These two bytes are already the UTF-8 form of U+00E9 and must not be encoded a second time.
  EXPECT_EQ(TextToUTF8(QByteArray("\xc3\xa9")), QByteArray("\xc3\xa9"));
}

TEST(Compat, CanvasExtTextOutRecordsOnAMetafileCanvas) {
  TMetafile metafile;
  TMetafileCanvas canvas(&metafile, 0);
  canvas.SetTextOnly(true);
  const TRect r(1, 2, 100, 30);
  EXPECT_TRUE(CanvasExtTextOut(&canvas, 5, 6, ETO_CLIPPED, &r, "abcdef", 3, nullptr));
  ASSERT_EQ(metafile.Records()->Count(), 1);
  auto* text = static_cast<TlmfText*>(metafile.Records()->Items(0));
  // The count of 3 limits the text, although the string passed in goes on.
  EXPECT_EQ(text->Text(), "abc");
  EXPECT_EQ(text->TextBounds(), r);
  EXPECT_EQ(text->px, 5);
  // a count that ends inside a character takes the character whole
  EXPECT_TRUE(CanvasExtTextOut(&canvas, 0, 0, 0, &r, "a\xc3\xa9z", 2, nullptr));
  // The bytes are a, C3, A9, z. A count of 2 stops after C3, so A9 is taken as well and z is left
  // out.
  EXPECT_EQ(static_cast<TlmfText*>(metafile.Records()->Items(1))->Text(), QStringLiteral("a\u00e9"));
}

TEST(Compat, CanvasExtTextOutDrawsThroughThePlatformElsewhere) {
  Surface s(80, 30);
  s.Canvas->Font()->SetName("Arial");
  s.Canvas->Font()->SetHeight(-16);
  s.Canvas->SetBkMode(TRANSPARENT);
  const TRect r(0, 0, 80, 30);
  const int adv[3] = {20, 20, 20};
  EXPECT_TRUE(CanvasExtTextOut(s.Canvas.get(), 2, 2, ETO_CLIPPED, &r, "IIIxyz", 3, adv));
  const TRect ink = s.Ink(r);
  EXPECT_GE(ink.Width(), 40);  // three characters 20 pixels apart
  // With advances of 20 the characters start at 2, 22 and 42, and the third cell ends at 62. Ink
  // beyond that would mean that the count was ignored and "xyz" drawn too.
  EXPECT_LT(ink.Right, 2 + 60);
}

TEST(Compat, DrawButtonFaceAnswersTheInnerRectangle) {
  Surface s(20, 10);
  EXPECT_EQ(DrawButtonFace(s.Canvas.get(), TRect(0, 0, 20, 10), 1, bsNew, false, false, false),
            TRect(1, 1, 18, 8));
  // The handle is released before the pixels of the image are read.
  s.Canvas->ReleaseHandle();
  EXPECT_EQ(FromQColor(s.Image.pixelColor(19, 9)), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(FromQColor(s.Image.pixelColor(0, 0)), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(FromQColor(s.Image.pixelColor(18, 8)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(FromQColor(s.Image.pixelColor(5, 5)), ColorToRGB(clBtnFace));
  Surface d(20, 10);
  // The pressed button answers a rectangle of the same 17 by 7 size, moved one pixel right and
  // down, and its top left edges take the dark colours.
  EXPECT_EQ(DrawButtonFace(d.Canvas.get(), TRect(0, 0, 20, 10), 1, bsNew, false, true, false),
            TRect(2, 2, 19, 9));
  d.Canvas->ReleaseHandle();
  EXPECT_EQ(FromQColor(d.Image.pixelColor(0, 0)), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(FromQColor(d.Image.pixelColor(1, 1)), ColorToRGB(clBtnShadow));
  Surface old(20, 10);
  EXPECT_EQ(DrawButtonFace(old.Canvas.get(), TRect(0, 0, 20, 10), 2, bsWin31, true, false, false),
            TRect(1, 1, 18, 8));
  old.Canvas->ReleaseHandle();
  // Rounding leaves the corner pixel in the face colour, so the frame starts one pixel further
  // along at (1, 0).
  EXPECT_EQ(FromQColor(old.Image.pixelColor(0, 0)), ColorToRGB(clBtnFace));  // rounded corner
  EXPECT_EQ(FromQColor(old.Image.pixelColor(1, 0)), ColorToRGB(clWindowFrame));
  EXPECT_EQ(FromQColor(old.Image.pixelColor(1, 1)), ColorToRGB(clBtnHighlight));
}
