/*
 * Parses typed numbers and shows refused ones in red. kboReadNumberField joins the two steps, and
 * a dynamic property on the widget remembers the mark between calls.
 */
#include "editors/common/kboNumberField.h"

#include <QWidget>
#include <cmath>

#include "platform/values/kboMath.h"

namespace {

constexpr const char* MarkProperty = "kboInvalidNumber";

}  // namespace

void kboMarkNumberField(QWidget& field, bool marked) {
  if (kboNumberFieldMarked(field) == marked) return;
  field.setProperty(MarkProperty, marked);
  QPalette palette = field.palette();
  // The normal text colour isn't saved when marking; clearing takes it from the parent's palette,
  // or the default palette for a field without a parent.
  const QPalette standard = field.parentWidget() ? field.parentWidget()->palette() : QPalette();
  palette.setColor(QPalette::Text, marked ? QColor(Qt::red) : standard.color(QPalette::Text));
  field.setPalette(palette);
}

std::optional<double> kboParseNumber(const QString& text, TkboNumberRange range) {
  double value = 0;
  // Infinity and NaN are refused even if the text parses.
  if (!TryStrToFloatLenient(text, value) || !std::isfinite(value)) return std::nullopt;
  if (!range.Contains(value)) return std::nullopt;
  return value;
}

std::optional<double> kboReadNumberField(QWidget& field, const QString& text, TkboNumberRange range) {
  const std::optional<double> value = kboParseNumber(text, range);
  kboMarkNumberField(field, !value);
  return value;
}

bool kboNumberFieldMarked(const QWidget& field) { return field.property(MarkProperty).toBool(); }
