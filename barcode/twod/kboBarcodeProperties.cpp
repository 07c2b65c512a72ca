/*
 * Registers the published settings of the two-dimensional barcodes and passes written values on to
 * the bound generator, which holds them; the property objects themselves keep only the generator
 * and the view. Bind has to run before a setting is read or written. The PDF417 setters that
 * re-encode go through Apply, which drops a failure while the view is loading, whereas the Data
 * Matrix setters call their generator directly.
 */
#include "barcode/twod/kboBarcodeProperties.h"

#include "model/kernel/kboComponent.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboBarcode2DProperties, c) {}

KBO_CLASS_INFO(TkboPDF417Properties, c) {
  using P = TkboPDF417Properties;
  c.prop("AspectRatio", &P::AspectRatio, &P::SetAspectRatio);
  c.prop("Columns", &P::Columns, &P::SetColumns);
  c.prop("Rows", &P::Rows, &P::SetRows);
  c.prop("ErrorCorrection", &P::ErrorCorrection, &P::SetErrorCorrection);
  c.prop("CodePage", &P::CodePage, &P::SetCodePage);
  c.prop("CompactionMode", &P::CompactionMode, &P::SetCompactionMode);
  c.prop("PixelWidth", &P::PixelWidth, &P::SetPixelWidth);
  c.prop("PixelHeight", &P::PixelHeight, &P::SetPixelHeight);
}

KBO_CLASS_INFO(TkboDataMatrixProperties, c) {
  using P = TkboDataMatrixProperties;
  c.prop("CodePage", &P::CodePage, &P::SetCodePage);
  c.prop("PixelSize", &P::PixelSize, &P::SetPixelSize);
  c.prop("SymbolSize", &P::SymbolSize, &P::SetSymbolSize);
  c.prop("Encoding", &P::Encoding, &P::SetEncoding);
}

namespace kbo {

void ApplyBarcodeSetting(const TkboComponent* object, const std::function<void()>& set) {
  try {
    set();
  } catch (const Exception&) {
    // A null object counts as not loading, so the exception goes on to the caller; the bare throw
    // keeps its original type.
    if (!object || !object->IsLoading()) throw;
  }
}

}  // namespace kbo

void TkboBarcode2DProperties::Bind(TkboBarcode2DBase* generator, TkboComponent* view) {
  FGenerator = generator;
  FView = view;
}

TkboBarcode2DBase* TkboBarcode2DProperties::BoundGenerator() const {
  // The getters come through here as well, so even reading a setting of an unbound object raises.
  if (!FGenerator) throw Exception(QStringLiteral("%1 belongs to no barcode object").arg(ClassName()));
  return FGenerator;
}

void TkboBarcode2DProperties::Apply(const std::function<void()>& set) const {
  kbo::ApplyBarcodeSetting(FView, set);
}

void TkboPDF417Properties::SetAspectRatio(double value) {
  // The generator is looked up inside the lambda. An object that was never bound has no view
  // either, so its exception still gets through Apply.
  Apply([&] { PDF417()->SetAspectRatio(value); });
}
void TkboPDF417Properties::SetColumns(int value) {
  Apply([&] { PDF417()->SetColumns(value); });
}
void TkboPDF417Properties::SetRows(int value) {
  Apply([&] { PDF417()->SetRows(value); });
}
void TkboPDF417Properties::SetErrorCorrection(PDF417ErrorCorrection value) {
  Apply([&] { PDF417()->SetErrorCorrection(value); });
}
void TkboPDF417Properties::SetCodePage(int value) {
  Apply([&] { PDF417()->SetCodePage(value); });
}
void TkboPDF417Properties::SetCompactionMode(PDF417CompactionMode value) {
  Apply([&] { PDF417()->SetCompactionMode(value); });
}

void TkboPDF417Properties::Assign(TPersistent* source) {
  auto* s = kbo::As<TkboPDF417Properties>(source);
  if (!s) return;
  // When a setter raises, the settings before it are already copied and those after it are not.
  SetAspectRatio(s->AspectRatio());
  SetColumns(s->Columns());
  SetRows(s->Rows());
  SetErrorCorrection(s->ErrorCorrection());
  SetCodePage(s->CodePage());
  SetCompactionMode(s->CompactionMode());
  SetPixelWidth(s->PixelWidth());
  SetPixelHeight(s->PixelHeight());
}

void TkboDataMatrixProperties::Assign(TPersistent* source) {
  auto* s = kbo::As<TkboDataMatrixProperties>(source);
  if (!s) return;
  SetCodePage(s->CodePage());
  // The setter lifts a size below 2 to 2.
  SetPixelSize(s->PixelSize());
  SetSymbolSize(s->SymbolSize());
  SetEncoding(s->Encoding());
}
