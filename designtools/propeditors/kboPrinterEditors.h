// The editors of the printer of the print options and of paper ids, by the
// names the current printer gives its papers.
#pragma once

#include "model/propedit/kboPropertyEditors.h"

// "Default" or one of the system's printers.
class TkboPrinterProperty : public TkboStringProperty {
  KBO_CLASS(TkboPrinterProperty, TkboStringProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList}; }
  void GetValues() override;
};

// An id the printer lacks shows as the custom paper; a name it lacks gives
// its first paper.
class TkboPaperProperty : public TkboIntegerProperty {
  KBO_CLASS(TkboPaperProperty, TkboIntegerProperty)
 public:
  TkboPropertyAttributes GetAttributes() const override { return {paValueList}; }
  QString GetValue() const override;
  void GetValues() override;
  void SetValue(const QString& value) override;
};
