// The graphics library of scripts: its names, drawing on a bitmap's canvas
// in each language, and the errors that keep a script inside its bitmap,
// its size caps and its file-access policy.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboFont.h"
#include "platform/graphics/kboPicture.h"
#include "script/core/zq_ilimits.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/exception_message.h"
#include "tests/script/classes/zq_classes_fixture.h"

namespace {

using ZqGraphicsLib = ZqClassesLib;

TEST_F(ZqGraphicsLib, ColoursAndEnumerations) {
  const struct {
    const char* Name;
    // Wide enough to compare a system colour with its sign: int32_t(0x8000000F) widens to
    // -2147483633, not to 2147483663, and the script's variable has to give the same negative
    // number.
    int64_t Value;
  } cases[] = {
      {"clBlack", 0},
      {"clRed", 0xFF},  // red in the low byte
      {"clBlue", 0xFF0000},
      {"clMoneyGreen", 0xC0DCC0},
      {"clNone", 536870911},
      {"clDefault", 0x20000000},
      {"clScrollBar", INT32_MIN},  // the system colours are negative
      {"clBtnFace", int32_t(0x8000000F)},
      {"clForm", int32_t(0x8000001F)},
      {"psClear", 5},
      {"psInsideFrame", 6},
      {"fsBold", 1},
      {"fsUnderline", 8},
      {"fpFixed", 2},
      {"pmCopy", 4},
      {"pmNotXor", 15},
      {"bsDiagCross", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(S->Variables(QLatin1String(c.Name)).AsInt64(), c.Value) << c.Name;
  // The colour table goes on past clForm with roles the scripts don't know.
  EXPECT_EQ(S->Find(QStringLiteral("clForeground")), nullptr);
  // Find gives null for a name the script doesn't have, so this fails as soon as the platform's
  // further brush style is registered.
  EXPECT_EQ(S->Find(QStringLiteral("bsImage")), nullptr);
}

// A script's pen style is the platform's: psClear draws no outline.
TEST_F(ZqGraphicsLib, PenStylesOfTheScriptsDraw) {
  auto* b = Host<TBitmap>(QStringLiteral("B"), 10, 10);
  Pascal(
      "begin B.Canvas.Pen.Style := psClear; B.Canvas.Brush.Color := clRed; B.Canvas.Rectangle(0, 0, 8, 8);"
      " Print(B.Canvas.Pen.Style) end.");
  EXPECT_EQ(Printed(), QStringList{"5"});
  EXPECT_EQ(b->Canvas()->Pen()->Style(), psClear);
  // The corner (0, 0) lies on the rectangle's outline. A pen that drew would leave its own colour
  // there, so red shows that the brush's fill reached the edge.
  EXPECT_EQ(b->Canvas()->GetPixel(0, 0), clRed);
}

// The same figure in each language: a blue-edged red square, a lime pixel,
// a line; the bitmap is probed where each lies.
TEST_F(ZqGraphicsLib, DrawingOnABitmapInEachLanguage) {
  const struct {
    const char* Language;
    const char* Program;
  } cases[] = {
      {"PascalScript",
       "begin with B.Canvas do begin Brush.Color := clRed; Pen.Color := clBlue; Rectangle(2, 2, 12, 12);"
       " Pixels[15, 15] := clLime; MoveTo(0, 18); LineTo(20, 18); Print(Pixels[5, 5]) end end."},
      {"C++Script",
       "{ B.Canvas.Brush.Color = clRed; B.Canvas.Pen.Color = clBlue; B.Canvas.Rectangle(2, 2, 12, 12);"
       " B.Canvas.Pixels[15, 15] = clLime; B.Canvas.MoveTo(0, 18); B.Canvas.LineTo(20, 18);"
       " Print(B.Canvas.Pixels[5, 5]); }"},
      {"BasicScript",
       "B.Canvas.Brush.Color = clRed\nB.Canvas.Pen.Color = clBlue\nB.Canvas.Rectangle(2, 2, 12, 12)\n"
       "B.Canvas.Pixels[15, 15] = clLime\nB.Canvas.MoveTo(0, 18)\nB.Canvas.LineTo(20, 18)\n"
       "Print(B.Canvas.Pixels[5, 5])\n"},
      {"JScript",
       "B.Canvas.Brush.Color = clRed; B.Canvas.Pen.Color = clBlue; B.Canvas.Rectangle(2, 2, 12, 12);"
       " B.Canvas.Pixels[15, 15] = clLime; B.Canvas.MoveTo(0, 18); B.Canvas.LineTo(20, 18);"
       " Print(B.Canvas.Pixels[5, 5]);"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    // A new bitmap under the same name for each language, so that the probes can't pass on pixels
    // drawn by the language before.
    auto* b = Host<TBitmap>(QStringLiteral("B"), 20, 20);
    Printed().clear();
    Run(c.Language, QString::fromUtf8(c.Program));
    // A colour prints as its plain number, here 255 for clRed.
    EXPECT_EQ(Printed(), QStringList{QString::number(clRed)});
    const QImage& image = b->Image();
    const struct {
      int X, Y;
      // The rectangle (2, 2, 12, 12) leaves out its right and bottom bounds: (11, 11) is still the
      // blue edge, while (12, 12) has the white of an untouched bitmap. The colours are built with
      // qRgb because a QRgb holds red in its high colour byte, where clRed has it in the lowest.
      QRgb Colour;
    } probes[] = {{5, 5, qRgb(255, 0, 0)},       {2, 7, qRgb(0, 0, 255)},   {11, 11, qRgb(0, 0, 255)},
                  {12, 12, qRgb(255, 255, 255)}, {15, 15, qRgb(0, 255, 0)}, {10, 18, qRgb(0, 0, 255)},
                  {0, 0, qRgb(255, 255, 255)}};
    // The mask drops the alpha byte. qRgb sets it to 255, and the test makes no claim about what
    // the bitmap's image holds there.
    for (const auto& p : probes)
      EXPECT_EQ(image.pixel(p.X, p.Y) & 0xFFFFFF, p.Colour & 0xFFFFFF) << p.X << "," << p.Y;
  }
}

TEST_F(ZqGraphicsLib, TextPicturesAndFonts) {
  auto* b = Host<TBitmap>(QStringLiteral("B"), 40, 20);
  auto* small = Host<TBitmap>(QStringLiteral("Small"), 2, 2);
  // Filled by the host before the script runs, so that navy found on B can only come from the
  // script's two draw calls.
  small->Canvas()->Brush()->SetColor(clNavy);
  small->Canvas()->FillRect(0, 0, 2, 2);
  // The text height is compared with a loose bound because it depends on the fonts installed. G is
  // declared as TGraphic but created as a TBitmap, and ClassName has to name the class created.
  Pascal(
      "var F: TFont; G: TGraphic; begin F := TFont.Create; F.Name := 'Arial'; F.Size := 20;"
      " B.Canvas.Font := F; Print(B.Canvas.TextHeight('Xg') > 15); Print(B.Canvas.TextWidth('') = 0);"
      " B.Canvas.StretchDraw(20, 0, 40, 10, Small); B.Canvas.Draw(0, 18, Small);"
      " G := TBitmap.Create; Print(G.ClassName); G.Width := 3; G.Height := 4; Print(G.Width * G.Height);"
      " F.Free; G.Free end.");
  EXPECT_EQ(Printed(), (QStringList{"True", "True", "TBitmap", "12"}));
  // StretchDraw(20, 0, 40, 10) spreads the 2 x 2 picture over columns 20 to 39 and rows 0 to 9, so
  // (30, 5) lies well inside it. Drawn unscaled, the picture would end at column 21.
  EXPECT_EQ(b->Canvas()->GetPixel(30, 5), clNavy);
  // Draw(0, 18) keeps the picture's own size and covers columns 0 and 1 of rows 18 and 19; this is
  // its last pixel.
  EXPECT_EQ(b->Canvas()->GetPixel(1, 19), clNavy);
  // The script has freed F by now, so the canvas must have taken over the font's values and not
  // the object.
  EXPECT_EQ(b->Canvas()->Font()->Name(), QStringLiteral("Arial"));
}

// What a script can't do to a canvas or a bitmap is a script error that
// try ... except catches; the program goes on.
TEST_F(ZqGraphicsLib, OutOfRangeAndSurfacelessAreScriptErrors) {
  Host<TBitmap>(QStringLiteral("B"), 10, 10);
  const struct {
    const char* Body;
    const char* Message;
  } cases[] = {
      {"Print(B.Canvas.Pixels[10, 0]);", "Pixel (10, 0) is outside the canvas of 10 x 10 pixels"},
      {"B.Canvas.Pixels[-1, 3] := clRed;", "Pixel (-1, 3) is outside the canvas of 10 x 10 pixels"},
      {"C := TCanvas.Create; C.Rectangle(0, 0, 5, 5);", "The canvas has no drawing surface"},
      {"C := TCanvas.Create; Print(C.Pixels[0, 0]);", "The canvas has no drawing surface"},
      {"B.Width := 100000; B.Height := 100000;",
       "A picture of 10000000000 pixels is more than the 67108864 a script may have"},
      {"B.Canvas.Draw(0, 0, nil);", "A TGraphic is needed, not nil"},
  };
  // C is set to nil first because only some of the bodies create a canvas, and the clean-up after
  // the try frees it only if one did. "alive" is printed after that, which shows that the program
  // went on past the error.
  for (const auto& c : cases)
    ExpectPrinted(
        "var C: TCanvas; begin C := nil; try %1 except Print(ExceptionMessage) end; "
        "if C <> nil then C.Free; Print('alive') end.",
        {{c.Body, {QLatin1String(c.Message), "alive"}}});
  // The bitmap kept its size through the refused resize.
  Pascal("begin Print(B.Width) end.");
  // The width is 100000 and not 10 because the two assignments are judged one by one. The first
  // makes 100000 x 10 = 1,000,000 pixels, below the cap of 67108864, and is accepted; only the
  // height, which would make 10,000,000,000, is refused.
  EXPECT_EQ(Printed(), QStringList{"100000"});
}

// Pixels past the program's pixel budget are a script error too, below the
// scripts' cap; the bitmap is kept.
TEST_F(ZqGraphicsLib, APictureOverThePixelBudgetIsAScriptError) {
  // The limits are one object shared by the whole process, so the old cap is kept here and put
  // back at the end for the tests that follow.
  const int64_t cap = zqScriptLimits().PicturePixels;
  // 2^40 is far above the 10,000,000,000 pixels asked for below, so the scripts' own cap lets the
  // resize through and the refusal has to come from the bitmap.
  zqScriptLimits().PicturePixels = int64_t(1) << 40;
  Host<TBitmap>(QStringLiteral("B"), 1, 1);
  // The height goes first and is accepted, as 1 x 100000 pixels are few. The width is then refused
  // and stays at 1, which is what the second Print shows.
  ExpectPrinted("begin try %1 except Print(ExceptionClassName) end; Print(B.Width) end.",
                {{"B.Height := 100000; B.Width := 100000;", {"EInvalidGraphic", "1"}}});
  zqScriptLimits().PicturePixels = cap;
}

// A policy that allows one folder alone.
class FolderOnly : public TzqFileAccessPolicy {
 public:
  explicit FolderOnly(QString folder) : FFolder(std::move(folder)) {}
  // Neither the script nor the kind of access is looked at: reading and writing get the same
  // answer, from the path alone.
  bool Allows(const TzqScript*, const QString& path, TzqFileAccessKind) override {
    return zqIsInsideFolder(path, FFolder);
  }

 private:
  QString FFolder;
};

TEST_F(ZqGraphicsLib, PicturesLoadAndSaveThroughThePolicy) {
  QTemporaryDir allowed, other;
  // The canonical path has its symbolic links resolved, so the folder compared is the real one
  // even where the temporary directory is reached through a link.
  FolderOnly policy(QDir(allowed.path()).canonicalPath());
  // Declared after the policy whose address it is given, so it is destroyed before that policy
  // goes.
  TzqFileAccessInstallation installed(&policy);
  auto* b = Host<TBitmap>(QStringLiteral("B"), 3, 2);
  Host<TPicture>(QStringLiteral("P"));
  // The paths reach the script as variables, not as text in the program, so nothing in them needs
  // quoting.
  S->AddVariable(QStringLiteral("Inside"), QStringLiteral("String"),
                 allowed.filePath(QStringLiteral("b.bmp")));
  S->AddVariable(QStringLiteral("Outside"), QStringLiteral("String"),
                 other.filePath(QStringLiteral("b.bmp")));
  b->Canvas()->SetPixel(0, 0, clRed);

  // Appending '2' gives "b.bmp2", a second file in the allowed folder, so the picture's save is
  // told apart from the bitmap's.
  Pascal(
      "begin B.SaveToFile(Inside); P.LoadFromFile(Inside); Print(P.Width); Print(P.Height);"
      " P.SaveToFile(Inside + '2') end.");
  EXPECT_EQ(Printed(), (QStringList{"3", "2"}));
  EXPECT_TRUE(QFile::exists(allowed.filePath(QStringLiteral("b.bmp2"))));

  // No "b.bmp" was ever written to the other folder, yet the two loads must end in the refusal as
  // well and not in an error about a missing file: the policy is asked before the file is looked
  // for.
  for (const char* body : {"B.SaveToFile(Outside)", "B.LoadFromFile(Outside)", "P.SaveToFile(Outside)",
                           "P.LoadFromFile(Outside)"})
    ExpectPrinted("begin try %1 except Print(ExceptionClassName) end end.",
                  {{body, {"EzqFileAccessDenied"}}});
  // A refused save must not leave even an empty file behind.
  EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("b.bmp"))));
}

}  // namespace
