// What the members of the graphics library do. Drawing needs a surface and
// pixels lie inside it; a picture loads and saves only what the scripts'
// file-access policy allows, and grows only within the scripts' size caps.
#include "script/graphics/zq_igraphicsmembers.h"

#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPicture.h"
#include "script/core/zq_ilimits.h"
#include "script/files/zq_ifileaccess.h"

namespace zq_igraphicsrtti {

using namespace zq_iclassesrtti;

namespace {

// The canvas of a member that draws: one without a device (made by
// TCanvas.Create, or a form's outside its painting) has nothing to draw on.
TCanvas& DrawingCanvas(TObject* instance) {
  auto& canvas = Self<TCanvas>(instance);
  if (!canvas.Device() && !canvas.HandleAllocated())
    throw EzqScriptError(QStringLiteral("The canvas has no drawing surface"));
  return canvas;
}

// The pixel at arguments 0 and 1, which must lie on the surface.
TPoint PixelArg(TCanvas& canvas, TzqMethodHelper* caller) {
  const TPoint p(IntArg(caller, 0), IntArg(caller, 1));
  const int width = canvas.DeviceWidth(), height = canvas.DeviceHeight();
  if (p.X < 0 || p.Y < 0 || p.X >= width || p.Y >= height)
    throw EzqScriptError(QStringLiteral("Pixel (%1, %2) is outside the canvas of %3 x %4 pixels")
                             .arg(p.X)
                             .arg(p.Y)
                             .arg(width)
                             .arg(height));
  return p;
}

void Resize(TGraphic& graphic, int width, int height) {
  zqCheckScriptSize(int64_t(std::max(width, 0)) * std::max(height, 0), zqScriptLimits().PicturePixels,
                    "A picture", "pixels");
  graphic.SetWidth(width);
  graphic.SetHeight(height);
  // The pixels could not be had: the graphic stays empty.
  if (width > 0 && height > 0 && (graphic.Width() != width || graphic.Height() != height))
    throw EOutOfMemory(
        QStringLiteral("Not enough memory for a picture of %1 x %2 pixels").arg(width).arg(height));
}

QString FileArg(TzqMethodHelper* caller, TzqFileAccessKind kind) {
  return zqCheckFileAccess(ScriptOf(caller), StrArg(caller, 0), kind);
}

}  // namespace

Variant CallConstructed(TObject* instance, const QString& name, TzqMethodHelper*) {
  // The engine built the object of the class written before the call
  // (TBitmap.Create through TGraphic builds a bitmap).
  if (name == u"CREATE") return zqObjectToVariant(instance);
  return 0;
}

Variant CallCanvas(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  const auto arg = [caller](int i) { return IntArg(caller, i); };
  if (name == u"CREATE") return zqObjectToVariant(instance);
  if (name == u"TEXTHEIGHT") return Self<TCanvas>(instance).TextHeight(StrArg(caller, 0));
  if (name == u"TEXTWIDTH") return Self<TCanvas>(instance).TextWidth(StrArg(caller, 0));
  if (name == u"DRAW")
    DrawingCanvas(instance).Draw(arg(0), arg(1), &Required<TGraphic>(caller, 2));
  else if (name == u"ELLIPSE")
    DrawingCanvas(instance).Ellipse(arg(0), arg(1), arg(2), arg(3));
  else if (name == u"LINETO")
    DrawingCanvas(instance).LineTo(arg(0), arg(1));
  else if (name == u"MOVETO")
    Self<TCanvas>(instance).MoveTo(arg(0), arg(1));
  else if (name == u"RECTANGLE")
    DrawingCanvas(instance).Rectangle(arg(0), arg(1), arg(2), arg(3));
  else if (name == u"ROUNDRECT")
    DrawingCanvas(instance).RoundRect(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
  else if (name == u"STRETCHDRAW")
    DrawingCanvas(instance).StretchDraw(TRect(arg(0), arg(1), arg(2), arg(3)),
                                        &Required<TGraphic>(caller, 4));
  else if (name == u"TEXTOUT")
    DrawingCanvas(instance).TextOut(arg(0), arg(1), StrArg(caller, 2));
  else if (name == u"PIXELS.GET") {
    TCanvas& canvas = DrawingCanvas(instance);
    const TPoint p = PixelArg(canvas, caller);
    return canvas.GetPixel(p.X, p.Y);
  } else if (name == u"PIXELS.SET") {
    TCanvas& canvas = DrawingCanvas(instance);
    const TPoint p = PixelArg(canvas, caller);
    canvas.SetPixel(p.X, p.Y, TColor(caller->SetValueArg().AsInteger()));
  }
  return 0;
}

Variant CallGraphic(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  if (name == u"CREATE") return zqObjectToVariant(instance);
  if (name == u"LOADFROMFILE")
    Self<TGraphic>(instance).LoadFromFile(FileArg(caller, TzqFileAccessKind::Read));
  if (name == u"SAVETOFILE") Self<TGraphic>(instance).SaveToFile(FileArg(caller, TzqFileAccessKind::Write));
  return 0;
}

Variant GetGraphic(TObject* instance, const QString& name) {
  if (name == u"HEIGHT") return Self<TGraphic>(instance).Height();
  if (name == u"WIDTH") return Self<TGraphic>(instance).Width();
  return 0;
}

void SetGraphic(TObject* instance, const QString& name, const Variant& value) {
  auto& graphic = Self<TGraphic>(instance);
  if (name == u"HEIGHT") Resize(graphic, graphic.Width(), value.AsInteger());
  if (name == u"WIDTH") Resize(graphic, value.AsInteger(), graphic.Height());
}

Variant CallPicture(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  if (name == u"LOADFROMFILE")
    Self<TPicture>(instance).LoadFromFile(FileArg(caller, TzqFileAccessKind::Read));
  if (name == u"SAVETOFILE") {
    auto& picture = Self<TPicture>(instance);
    const QString file = FileArg(caller, TzqFileAccessKind::Write);
    if (picture.Graphic()) picture.Graphic()->SaveToFile(file);
  }
  return 0;
}

Variant GetPicture(TObject* instance, const QString& name) {
  if (name == u"HEIGHT") return Self<TPicture>(instance).Height();
  if (name == u"WIDTH") return Self<TPicture>(instance).Width();
  return 0;
}

Variant GetBitmap(TObject* instance, const QString& name) {
  if (name == u"CANVAS") return zqObjectToVariant(Self<TBitmap>(instance).Canvas());
  return 0;
}

}  // namespace zq_igraphicsrtti
