/*
 * Shows lengths in the designer's unit and turns typed ones back into the held unit. GetValue
 * divides by the same factor that SetValue multiplies by, so the two must change together. The
 * Horizontal flag picks the direction of that factor, which lets the Y editors inherit all the
 * code.
 */
#include "designtools/propeditors/kboLengthEditors.h"

#include <cmath>
#include <optional>

#include "designer/core/kboDesignerUnits.h"
#include "designer/core/kboLengthRange.h"
#include "designtools/propeditors/kboEditorDesigner.h"
#include "model/util/kboUtils.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboLocSizeXProperty, c) {}
KBO_CLASS_INFO(TkboLocSizeYProperty, c) {}
KBO_CLASS_INFO(TkboPaperXProperty, c) {}
KBO_CLASS_INFO(TkboPaperYProperty, c) {}

namespace {

// How many millimetres one unit of the designer is.
double MmPerUnit(TkboDesignerUnits units, bool isHorizontal) {
  // A centimetre is 10 mm directly, so a typed 21 is held as 210. Other units go through pixels
  // and inches.
  return units == duCM ? 10 : kboPixelsPerUnit(units, isHorizontal) * kboMmPerInch / kboScreenPixelsPerInch;
}

// A typed length held to the designer's range of lengths; none for a value
// the range refuses.
std::optional<double> ReadLength(const QString& text, double heldPerUnit, bool isSize) {
  // Multiplied first, so the range applies to held pixels or millimetres and not to the typed
  // number.
  return kboHeldLength(kboStrToFloat(text) * heldPerUnit, isSize);
}

// A size of every object edited.
bool IsSize(const TkboPropertyEditor& editor) {
  const QString& name = editor.GetPropInfo()->Name;
  // The name alone is asked first, then each object; one object for which it is no size makes the
  // answer false and ends the loop.
  bool size = kboIsObjectSize(name, nullptr);
  for (int i = 0; size && i < editor.Count(); ++i) size = kboIsObjectSize(name, editor.Components(i));
  return size;
}

}  // namespace

QString kboLengthText(double value) {
  const TFormatSettings& fs = kboInspectorFormatSettings();
  // 12 shows as 12, 12.5 as 12.50 and 2.999 as 3.00, because only an exactly whole value drops its
  // decimals.
  if (value == std::trunc(value)) return FloatToStr(value, fs);
  QString text = QString::number(value, 'f', 2);
  text.replace(u'.', fs.DecimalSeparator);
  return text;
}

// ---- Positions and sizes in pixels ----------------------------------------

QString TkboLocSizeXProperty::GetValue() const {
  return kboLengthText(GetFloatValue() / kboPixelsPerUnit(kboEditorUnits(*this), Horizontal));
}

void TkboLocSizeXProperty::SetValue(const QString& value) {
  const auto pixels = ReadLength(value, kboPixelsPerUnit(kboEditorUnits(*this), Horizontal), IsSize(*this));
  // InvalidValue raises, so the empty optional is never dereferenced below.
  if (!pixels) InvalidValue();
  SetFloatValue(*pixels);
}

// ---- Paper in millimetres -------------------------------------------------

QString TkboPaperXProperty::GetValue() const {
  return kboLengthText(GetFloatValue() / MmPerUnit(kboEditorUnits(*this), Horizontal));
}

void TkboPaperXProperty::SetValue(const QString& value) {
  const auto mm = ReadLength(value, MmPerUnit(kboEditorUnits(*this), Horizontal), true);
  if (!mm) InvalidValue();
  SetFloatValue(*mm);
}
