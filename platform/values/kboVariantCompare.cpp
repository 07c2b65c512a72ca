// Comparisons of Variants.
#include "platform/values/kboVariant.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/values/kboMath.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariantInternal.h"

using namespace kbo::variant;

namespace {

// ---- comparison ---------------------------------------------------------------

int Sign(double x, double y) {
  if (x == y) return 0;
  if (x < y) return -1;
  return 1;  // also NaN: unequal, and not smaller
}

int CompareBytes(const QByteArray& x, const QByteArray& y) {
  const qsizetype n = std::min(x.size(), y.size());
  const int c = n ? std::memcmp(x.constData(), y.constData(), static_cast<size_t>(n)) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

int CompareImpl(const Variant& a, const Variant& b) {
  const Cat ca = CatOf(a), cb = CatOf(b);
  if (ca == Cat::Array || cb == Cat::Array || ca == Cat::Other || cb == Cat::Other) InvalidOp();
  if (ca == Cat::Empty || cb == Cat::Empty) {
    if (ca == cb) return 0;
    return ca == Cat::Empty ? -1 : 1;
  }
  if (ca == Cat::Null || cb == Cat::Null) {
    if (ca == cb) return 0;
    return ca == Cat::Null ? -1 : 1;
  }
  if (ca == Cat::Str && cb == Cat::Str) return CompareBytes(VA::Str(a), VA::Str(b));
  if (ca == Cat::Bool || cb == Cat::Bool) {
    // A Boolean against a string compares the texts ("True", "False");
    // against a number (or a Boolean), the number converted to Boolean.
    if (ca == Cat::Str || cb == Cat::Str) return CompareBytes(a.AsUtf8(), b.AsUtf8());
    const int x = ToBool(a) ? 1 : 0, y = ToBool(b) ? 1 : 0;
    return x == y ? 0 : (x < y ? -1 : 1);
  }
  // Integers with integers and currencies with currencies: exactly.
  if (((ca == Cat::Int || ca == Cat::Int64) && (cb == Cat::Int || cb == Cat::Int64)) ||
      (ca == Cat::Currency && cb == Cat::Currency)) {
    const int64_t x = VA::Int(a), y = VA::Int(b);
    return x == y ? 0 : (x < y ? -1 : 1);
  }
  if (ca == Cat::Date || cb == Cat::Date) return Sign(ToDate(a), ToDate(b));
  // Integers against doubles: compare in long double, exact for both.
  const long double x = Wide(a), y = Wide(b);
  if (x == y) return 0;
  if (x < y) return -1;
  return 1;
}

}  // namespace

bool operator==(const Variant& a, const Variant& b) { return CompareImpl(a, b) == 0; }
bool operator<(const Variant& a, const Variant& b) { return CompareImpl(a, b) < 0; }
bool operator<=(const Variant& a, const Variant& b) { return CompareImpl(a, b) <= 0; }

int VarCompare(const Variant& a, const Variant& b) { return CompareImpl(a, b); }
bool VarSameValue(const Variant& a, const Variant& b) { return a == b; }
