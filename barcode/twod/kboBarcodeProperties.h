// Unit kboBarcodeProperties: the settings of the current symbology of a
// two-dimensional barcode object, published by the object as BarProperties.
// Each property object reads its generator's settings and writes them
// through the generator's setters, which re-encode.
#pragma once

#include <algorithm>
#include <functional>

#include "barcode/twod/kboBarcodeDataMatrix.h"
#include "barcode/twod/kboBarcodePDF417.h"

class TkboComponent;

class TkboBarcode2DProperties : public TPersistent {
  KBO_CLASS(TkboBarcode2DProperties, TPersistent)
 public:
  TkboBarcode2DProperties() = default;
  // Binds the object to the generator of View, once, when the view makes it.
  void Bind(TkboBarcode2DBase* generator, TkboComponent* view);
  TkboBarcode2DBase* Generator() const { return FGenerator; }

 protected:
  // The generator; raises for an object that was never bound.
  TkboBarcode2DBase* BoundGenerator() const;
  // Runs a setter of the generator. While the view is read from a file a
  // failure of the encoding stays the generator's ErrorText and the reading
  // goes on; otherwise it passes on to the caller.
  void Apply(const std::function<void()>& set) const;

 private:
  TkboBarcode2DBase* FGenerator = nullptr;
  TkboComponent* FView = nullptr;
};

class TkboPDF417Properties : public TkboBarcode2DProperties {
  KBO_CLASS(TkboPDF417Properties, TkboBarcode2DProperties)
 public:
  TkboPDF417Properties() = default;
  // Copies from another PDF417 property object only, through the setters.
  void Assign(TPersistent* source) override;

  double AspectRatio() const { return PDF417()->AspectRatio(); }
  void SetAspectRatio(double value);
  int Columns() const { return PDF417()->Columns(); }
  void SetColumns(int value);
  int Rows() const { return PDF417()->Rows(); }
  void SetRows(int value);
  PDF417ErrorCorrection ErrorCorrection() const { return PDF417()->ErrorCorrection(); }
  void SetErrorCorrection(PDF417ErrorCorrection value);
  int CodePage() const { return PDF417()->CodePage(); }
  void SetCodePage(int value);
  PDF417CompactionMode CompactionMode() const { return PDF417()->CompactionMode(); }
  void SetCompactionMode(PDF417CompactionMode value);
  // The module size; no re-encoding.
  int PixelWidth() const { return PDF417()->PixelWidth(); }
  void SetPixelWidth(int value) { PDF417()->SetPixelWidth(value); }
  int PixelHeight() const { return PDF417()->PixelHeight(); }
  void SetPixelHeight(int value) { PDF417()->SetPixelHeight(value); }

 private:
  TkboBarcodePDF417* PDF417() const { return static_cast<TkboBarcodePDF417*>(BoundGenerator()); }
};

class TkboDataMatrixProperties : public TkboBarcode2DProperties {
  KBO_CLASS(TkboDataMatrixProperties, TkboBarcode2DProperties)
 public:
  TkboDataMatrixProperties() = default;
  // Copies from another Data Matrix property object only, through the
  // setters.
  void Assign(TPersistent* source) override;

  int CodePage() const { return DataMatrix()->CodePage(); }
  void SetCodePage(int value) { DataMatrix()->SetCodePage(value); }
  // Both module sides, at least 2.
  int PixelSize() const { return DataMatrix()->PixelSize(); }
  void SetPixelSize(int value) { DataMatrix()->SetPixelSize(std::max(value, 2)); }
  DatamatrixSymbolSize SymbolSize() const { return DataMatrix()->SymbolSize(); }
  void SetSymbolSize(DatamatrixSymbolSize value) { DataMatrix()->SetSymbolSize(value); }
  DatamatrixEncoding Encoding() const { return DataMatrix()->Encoding(); }
  void SetEncoding(DatamatrixEncoding value) { DataMatrix()->SetEncoding(value); }

 private:
  TkboBarcodeDataMatrix* DataMatrix() const { return static_cast<TkboBarcodeDataMatrix*>(BoundGenerator()); }
};

namespace kbo {
// Runs Set; a failure while Object is being read stays where the setter left
// it (the generator's ErrorText), any other passes on.
void ApplyBarcodeSetting(const TkboComponent* object, const std::function<void()>& set);
}  // namespace kbo
