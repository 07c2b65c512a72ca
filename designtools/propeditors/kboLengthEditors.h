// The editors of lengths in the designer's unit: positions and sizes of
// objects, held in report pixels, and the page's paper sizes and margins,
// held in millimetres. A character is a cell of dot-matrix pages.
//
// A whole number shows as it is ("100"); any other with two decimals and the
// decimal separator of the inspector's settings (the locale's). Typed text
// takes either separator. A value that is no finite number is refused; one
// beyond what a drawing can hold is held to that bound, and a negative size
// (a width, a height, a paper side or margin) is refused, so that the object
// stays drawable.
#pragma once

#include "model/propedit/kboPropertyEditors.h"

class TkboLocSizeXProperty : public TkboFloatProperty {
  KBO_CLASS(TkboLocSizeXProperty, TkboFloatProperty)
 public:
  TkboLocSizeXProperty() = default;
  QString GetValue() const override;
  void SetValue(const QString& value) override;
  bool Horizontal = true;
};

class TkboLocSizeYProperty : public TkboLocSizeXProperty {
  KBO_CLASS(TkboLocSizeYProperty, TkboLocSizeXProperty)
 public:
  TkboLocSizeYProperty() { Horizontal = false; }
};

class TkboPaperXProperty : public TkboFloatProperty {
  KBO_CLASS(TkboPaperXProperty, TkboFloatProperty)
 public:
  TkboPaperXProperty() = default;
  QString GetValue() const override;
  void SetValue(const QString& value) override;
  bool Horizontal = true;
};

class TkboPaperYProperty : public TkboPaperXProperty {
  KBO_CLASS(TkboPaperYProperty, TkboPaperXProperty)
 public:
  TkboPaperYProperty() { Horizontal = false; }
};

// A number as the length editors show it.
QString kboLengthText(double value);
