// The Variant of the original runtime: one value type with the runtime's type
// codes, Empty and Null, arithmetic, comparisons, conversions and arrays of
// any number of dimensions. Qt's QVariant is used only at Qt boundaries
// (VarToQVariant / VarFromQVariant).
//
// Storage: a type code plus one of Boolean, 64-bit integer, double, UTF-8
// string or array. Smallint, Integer, ShortInt, Byte, Word, LongWord and Int64
// keep their code but hold an int64, as Currency does (its ten-thousandths,
// see Currency in kboMath.h); Single, Double and Date hold a double (a date
// counts days since 1899-12-30); OleStr and String hold UTF-8 bytes. Object references travel
// as pointer-width integers (Int64 here, 0 = none): VarFromPointer, VarToPointer.
//
// The rules of the operations (the oracle tables of tests/data/platform hold
// them case by case; tests/oracle/mend.py says where they differ from Free
// Pascal's runtime and why):
// - Integers: + - * in 64 bits, the result narrowed to Integer when it fits
//   (a 64-bit overflow continues in double); / always in double; div and mod
//   truncate and raise EDivByZero on a zero divisor; shl shr and or xor are
//   bitwise on integers (32 bits when both operands are of the 32-bit kinds,
//   else 64 bits) and logical (and or xor) on Booleans. A result that does
//   not fit an Integer becomes an Int64, never a wrapped Integer.
// - Floating point: / by zero raises EDivByZero (0/0 too); an overflow to
//   infinity raises EVariantOverflowError. Currency is computed on its
//   ten-thousandths and range-checked; a number divided by a currency is a
//   Double. Date + number and Date - number are dates, Date - Date a Double,
//   * and / of a date plain Doubles.
// - Strings: + concatenates two strings (an OleStr on either side makes an
//   OleStr); a string with a number under + - * / or a comparison is
//   converted to double; two strings under - * / to double, under div mod
//   shl shr and or xor to integer. A string meeting a date is read as
//   date-time text.
// - Empty: an Empty right operand makes + - * (and the bitwise and logical
//   operators) Empty, and / div mod raise EDivByZero; an Empty left operand
//   gives Empty whatever the right one is (Null included).
// - Null: Null with anything but Empty gives Null, except the three-valued
//   and / or (False and Null = False, True or Null = True; the deciding
//   operand is the result as it stands).
// - Comparisons: strings byte-wise (code point order) and case-sensitive, a
//   prefix being smaller; Null equals only Null and sorts below everything but
//   Null and Empty; Empty equals only Empty and sorts lowest; integers and
//   doubles compare exactly.
// - Boolean against a number (any integer, float, currency or date), decided
//   once: in comparisons and under and / or / xor the number is converted to
//   Boolean (non-zero is True), so 5 = True holds from either side; under
//   + - * / div mod shl shr the Boolean counts as an integer, True being -1
//   and False 0. A Boolean against a string compares the texts ("True").
// - Negation keeps the signed type when the result fits it (Byte becomes
//   Smallint, Word and LongWord Integer; -True is 1); not works within the
//   width of the integer type, logically on Booleans, -1 for Empty.
// - Conversions: to Boolean "true"/"false" in any case or a number text,
//   numbers by non-zero, Empty False, else "Invalid variant type cast"
//   (EVariantTypeCastError); to integers doubles rounded half to even, texts
//   as integer texts only (decimal or "$"/"0x" hexadecimal, blanks before),
//   out of range EVariantOverflowError; to double with the C locale (blanks
//   before the number only); to date a number of days or date-time text,
//   within 0001-01-01..9999-12-31.

#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "platform/kernel/kboException.h"
#include "platform/values/kboMath.h"

// Variant type codes of the runtime.
using TVarType = uint16_t;
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varStrArg = 0x0048;
constexpr TVarType varString = 0x0100;
constexpr TVarType varAny = 0x0101;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;

// Failures of the Variant. Messages follow the runtime's.
KBO_EXCEPTION(EVariantError, Exception);
// "Invalid variant type cast": a value that cannot become the needed kind.
KBO_EXCEPTION(EVariantTypeCastError, EVariantError);
// "Variant overflow ...": a value outside the range of the target integer.
KBO_EXCEPTION(EVariantOverflowError, EVariantError);
// "Invalid variant operation": an operator the operands do not support.
KBO_EXCEPTION(EVariantInvalidOpError, EVariantError);
// "Variant array bounds error": an index outside the array, a bad dimension.
KBO_EXCEPTION(EVariantBoundsError, EVariantError);
// "Invalid variant argument": bad bounds or type given to VarArrayCreate.
KBO_EXCEPTION(EVariantArgError, EVariantError);
// "Division by zero.": / div mod with a zero (or Empty) divisor. The message
// is the one that the report compares with for IgnoreDevByZero.
KBO_EXCEPTION(EDivByZero, EVariantError);

struct VarArrayData;

// One bound pair of an array dimension.
struct VarArrayBound {
  int Low = 0;
  int High = -1;
};

