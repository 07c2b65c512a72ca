/*
 * Keeps the settings common to barcode generators, publishes them by name, and makes generators
 * through a factory pointer that has to be set before the first kboCreateBarcode call.
 */
#include "model/bases/kboCustomBarcode.h"

#include "platform/kernel/kboClassBuilder.h"

TkboBarcodeClass kboBarcodeClass = nullptr;

KBO_CLASS_INFO(TkboCustomBarcode, c) {
  c.decl("Text", &TkboCustomBarcode::Text, &TkboCustomBarcode::SetText);
  c.decl("Ratio", &TkboCustomBarcode::Ratio, &TkboCustomBarcode::SetRatio);
  c.decl("Typ", &TkboCustomBarcode::Typ, &TkboCustomBarcode::SetTyp);
  c.decl("Checksum", &TkboCustomBarcode::Checksum, &TkboCustomBarcode::SetChecksum);
  c.decl("Angle", &TkboCustomBarcode::Angle, &TkboCustomBarcode::SetAngle);
  c.decl("Color", &TkboCustomBarcode::Color, &TkboCustomBarcode::SetColor).type("TColor");
  c.decl("Font", &TkboCustomBarcode::Font, &TkboCustomBarcode::SetFont);
}

// The font exists from construction on because SetFont copies into it and never replaces the
// object.
TkboCustomBarcode::TkboCustomBarcode(TComponent* owner) : TComponent(owner), FFont(kbo::MakeOwned<TFont>()) {
  FFont->BeginUpdate();
  FFont->SetName(QStringLiteral("Arial"));
  FFont->SetSize(9);
  FFont->EndUpdate();
}

TkboCustomBarcode::~TkboCustomBarcode() = default;

TkboCustomBarcode* kboCreateBarcode(TComponent* owner) {
  // Without this check an early call would go through a null function pointer.
  if (!kboBarcodeClass) throw EComponentError(QStringLiteral("The barcode library is not started"));
  return kboBarcodeClass(owner);
}
