/*
 * Reads children and attributes of XML items so that a bad index raises and a bad number falls
 * back to what the caller supplied.
 */
#include "pages/prepared/kboPreparedItems.h"

#include "model/xml/kboXML.h"
#include "platform/kernel/kboException.h"
#include "platform/values/kboSysUtils.h"

namespace kbo {

TkboXMLItem* ChildAt(const TkboXMLItem* item, int index) {
  if (index < 0 || index >= item->Count())
    throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
  return item->Items(index);
}

bool ReadIntProp(const TkboXMLItem* item, QByteArrayView name, int& value) {
  int32_t read = 0;
  if (!TryStrToInt(QString::fromUtf8(item->Prop(name)), read)) return false;
  value = read;
  return true;
}

int IntProp(const TkboXMLItem* item, QByteArrayView name, int def) {
  // The parameter is the function's own copy and doubles as the result: "12" overwrites it with
  // 12, "abc" leaves the default.
  ReadIntProp(item, name, def);
  return def;
}

double FloatProp(const TkboXMLItem* item, QByteArrayView name, double def) {
  double read = 0;
  return TryStrToFloat(QString::fromUtf8(item->Prop(name)), read) ? read : def;
}

}  // namespace kbo