class Variant {
 public:
  Variant() = default;  // Empty (Unassigned)
  Variant(bool v) : FType(varBoolean) { FValue.b = v; }
  Variant(int v) : FType(varInteger) { FValue.i = v; }
  Variant(unsigned v) : FType(varLongWord) { FValue.i = v; }
  Variant(long v) : FType(varInt64) { FValue.i = v; }
  Variant(long long v) : FType(varInt64) { FValue.i = v; }
  Variant(unsigned long v);       // Int64; raises EVariantOverflowError above 2^63 - 1
  Variant(unsigned long long v);  // Int64; raises EVariantOverflowError above 2^63 - 1
  Variant(float v) : FType(varSingle) { FValue.d = v; }
  Variant(double v) : FType(varDouble) { FValue.d = v; }
  Variant(const QString& v) : FType(varString), FStr(v.toUtf8()) {}
  Variant(QStringView v) : FType(varString), FStr(v.toUtf8()) {}
  Variant(QLatin1String v) : FType(varString), FStr(QString(v).toUtf8()) {}
  Variant(const char* utf8) : FType(varString), FStr(utf8) {}  // nullptr gives ""
  Variant(char c) : FType(varString), FStr(QString(QChar::fromLatin1(c)).toUtf8()) {}
  Variant(QChar c) : FType(varString), FStr(QString(c).toUtf8()) {}
  Variant(char* utf8) : Variant(static_cast<const char*>(utf8)) {}
  Variant(std::nullptr_t) = delete;  // say Null() or Unassigned()
  // No Boolean from a pointer by accident: objects go through VarFromPointer.
  template <class T>
  Variant(T*) = delete;

  // Named constructors.
  static Variant MakeNull();
  static Variant FromUtf8(const QByteArray& utf8);  // varString
  static Variant FromDate(double days);             // varDate
  // varCurrency, rounded to 4 decimals; EVariantOverflowError when it doesn't fit.
  static Variant FromCurrency(double value);
  static Variant FromCurrency(Currency value);
  static Variant FromInt(int64_t value, TVarType type);    // any integer code; range-checked
  static Variant FromDouble(double value, TVarType type);  // varSingle/varDouble/varCurrency/varDate

  // The type code (with varArray added for an array).
  TVarType VType() const;
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsArray() const { return FType == varArray; }
  bool IsString() const { return FType == varString || FType == varOleStr; }
  bool IsBoolean() const { return FType == varBoolean; }
  bool IsOrdinal() const;  // the integer codes
  bool IsFloat() const;    // Single, Double, Currency
  bool IsNumeric() const;  // ordinal or float (not Date, not Boolean)

  // Conversions; they raise EVariantTypeCastError (or EVariantOverflowError
  // for a value outside the target range), never wrap silently.
  bool AsBoolean() const;     // "true"/"false" in any case; numbers by non-zero
  int32_t AsInteger() const;  // doubles rounded half to even
  int64_t AsInt64() const;
  double AsDouble() const;      // strings read with the C locale; dates as day counts
  Currency AsCurrency() const;  // as FromCurrency; integers and currencies exactly
  double AsDate() const;        // strings read as date-time text or as a number
  QString AsString() const;     // VarToStr
  QByteArray AsUtf8() const;    // the text as UTF-8 bytes (the stored bytes for a string)

  // Arrays: element access by one index per dimension. Reading and writing
  // check the bounds (EVariantBoundsError); writing converts the value to the
  // element type of a typed array and copies a shared array first.
  Variant GetElement(std::span<const int> indices) const;
  Variant GetElement(std::initializer_list<int> indices) const;
  void PutElement(std::span<const int> indices, const Variant& value);
  void PutElement(std::initializer_list<int> indices, const Variant& value);
  // The element itself, for writing in place (the array is unshared first).
  // Writing a value of another type into a typed array through this
  // reference is the caller's responsibility.
  Variant& ElementRef(std::span<const int> indices);
  Variant& ElementRef(std::initializer_list<int> indices);
  // Element type of an array (varVariant for an array of variants).
  TVarType ArrayElementType() const;
  int ArrayDimCount() const;
  int ArrayLowBound(int dim) const;   // dim counted from 1
  int ArrayHighBound(int dim) const;  // dim counted from 1
  int ArrayElementCount() const;      // all elements together
  // All elements in storage order (the first index varies fastest).
  const std::vector<Variant>& ArrayElements() const;

  // Qt boundary.
  QVariant ToQVariant() const;
  static Variant FromQVariant(const QVariant& v);

