// Type compatibility, literal conversion and position texts.
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboUtf8.h"
#include "script/core/zq_iinterpreter.h"
#include "script/tools/zq_itools.h"

// Decides which script types may go into which, and turns literal and position texts into values.
// zqAssignCompatible puts one stricter test before zqTypesCompatible, which passes two classes on
// to a lookup by their type names. Literals get their integer width from zqIntToVariant.
TzqVarType zqStrToVarType(const QString& typeName, const TzqScript* script) {
  const TzqCustomVariable* item = script ? script->Find(typeName) : nullptr;
  return item ? item->Typ : fvtClass;
}

bool zqTypesCompatible(const TzqTypeDesc& t1, const TzqTypeDesc& t2, const TzqScript* script) {
  const TzqVarType t = t2.Typ;
  switch (t1.Typ) {
    // A 64-bit integer is an integer of another width: it takes and gives
    // what an Integer does.
    case fvtInt:
    case fvtInt64:
      return t == fvtInt || t == fvtFloat || t == fvtVariant || t == fvtEnum || t == fvtInt64;
    case fvtBool:
      return t == fvtBool || t == fvtVariant;
    case fvtFloat:
      return t == fvtInt || t == fvtFloat || t == fvtVariant || t == fvtInt64;
    case fvtChar:
    case fvtString:
      return t == fvtChar || t == fvtString || t == fvtVariant;
    case fvtClass:
      return t == fvtVariant || (t == fvtClass && zqClassesCompatible(t1.TypeName, t2.TypeName, script));
    case fvtArray:
      return t == fvtArray || t == fvtVariant;
    case fvtVariant:
      return true;
    case fvtEnum:
      // An integer fits every enumeration, but an enumeration value only one of the same type
      // name.
      return t == fvtInt || t == fvtVariant || t == fvtInt64 ||
             (t == fvtEnum && Utf8SameText(t1.TypeName, t2.TypeName));
    case fvtConstructor:
      break;
  }
  return false;
}

bool zqAssignCompatible(const TzqCustomVariable* dest, const TzqCustomVariable* source,
                        const TzqScript* script) {
  // Only a source declared as float is turned away; a Variant passes whatever it holds.
  if ((dest->Typ == fvtInt || dest->Typ == fvtInt64) && source->Typ == fvtFloat) return false;
  return zqTypesCompatible(dest->TypeDesc(), source->TypeDesc(), script);
}

Variant zqIntToVariant(int64_t value) {
  // 2147483647 stays an Integer, 2147483648 becomes an Int64.
  return value >= INT32_MIN && value <= INT32_MAX ? Variant(int(value)) : Variant(value);
}

Variant zqLiteralToVariant(const QByteArray& text) {
  if (text.isEmpty()) return Null();
  // Drops the outer quotes only: for 'ab', four bytes long, mid(1, 2) leaves ab.
  if (text.startsWith('\'')) return Variant::FromUtf8(text.mid(1, text.size() - 2));
  const QString s = QString::fromLatin1(text);
  int64_t i;
  // Integers are tried first, so 5 gives an integer and 5.0 goes on to the double below.
  if (TryStrToInt64(s, i)) return zqIntToVariant(i);
  // Script literals always write the point, whatever the locale says.
  return Variant(StrToFloat(s, DefaultFormatSettings()));
}

TPoint zqPosToPoint(const QString& pos) {
  if (pos.isEmpty()) return TPoint(0, 0);
  const qsizetype colon = pos.indexOf(u':');
  const int y = StrToInt(colon < 0 ? pos : pos.left(colon));
  const int x = StrToInt(colon < 0 ? QString() : pos.mid(colon + 1, 255));
  return TPoint(x, y);
}
