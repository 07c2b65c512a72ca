/*
 * Supplies field values and display texts by asking two optional events; with neither assigned, a
 * value is Null and a text is empty.
 */
#include "model/data/kboDataSet.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboUserDataSet, c) {
  c.prop("Fields", &TkboUserDataSet::Fields, &TkboUserDataSet::SetFields);
  c.method("OnGetValue", "TkboGetValueEvent");
  c.method("OnNewGetValue", "TkboNewGetValueEvent");
}

Variant TkboUserDataSet::GetValue(const QString& index) {
  Variant value = Null();
  // Both events share one variable, so the second receives what the first left and may keep or
  // replace it.
  if (OnGetValue) OnGetValue(index, value);
  if (OnNewGetValue) OnNewGetValue(this, index, value);
  return value;
}

QString TkboUserDataSet::GetDisplayText(const QString& index) {
  // Each event starts from Null; the last one assigned gives the text.
  QString result;
  if (OnGetValue) {
    Variant value = Null();
    OnGetValue(index, value);
    result = VarToStr(value);
  }
  if (OnNewGetValue) {
    Variant value = Null();
    OnNewGetValue(this, index, value);
    result = VarToStr(value);
  }
  return result;
}