  // Arithmetic (the rules above). Operators on two Variants; the runtime's
  // names are the free functions below.
  friend Variant operator+(const Variant& a, const Variant& b);
  friend Variant operator-(const Variant& a, const Variant& b);
  friend Variant operator*(const Variant& a, const Variant& b);
  friend Variant operator/(const Variant& a, const Variant& b);
  friend Variant operator%(const Variant& a, const Variant& b);   // mod
  friend Variant operator<<(const Variant& a, const Variant& b);  // shl
  friend Variant operator>>(const Variant& a, const Variant& b);  // shr
  friend Variant operator&(const Variant& a, const Variant& b);   // and
  friend Variant operator|(const Variant& a, const Variant& b);   // or
  friend Variant operator^(const Variant& a, const Variant& b);   // xor
  friend Variant operator-(const Variant& a);                     // negation
  friend Variant operator!(const Variant& a);                     // not
  Variant& operator+=(const Variant& b) { return *this = *this + b; }
  Variant& operator-=(const Variant& b) { return *this = *this - b; }
  Variant& operator*=(const Variant& b) { return *this = *this * b; }
  Variant& operator/=(const Variant& b) { return *this = *this / b; }

  // Comparisons (the rules above); a string that is no number compared with a
  // number raises EVariantTypeCastError; arrays raise EVariantInvalidOpError.
  friend bool operator==(const Variant& a, const Variant& b);
  friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }
  friend bool operator<(const Variant& a, const Variant& b);
  friend bool operator<=(const Variant& a, const Variant& b);
  friend bool operator>(const Variant& a, const Variant& b) { return b < a; }
  friend bool operator>=(const Variant& a, const Variant& b) { return b <= a; }

  // Identical type and value (arrays element by element); no conversion, no
  // error. For tests and caches.
  bool SameAs(const Variant& other) const;

 private:
  friend struct VariantAccess;
  TVarType FType = varEmpty;
  union {
    bool b;
    int64_t i;
    double d;
  } FValue{.i = 0};
  QByteArray FStr;
  std::shared_ptr<VarArrayData> FArr;
};

// The runtime's free functions.
inline Variant Null() { return Variant::MakeNull(); }
inline Variant Unassigned() { return Variant(); }
TVarType VarType(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsClear(const Variant& v);  // Empty
bool VarIsStr(const Variant& v);
bool VarIsNumeric(const Variant& v);  // integer, float or Boolean codes
bool VarIsOrdinal(const Variant& v);
bool VarIsFloat(const Variant& v);
bool VarIsArray(const Variant& v);
// Text form: integers in decimal, doubles with at most 15 significant digits
// (singles 7), Booleans "True"/"False", Empty and Null "", dates as
// DateTimeToStr; an array raises EVariantTypeCastError.
QString VarToStr(const Variant& v);
QString VarToStrDef(const Variant& v, const QString& def);  // def for Null and Empty
// The value converted to the given type code (the As... conversions).
Variant VarAsType(const Variant& v, TVarType type);
// A name for a type code, "Integer", "String", "Array of Variant"...
QString VarTypeAsText(TVarType type);

// Arithmetic and comparison by the runtime's names.
Variant VarAdd(const Variant& a, const Variant& b);
Variant VarSub(const Variant& a, const Variant& b);
Variant VarMul(const Variant& a, const Variant& b);
Variant VarDivide(const Variant& a, const Variant& b);  // "/"
Variant VarIntDiv(const Variant& a, const Variant& b);  // div
Variant VarMod(const Variant& a, const Variant& b);     // mod
Variant VarShl(const Variant& a, const Variant& b);
Variant VarShr(const Variant& a, const Variant& b);
Variant VarAnd(const Variant& a, const Variant& b);
Variant VarOr(const Variant& a, const Variant& b);
Variant VarXor(const Variant& a, const Variant& b);
Variant VarNot(const Variant& a);
Variant VarNeg(const Variant& a);
// Three-way comparison: -1, 0 or 1 under the ordering rules above.
int VarCompare(const Variant& a, const Variant& b);
bool VarSameValue(const Variant& a, const Variant& b);  // a == b

// Object references.
Variant VarFromPointer(const void* p);
void* VarToPointer(const Variant& v);  // 0, Empty and Null give nullptr
template <class T>
T* VarToObject(const Variant& v) {
  return static_cast<T*>(VarToPointer(v));
}

// Arrays. Bounds come as low/high pairs (low1, high1, low2, high2 ...);
// elements start Empty for varVariant, zero for numeric and "" for string
// element types.
Variant VarArrayCreate(std::span<const int> bounds, TVarType elementType);
Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType);
// A one-dimensional 0-based array of variants holding the values.
Variant VarArrayOf(std::initializer_list<Variant> values);
Variant VarArrayOf(const std::vector<Variant>& values);
int VarArrayDimCount(const Variant& v);            // 0 for a value that is no array
int VarArrayLowBound(const Variant& v, int dim);   // dim from 1
int VarArrayHighBound(const Variant& v, int dim);  // dim from 1
// Changes the high bound of the last dimension; kept elements stay in place,
// new ones start as in VarArrayCreate.
void VarArrayRedim(Variant& v, int highBound);
Variant VarArrayGet(const Variant& v, std::initializer_list<int> indices);
void VarArrayPut(Variant& v, const Variant& value, std::initializer_list<int> indices);

// Qt boundary.
QVariant VarToQVariant(const Variant& v);
Variant VarFromQVariant(const QVariant& v);

// Dates as Variants: double day counts since 1899-12-30.
Variant VarFromDateTime(double days);
double VarToDateTime(const Variant& v);
