// The barcode object: a one-dimensional barcode drawn by the generator it
// owns. The generator sets the size: drawing makes the view as wide (or, on
// its side, as high) as the symbol at Zoom.
#pragma once

#include "model/bases/kboCustomBarcode.h"
#include "model/objects/kboMemoView.h"

class TkboBarCodeView : public TkboView {
  KBO_CLASS(TkboBarCodeView, TkboView)
 public:
  // The generator comes from kboBarcodeClass; while no barcode library is
  // started there is none, and the view draws background and frame only.
  explicit TkboBarCodeView(TComponent* owner);
  ~TkboBarCodeView() override;
  // The view's own font, "Arial" of size 9, after the parent-font rule.
  void AfterConstruction() override;

  TkboBarcodeType BarType() const { return FBarType; }
  void SetBarType(TkboBarcodeType value) { FBarType = value; }
  // The data to encode.
  const QString& Text() const { return FText; }
  void SetText(const QString& value) { FText = value; }
  // Its value becomes Text at print time when no field is bound.
  const QString& Expression() const { return FExpression; }
  void SetExpression(const QString& value) { FExpression = value; }
  // The generator adds the check digit.
  bool CalcCheckSum() const { return FCalcCheckSum; }
  void SetCalcCheckSum(bool value) { FCalcCheckSum = value; }
  // The human-readable text is drawn.
  bool ShowText() const { return FShowText; }
  void SetShowText(bool value) { FShowText = value; }
  // Degrees; the bounds know 0, 90, 180 and 270.
  int Rotation() const { return FRotation; }
  void SetRotation(int value) { FRotation = value; }
  double WideBarRatio() const { return FWideBarRatio; }
  void SetWideBarRatio(double value) { FWideBarRatio = value; }
  // Report pixels a module; drawing replaces a value below 0.0001 by 1.
  double Zoom() const { return FZoom; }
  void SetZoom(double value) { FZoom = value; }
  // Which edge stays when the width follows the symbol.
  TkboHAlign HAlign() const { return FHAlign; }
  void SetHAlign(TkboHAlign value) { FHAlign = value; }
  // The generator; null while no barcode library is started.
  TkboCustomBarcode* Barcode() const { return FBarcode.get(); }

  // Sizes the view to the symbol, then background, symbol and frame. A text
  // the generator can't encode is replaced by "12345678" for the size, and
  // the generator's message is drawn in red instead of the symbol.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // Text from the bound field, else from Expression.
  void GetData() override;
  // The bounds after sizing, with the room of the human-readable text
  // outside the bars.
  QRectF GetRealBounds() override;
  QString GetDescription() const override;
  // The designer's palette passes the symbology as the flags.
  void SetDesignFlags(uint16_t flags) override { FBarType = TkboBarcodeType(flags); }

 protected:
  // A size of 10 or more goes back to 9.
  void FontChanged(TObject* sender) override;

 private:
  // Copies the view's settings into the generator and sizes the view; the
  // generator's message when the text can't be encoded, else empty.
  QString SizeToSymbol();

  kbo::Owned<TkboCustomBarcode> FBarcode;
  TkboBarcodeType FBarType = bcCode39;
  QString FText = QStringLiteral("12345678");
  QString FExpression;
  bool FCalcCheckSum = false;
  bool FShowText = true;
  int FRotation = 0;
  double FWideBarRatio = 2;
  double FZoom = 1;
  TkboHAlign FHAlign = haLeft;
  bool FFontClamping = false;
};

// The message of a symbol that can't be drawn, in red Arial of 8 points at
// the scale, word-wrapped into R.
void kboDrawBarcodeError(TCanvas* canvas, const QString& text, TRect r, double scaleY);

namespace kbo {
// Registers the "Barcode" category and an entry for each symbology in the
// object registry; Done takes them out again.
void InitBarcodeView();
void DoneBarcodeView();
}  // namespace kbo
