/*
 * Puts a two-dimensional barcode on a report page: settings pass through the view into its
 * generator, GetData fetches the text, and Draw sizes the view before the generator paints. A
 * table of factory functions, indexed by barcode type, supplies a generator together with its
 * property object, so that SetBarType can replace the two as a pair. InitBarcode2DView fills that
 * table and registers the class, palette entries and property editor, and DoneBarcode2DView undoes
 * it.
 */
#include "barcode/twod/kboBarcode2D.h"

#include <array>

#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboBarcode.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboMath.h"

KBO_CLASS_INFO(TkboBarcode2DView, c) {
  using V = TkboBarcode2DView;
  // BarType comes before what routes into the generator: changing it makes a
  // new generator, and a file's values must land in that one.
  c.prop("Expression", &V::Expression, &V::SetExpression);
  // The default has to agree with the initial FBarType and with the pair the constructor builds.
  c.prop("BarType", &V::BarType, &V::SetBarType).def(bcCodePDF417);
  c.prop("BarProperties", &V::BarProperties, &V::SetBarProperties);
  for (const char* name : {"BrushStyle", "Color", "Cursor", "DataField", "DataSet", "DataSetName", "Frame"})
    c.publish(name);
  c.prop("HAlign", &V::HAlign, &V::SetHAlign).def(haLeft);
  c.prop("Rotation", &V::Rotation, &V::SetRotation);
  c.prop("ShowText", &V::ShowText, &V::SetShowText);
  c.publish("TagStr");
  c.prop("Text", &V::Text, &V::SetText).nodefault();
  c.publish("URL");
  c.prop("Zoom", &V::Zoom, &V::SetZoom);
  c.publish("Font");
  c.prop("FontScaled", &V::FontScaled, &V::SetFontScaled);
  c.prop("ErrorText", &V::ErrorText, &V::SetErrorText).stored(&V::IsErrorTextStored);
  c.prop("QuietZone", &V::QuietZone, &V::SetQuietZone);
}

KBO_CLASS_INFO(TkboBarcode2DPropertiesProperty, c) {}

namespace {

// The table is a local static, so it is built on first use and is ready whenever a registration
// arrives. Its entries hold null functions until their kind registers, which SetBarType checks
// for.
std::array<kbo::TkboBarcode2DKind, 3>& Kinds() {
  static std::array<kbo::TkboBarcode2DKind, 3> kinds;
  return kinds;
}

constexpr const char* PaletteHints[] = {"PDF417", "DataMatrix", "QRCode"};

// Right angles only: the nearest one, 135 still counting as 90.
int SnappedRotation(int value) {
  // The limits are inclusive in the middle ranges: 44 gives 0, 45 gives 90, 136 and 224 give 180,
  // 225 and 315 give 270, and 316 is back at 0.
  if (value < 45 || value > 315) return 0;
  if (value <= 135) return 90;
  if (value <= 224) return 180;
  return 270;
}

}  // namespace

// The first pair is created directly and not through Kinds(), so a view can be built before any
// kind is registered.
TkboBarcode2DView::TkboBarcode2DView(TComponent* owner)
    : TkboView(owner),
      FGenerator(kbo::Create<TkboBarcodePDF417>()),
      FBarProperties(kbo::Create<TkboPDF417Properties>()) {
  FBarProperties->Bind(FGenerator.get(), this);
}

// Members go in reverse order of declaration, so the property object is destroyed before the
// generator it is bound to; keep FGenerator declared first.
TkboBarcode2DView::~TkboBarcode2DView() = default;

void TkboBarcode2DView::AfterConstruction() {
  TkboView::AfterConstruction();
  FGenerator->Font()->Assign(Font());
  SetWidth(0);
  SetHeight(0);
}

void TkboBarcode2DView::SetBarType(TkboBarcode2DType value) {
  // Setting the current type again keeps the generator and its settings. The range test must come
  // before the lookup, because the value indexes the table.
  if (value == FBarType || value < bcCodePDF417 || value > bcCodeQR) return;
  const kbo::TkboBarcode2DKind& kind = Kinds()[size_t(value)];
  if (!kind.MakeGenerator || !kind.MakeProperties) return;
  FBarType = value;
  // The property object is bound to the generator: both go together.
  FBarProperties.reset();
  FGenerator.reset(kind.MakeGenerator());
  FBarProperties.reset(kind.MakeProperties());
  FBarProperties->Bind(FGenerator.get(), this);
  if (TkboReport* report = Report())
    if (TkboCustomDesigner* designer = report->Designer()) designer->UpdateInspector();
}

void TkboBarcode2DView::SetText(const QString& value) {
  kbo::ApplyBarcodeSetting(this, [&] { FGenerator->SetText(value); });
}

QString TkboBarcode2DView::GetDescription() const { return kboResources().Get(QStringLiteral("obBarC")); }

