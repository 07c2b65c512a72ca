// The abstract one-dimensional barcode generator: what the report model's
// barcode view knows of the generator it owns. The barcode layer supplies the
// implementation and installs its factory at start-up.
#pragma once

#include <QString>

#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboFont.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClasses.h"

// The symbologies, in the order their names are stored in report files.
KBO_ENUM(TkboBarcodeType, bcCode_2_5_interleaved, bcCode_2_5_industrial, bcCode_2_5_matrix, bcCode39,
         bcCode39Extended, bcCode128, bcCode128A, bcCode128B, bcCode128C, bcCode93, bcCode93Extended,
         bcCodeMSI, bcCodePostNet, bcCodeCodabar, bcCodeEAN8, bcCodeEAN13, bcCodeUPC_A, bcCodeUPC_E0,
         bcCodeUPC_E1, bcCodeUPC_Supp2, bcCodeUPC_Supp5, bcCodeEAN128, bcCodeEAN128A, bcCodeEAN128B,
         bcCodeEAN128C)

// Declares the settings the view copies in before every measurement and
// drawing; the generator publishes them with its own.
class TkboCustomBarcode : public TComponent {
  KBO_CLASS(TkboCustomBarcode, TComponent)
 public:
  explicit TkboCustomBarcode(TComponent* owner);
  ~TkboCustomBarcode() override;

  // Total width of the symbol in pattern units; raises when Text can't be
  // encoded.
  virtual int GetWidth() = 0;
  // Draws the symbol into Rect of Canvas, rotated by Angle, with the
  // human-readable text when ShowText; raises as GetWidth (nothing is drawn).
  virtual void DrawBarcode(TCanvas* canvas, const TRect& rect, bool showText) = 0;

  // Degrees, counter-clockwise on the screen.
  double Angle() const { return FAngle; }
  void SetAngle(double value) { FAngle = value; }
  // Colour of the spaces and of the text background.
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  bool Checksum() const { return FChecksum; }
  void SetChecksum(bool value) { FChecksum = value; }
  // Wide-to-narrow ratio of the elements.
  double Ratio() const { return FRatio; }
  void SetRatio(double value) { FRatio = value; }
  const QString& Text() const { return FText; }
  void SetText(const QString& value) { FText = value; }
  TkboBarcodeType Typ() const { return FTyp; }
  void SetTyp(TkboBarcodeType value) { FTyp = value; }
  // Font of the human-readable text; owned, set by copying.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  // The reader of the published Width: measuring builds the pattern, which
  // may rewrite Text, as every reading of the width does.
  int Width() const { return const_cast<TkboCustomBarcode*>(this)->GetWidth(); }

 private:
  QString FText;
  double FRatio = 2.0;
  TkboBarcodeType FTyp = bcCodeEAN13;
  bool FChecksum = false;
  double FAngle = 0;
  TColor FColor = clWhite;
  kbo::Owned<TFont> FFont;
};

// Makes a generator owned by Owner (with no owner the caller frees it with
// TObject::Free); installed by the barcode layer's start-up, null until then.
using TkboBarcodeClass = TkboCustomBarcode* (*)(TComponent* owner);
extern TkboBarcodeClass kboBarcodeClass;

// A generator from the installed factory; raises EComponentError when the
// barcode layer has not been started.
TkboCustomBarcode* kboCreateBarcode(TComponent* owner);
