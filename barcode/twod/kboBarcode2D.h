// Unit kboBarcode2D: the two-dimensional barcode object. It owns one
// generator of the kind its BarType names and one property object bound to
// it, published as BarProperties; the settings the generator holds (Text,
// Rotation, Zoom ...) are published by the view and stored in the generator.
// Drawing sizes the object to the symbol.
#pragma once

#include "barcode/twod/kboBarcode2DBase.h"
#include "barcode/twod/kboBarcodeProperties.h"
#include "model/objects/kboMemoView.h"
#include "model/propedit/kboPropertyEditors.h"

KBO_ENUM(TkboBarcode2DType, bcCodePDF417, bcCodeDataMatrix, bcCodeQR)

class TkboBarcode2DView : public TkboView {
  KBO_CLASS(TkboBarcode2DView, TkboView)
 public:
  explicit TkboBarcode2DView(TComponent* owner);
  ~TkboBarcode2DView() override;
  // The generator takes the view's font; the size waits for the first
  // drawing.
  void AfterConstruction() override;

  TkboBarcode2DType BarType() const { return FBarType; }
  // Replaces the generator and the property object by new ones of the kind,
  // with their defaults; a kind without a generator changes nothing.
  void SetBarType(TkboBarcode2DType value);
  TkboBarcode2DProperties* BarProperties() const { return FBarProperties.get(); }
  // Copies from a property object of the same kind only.
  void SetBarProperties(TkboBarcode2DProperties* value) { FBarProperties->Assign(value); }
  // Its value becomes the text at print time when no field is bound.
  const QString& Expression() const { return FExpression; }
  void SetExpression(const QString& value) { FExpression = value; }
  // Stored only.
  TkboHAlign HAlign() const { return FHAlign; }
  void SetHAlign(TkboHAlign value) { FHAlign = value; }
  TkboBarcode2DBase* Generator() const { return FGenerator.get(); }

  // The generator's settings.
  int Rotation() const { return FGenerator->Rotation(); }
  void SetRotation(int value) { FGenerator->SetRotation(value); }
  bool ShowText() const { return FGenerator->ShowText(); }
  void SetShowText(bool value) { FGenerator->SetShowText(value); }
  const QString& Text() const { return FGenerator->Text(); }
  // Raises what the encoding raises, except while the view is read.
  void SetText(const QString& value);
  double Zoom() const { return FGenerator->Zoom(); }
  void SetZoom(double value) { FGenerator->SetZoom(value); }
  bool FontScaled() const { return FGenerator->FontScaled(); }
  void SetFontScaled(bool value) { FGenerator->SetFontScaled(value); }
  const QString& ErrorText() const { return FGenerator->ErrorText(); }
  void SetErrorText(const QString& value) { FGenerator->SetErrorText(value); }
  // Only a typed ErrorText is stored: loading the object brings its failures
  // back, and a stored one would come back as typed.
  bool IsErrorTextStored() const { return FGenerator->HasTypedErrorText(); }
  int QuietZone() const { return FGenerator->QuietZone(); }
  void SetQuietZone(int value) { FGenerator->SetQuietZone(value); }

  // Snaps Rotation to a right angle, sizes the view to the symbol, then
  // background, symbol and frame; an ErrorText is drawn in red instead, in
  // the size the view has.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // The text from the bound field, else from Expression.
  void GetData() override;
  // The bounds after sizing to the symbol.
  QRectF GetRealBounds() override;
  QString GetDescription() const override;
  // The designer's palette passes the kind in the low byte.
  void SetDesignFlags(uint16_t flags) override { SetBarType(TkboBarcode2DType(flags & 0xFF)); }

 private:
  // Sizes the view to the generator's symbol at Zoom.
  void SizeToSymbol();
  void DrawError(const QString& text);

  kbo::Owned<TkboBarcode2DBase> FGenerator;
  kbo::Owned<TkboBarcode2DProperties> FBarProperties;
  TkboBarcode2DType FBarType = bcCodePDF417;
  QString FExpression;
  TkboHAlign FHAlign = haLeft;
};

// The inspector's editor of BarProperties: it expands into the settings of
// the current kind and takes no value of its own.
class TkboBarcode2DPropertiesProperty : public TkboClassProperty {
  KBO_CLASS(TkboBarcode2DPropertiesProperty, TkboClassProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paSubProperties, paReadOnly}; }
};

namespace kbo {
// The generator and property object of a kind; QR has none until its
// generator registers.
struct TkboBarcode2DKind {
  TkboBarcode2DBase* (*MakeGenerator)() = nullptr;
  TkboBarcode2DProperties* (*MakeProperties)() = nullptr;
};
void RegisterBarcode2DKind(TkboBarcode2DType type, const TkboBarcode2DKind& kind);

// The registrations of the view: its class, its three palette entries, the
// editor of BarProperties; Done takes them out again.
void InitBarcode2DView();
void DoneBarcode2DView();
}  // namespace kbo