// A bound field wins over the expression, and with neither the text stays as it was. The text goes
// straight to the generator, not through ApplyBarcodeSetting, so an exception raised there leaves
// this method.
void TkboBarcode2DView::GetData() {
  TkboView::GetData();
  // The text goes to the generator there is once it is known: the
  // expression may change the type, and with it the generator.
  if (IsDataField()) {
    const QString text = VarToStr(DataSet()->GetValue(DataField()));
    FGenerator->SetText(text);
  } else if (!FExpression.isEmpty()) {
    if (TkboReport* report = Report()) {
      const QString text = VarToStr(report->Calc(FExpression));
      FGenerator->SetText(text);
    }
  }
}

// Zoom applies to the symbol, and to its text only when the font is scaled. With a height of 115,
// of which 15 is unscaled text, a zoom of 2 gives (115 - 15) * 2 + 15 = 215.
void TkboBarcode2DView::SizeToSymbol() {
  double w = FGenerator->GetWidth(), h = FGenerator->GetHeight();
  // The text of an unscaled font does not grow with the zoom.
  const double ex = ShowText() && !FontScaled() ? FGenerator->GetTextHeight() : 0;
  const bool upright = Rotation() == 90 || Rotation() == 270;
  // At 90 and 270 degrees the symbol lies on its side and the text strip adds to the width instead
  // of the height. The comparison is with exact angles, so Draw snaps the rotation first.
  if (upright) std::swap(w, h);
  const double exW = upright ? ex : 0, exH = upright ? 0 : ex;
  double width = (w - exW) * Zoom() + exW, height = (h - exH) * Zoom() + exH;
  // The shadow is added after zooming, so its width does not grow with the symbol.
  if (Frame()->DropShadow()) {
    const double shadow = double(Round(Frame()->ShadowWidth()));
    width += shadow;
    height += shadow;
  }
  SetHeight(height);
  SetWidth(width);
}

void TkboBarcode2DView::DrawError(const QString& text) {
  kboDrawBarcodeError(Canvas(), text, TRect(X() + 2, Y() + 2, X1(), Y1()), ScaleY());
}

// The snapped angle is written back to the generator, so Rotation() returns it from then on. A
// typed or encoding error ends the drawing early, without background or frame.
void TkboBarcode2DView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  FGenerator->SetRotation(SnappedRotation(Rotation()));
  FGenerator->Font()->Assign(Font());
  FGenerator->SetColor(GetColor() == clNone ? clWhite : GetColor());
  // Without a symbol the object keeps its size, the room of the message.
  if (ErrorText().isEmpty()) SizeToSymbol();
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  if (!ErrorText().isEmpty()) return DrawError(ErrorText());
  DrawBackground();
  FGenerator->Draw(canvas, scaleX, scaleY, X(), Y());
  // A symbol too big to draw at this scale says so, this time only.
  if (!ErrorText().isEmpty()) {
    DrawError(ErrorText());
    FGenerator->TakeBackDrawError();
  }
  DrawFrame();
}

// The drawing on a scratch bitmap is wanted only for its side effect: it sets the view's size,
// which the inherited method then reads.
QRectF TkboBarcode2DView::GetRealBounds() {
  TBitmap bitmap;
  Draw(bitmap.Canvas(), 1, 1, 0, 0);
  return TkboView::GetRealBounds();
}

namespace kbo {

void RegisterBarcode2DKind(TkboBarcode2DType type, const TkboBarcode2DKind& kind) {
  Kinds()[size_t(type)] = kind;
}

void InitBarcode2DView() {
  RegisterBarcode2DKind(bcCodePDF417,
                        {[]() -> TkboBarcode2DBase* { return Create<TkboBarcodePDF417>(); },
                         []() -> TkboBarcode2DProperties* { return Create<TkboPDF417Properties>(); }});
  RegisterBarcode2DKind(bcCodeDataMatrix,
                        {[]() -> TkboBarcode2DBase* { return Create<TkboBarcodeDataMatrix>(); },
                         []() -> TkboBarcode2DProperties* { return Create<TkboDataMatrixProperties>(); }});
  RegisterClass(TkboBarcode2DView::StaticClassInfo());
  TkboObjectCollection& objects = kboObjects();
  // The loop includes QR although no factory is registered for it here; choosing that entry leaves
  // the type unchanged until one is. The type number passed along is what SetDesignFlags reads
  // back.
  for (int typ = bcCodePDF417; typ <= bcCodeQR; ++typ)
    objects.RegisterObject(&TkboBarcode2DView::StaticClassInfo(), nullptr,
                           QString::fromLatin1(PaletteHints[typ]), QStringLiteral("Barcode"), uint16_t(typ),
                           23);
  kboPropertyEditors().Register(QStringLiteral("TkboBarcode2DProperties"), nullptr, QString(),
                                &TkboBarcode2DPropertiesProperty::StaticClassInfo());
}

// Registrations are taken out in the reverse order of InitBarcode2DView. Emptying the table stops
// further type changes, while existing views keep the generators they own.
void DoneBarcode2DView() {
  kboPropertyEditors().Unregister(TkboBarcode2DPropertiesProperty::StaticClassInfo());
  kboObjects().Unregister(&TkboBarcode2DView::StaticClassInfo());
  UnRegisterClass(TkboBarcode2DView::StaticClassInfo());
  Kinds() = {};
}

}  // namespace kbo
