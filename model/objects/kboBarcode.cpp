#include "model/objects/kboBarcode.h"

#include <cmath>
#include <iterator>
#include <optional>

#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

KBO_CLASS_INFO(TkboBarCodeView, c) {
  using V = TkboBarCodeView;
  c.prop("BarType", &V::BarType, &V::SetBarType).def(bcCode39);
  c.prop("Text", &V::Text, &V::SetText).nodefault();
  c.prop("Expression", &V::Expression, &V::SetExpression);
  for (const char* name : {"DataField", "DataSet", "DataSetName"}) c.publish(name);
  c.prop("CalcCheckSum", &V::CalcCheckSum, &V::SetCalcCheckSum).def(false);
  c.prop("ShowText", &V::ShowText, &V::SetShowText).def(true);
  c.prop("Rotation", &V::Rotation, &V::SetRotation).def(0);
  c.prop("WideBarRatio", &V::WideBarRatio, &V::SetWideBarRatio);
  c.prop("Zoom", &V::Zoom, &V::SetZoom);
  c.prop("HAlign", &V::HAlign, &V::SetHAlign).def(haLeft);
  for (const char* name :
       {"Font", "BrushStyle", "FillType", "Fill", "Color", "Cursor", "Frame", "TagStr", "URL"})
    c.publish(name);
}

namespace {

// The palette's hints, one for each symbology in the order of the type.
constexpr const char* PaletteHints[] = {
    "2_5_interleaved", "2_5_industrial", "2_5_matrix", "Code39", "Code39 Extended", "Code128",
    "Code128A",        "Code128B",       "Code128C",   "Code93", "Code93Extended",  "MSI",
    "PostNet",         "Codabar",        "EAN8",       "EAN13",  "UPC_A",           "UPC_E0",
    "UPC_E1",          "UPC_Supp2",      "UPC_Supp5",  "EAN128", "EAN128A",         "EAN128B",
    "EAN128C"};
static_assert(std::size(PaletteHints) == bcCodeEAN128C + 1);

const QString& BarcodeCategory() {
  static const QString name = QStringLiteral("Barcode");
  return name;
}

// The room outside the bars, in modules, that the human-readable digits of
// EAN-13 and UPC take on the left and on the right.
int LeftDigitRoom(TkboBarcodeType typ) { return typ == bcCodeEAN13 || typ == bcCodeUPC_A ? 8 : 0; }
int RightDigitRoom(TkboBarcodeType typ) {
  return typ == bcCodeUPC_A || typ == bcCodeUPC_E0 || typ == bcCodeUPC_E1 ? 9 : 0;
}

// The symbol's width in modules. A text the generator can't encode leaves
// its message in Error (or a stand-in for an empty one) and is replaced by
// "12345678" for the width; when that fails too there is no width.
std::optional<int> SymbolWidth(TkboCustomBarcode& barcode, QString& error) {
  try {
    return barcode.Width();
  } catch (const Exception& e) {
    error = e.Message().isEmpty() ? barcode.ClassName() : e.Message();
  }
  barcode.SetText(QStringLiteral("12345678"));
  try {
    return barcode.Width();
  } catch (const Exception&) {
    return std::nullopt;
  }
}

}  // namespace

TkboBarCodeView::TkboBarCodeView(TComponent* owner) : TkboView(owner) {
  if (kboBarcodeClass) FBarcode.reset(kboCreateBarcode(nullptr));
}

TkboBarCodeView::~TkboBarCodeView() = default;

void TkboBarCodeView::AfterConstruction() {
  TkboView::AfterConstruction();
  const auto update = kbo::UpdateScope(*Font());
  Font()->SetName(QStringLiteral("Arial"));
  Font()->SetSize(9);
}

void TkboBarCodeView::FontChanged(TObject* sender) {
  TkboView::FontChanged(sender);
  // Setting the size back changes the font again.
  if (FFontClamping || Font()->Size() < 10) return;
  FFontClamping = true;
  const auto done = kbo::ScopeGuard([this] { FFontClamping = false; });
  Font()->SetSize(9);
}

QString TkboBarCodeView::GetDescription() const { return kboResources().Get(QStringLiteral("obBarC")); }

