// The graphics library's registrations and its three handlers.
#include "script/graphics/zq_igraphicsrtti.h"

#include <algorithm>

#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboFont.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/graphics/kboPicture.h"
#include "script/graphics/zq_igraphicsmembers.h"

namespace zq_igraphicsrtti {

using namespace zq_iclassesrtti;

namespace {

// The classes in the order the handlers ask them.
const TClassMembers kMembers[] = {
    {&TFont::StaticClassInfo, CallConstructed, nullptr, nullptr},
    {&TPen::StaticClassInfo, CallConstructed, nullptr, nullptr},
    {&TBrush::StaticClassInfo, CallConstructed, nullptr, nullptr},
    {&TCanvas::StaticClassInfo, CallCanvas, nullptr, nullptr},
    {&TGraphic::StaticClassInfo, CallGraphic, GetGraphic, SetGraphic},
    {&TPicture::StaticClassInfo, CallPicture, GetPicture, nullptr},
    {&TBitmap::StaticClassInfo, nullptr, GetBitmap, nullptr},
};

// The scripts know the first names of the colour table, up to clForm; the
// names after it are roles of the widget set.
constexpr int ScriptColorCount = 53;

}  // namespace

TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  const TMemberRegistrar r(script, kMembers);
  // Stops at whichever ends first: a table of 40 names gives indexes 0 to 39, a longer one 0 to
  // 52, so ColorNameAt is not asked past the table's end.
  for (int i = 0; i < std::min(ScriptColorCount, ColorNameCount()); ++i) {
    TColor value = 0;
    const QString name = ColorNameAt(i, &value);
    script->AddConst(name, QStringLiteral("Integer"), int(value));
  }

  // A set, because a font can be bold and italic at once; the enumerations below stand for one
  // choice each.
  script->AddEnumSet(QStringLiteral("TFontStyles"),
                     QStringLiteral("fsBold, fsItalic, fsStrikeout, fsUnderline"));
  script->AddEnum(QStringLiteral("TFontPitch"), QStringLiteral("fpDefault, fpVariable, fpFixed"));
  script->AddEnum(QStringLiteral("TPenStyle"),
                  QStringLiteral("psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame"));
  script->AddEnum(QStringLiteral("TPenMode"),
                  QStringLiteral("pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, "
                                 "pmMaskPenNot, pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, "
                                 "pmNotMask, pmXor, pmNotXor"));
  script->AddEnum(QStringLiteral("TBrushStyle"),
                  QStringLiteral("bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, "
                                 "bsCross, bsDiagCross"));

  // CallConstructed knows only "CREATE" and hands back the object the engine has built, so this
  // one declaration serves all three classes.
  const auto created = [&](TzqClassVariable& c) { r.Methods(c, {"constructor Create"}); };
  r.Add(TFont::StaticClassInfo(), "TPersistent", created);
  r.Add(TPen::StaticClassInfo(), "TPersistent", created);
  r.Add(TBrush::StaticClassInfo(), "TPersistent", created);
  // The order of the parameters is a contract with CallCanvas, which reads them by position: X1 to
  // Y3 of RoundRect are arguments 0 to 5, the Graphic of StretchDraw is argument 4. Change a
  // declaration and its branch there together.
  r.Add(TCanvas::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    r.Methods(c, {"constructor Create", "procedure Draw(X, Y: Integer; Graphic: TGraphic)",
                  "procedure Ellipse(X1, Y1, X2, Y2: Integer)", "procedure LineTo(X, Y: Integer)",
                  "procedure MoveTo(X, Y: Integer)", "procedure Rectangle(X1, Y1, X2, Y2: Integer)",
                  "procedure RoundRect(X1, Y1, X2, Y2, X3, Y3: Integer)",
                  "procedure StretchDraw(X1, Y1, X2, Y2: Integer; Graphic: TGraphic)",
                  "function TextHeight(const Text: string): Integer",
                  "procedure TextOut(X, Y: Integer; const Text: string)",
                  "function TextWidth(const Text: string): Integer"});
    // Reaches CallCanvas as PIXELS.GET and PIXELS.SET with the two indexes as arguments 0 and 1.
    // PixelArg raises an error for a point off the surface: on a canvas 100 wide, X may be 0 to
    // 99.
    r.Indexed(c, "Pixels", "Integer, Integer", "TColor", false);
  });
  r.Add(TGraphic::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    r.Methods(c, {"constructor Create", "procedure LoadFromFile(const Filename: string)",
                  "procedure SaveToFile(const Filename: string)"});
    // Each of the two setters keeps the other side: Height := 50 on a graphic 100 wide calls
    // Resize with 100 x 50, and the 5000 pixels are checked against the scripts' cap before
    // anything is changed.
    r.ReadWrite(c, "Height", "Integer");
    r.ReadWrite(c, "Width", "Integer");
  });
  // No constructor is declared, and CallPicture has no branch for one.
  r.Add(TPicture::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    r.Methods(c, {"procedure LoadFromFile(const Filename: string)",
                  "procedure SaveToFile(const Filename: string)"});
    // Read-only, in step with the null setter in the TPicture row of kMembers.
    r.ReadOnly(c, "Height", "Integer");
    r.ReadOnly(c, "Width", "Integer");
  });
  // Only Canvas is new here. The bitmap's row in kMembers has no call handler: Create,
  // LoadFromFile and SaveToFile come from TGraphic and are served by CallGraphic.
  r.Add(TBitmap::StaticClassInfo(), "TGraphic",
        [&](TzqClassVariable& c) { r.ReadOnly(c, "Canvas", "TCanvas"); });
}

}  // namespace zq_igraphicsrtti