QString TkboBarCodeView::SizeToSymbol() {
  FBarcode->SetAngle(FRotation);
  FBarcode->SetFont(Font());
  FBarcode->SetChecksum(FCalcCheckSum);
  FBarcode->SetTyp(FBarType);
  FBarcode->SetRatio(FWideBarRatio);
  FBarcode->SetColor(GetColor() != clNone ? GetColor() : clWhite);
  FBarcode->SetText(FText);
  // A broken file's zoom that is no number counts as too small.
  if (!(FZoom >= 0.0001) || std::isinf(FZoom)) FZoom = 1;

  const int room = LeftDigitRoom(FBarType) + RightDigitRoom(FBarType);
  const double oldWidth = Width();
  QString error;
  if (const std::optional<int> modules = SymbolWidth(*FBarcode, error)) {
    const double size = (*modules + room) * FZoom;
    if (FRotation == 0 || FRotation == 180)
      SetWidth(size);
    else
      SetHeight(size);
  }
  if (FHAlign == haRight)
    SetLeft(oldWidth + Left() - Width());
  else if (FHAlign == haCenter)
    SetLeft((oldWidth - Width()) / 2 + Left());
  return error;
}

void TkboBarCodeView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  if (!FBarcode) return TkboView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  const QString error = SizeToSymbol();
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  const auto fail = [&](const QString& message) {
    kboDrawBarcodeError(canvas, message, TRect(X() + 2, Y() + 2, X1(), Y1()), scaleY);
  };
  if (!error.isEmpty()) {
    fail(error);
  } else {
    const int left = LeftDigitRoom(FBarType), right = RightDigitRoom(FBarType);
    try {
      FBarcode->DrawBarcode(
          canvas, TRect(X() + int(Round(scaleX * left)), Y(), X1() - int(Round(scaleX * right)), Y1()),
          FShowText);
    } catch (const Exception& e) {  // a symbol too big for the rectangle
      fail(e.Message());
    }
  }
  DrawFrame();
}

void TkboBarCodeView::GetData() {
  TkboView::GetData();
  if (IsDataField()) {
    FText = VarToStr(DataSet()->GetValue(DataField()));
  } else if (!FExpression.isEmpty()) {
    if (TkboReport* report = Report()) FText = VarToStr(report->Calc(FExpression));
  }
}

QRectF TkboBarCodeView::GetRealBounds() {
  TBitmap bitmap;
  TCanvas* canvas = bitmap.Canvas();
  Draw(canvas, 1, 1, 0, 0);
  QRectF r = TkboView::GetRealBounds();
  // The text of symbologies without digit room may stand out on both sides
  // of the bars. The bitmap has no pixels: any text is wider than it.
  int a = 0;
  if (FRotation == 0 || FRotation == 180) {
    canvas->Font()->Assign(Font());
    const int textWidth = canvas->TextWidth(FText), canvasWidth = canvas->DeviceWidth();
    if (canvasWidth < textWidth) a = int(Round((textWidth - canvasWidth) / 2.0)) + 2;
  }
  // The digits beside EAN-13 and UPC symbols count 8 on either side.
  const double d = LeftDigitRoom(FBarType) ? 8 : a, e = RightDigitRoom(FBarType) ? 8 : a;
  switch (FRotation) {
    case 0:
      r.adjust(-d, 0, e, 0);
      break;
    case 180:
      r.adjust(-e, 0, d, 0);
      break;
    case 90:
      r.adjust(0, -e, 0, d);
      break;
    case 270:
      r.adjust(0, -d, 0, e);
      break;
    default:
      break;
  }
  return r;
}

void kboDrawBarcodeError(TCanvas* canvas, const QString& text, TRect r, double scaleY) {
  // The size in points at the scale, as pixels of a 96 dpi screen: the scale
  // already holds the device's resolution.
  TFont* font = canvas->Font();
  font->SetName(QStringLiteral("Arial"));
  font->SetHeight(-MulDiv(int(Round(scaleY * 8)), kboScreenPixelsPerInch, 72));
  font->SetColor(clRed);
  canvas->DrawText(text, r, DT_WORDBREAK);
}

namespace kbo {

void InitBarcodeView() {
  TkboObjectCollection& objects = kboObjects();
  objects.RegisterCategory(BarcodeCategory(), nullptr, QStringLiteral("obCatBarcode"), 23);
  for (int typ = bcCode_2_5_interleaved; typ <= bcCodeEAN128C; ++typ)
    objects.RegisterObject(&TkboBarCodeView::StaticClassInfo(), nullptr,
                           QString::fromLatin1(PaletteHints[typ]), BarcodeCategory(), uint16_t(typ), 23);
}

void DoneBarcodeView() {
  TkboObjectCollection& objects = kboObjects();
  objects.Unregister(&TkboBarCodeView::StaticClassInfo());
  // The category button goes too, so that a later start-up has it once.
  for (int i = objects.Count() - 1; i >= 0; --i)
    if (!objects.Items(i)->ClassRef && objects.Items(i)->CategoryName == BarcodeCategory()) objects.Delete(i);
}

}  // namespace kbo
