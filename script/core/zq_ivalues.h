// The operators scripts use most, with a direct path for two Integers (the
// common case of counters and indices) that skips the Variant's general
// dispatch. Results are the Variant's own: a sum, difference or product is
// an Integer when it fits, else an Int64; comparisons are exact.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/values/kboVariant.h"
#include "platform/values/kboVariantInternal.h"
#include "script/core/zq_ilimits.h"

inline bool zqIsInteger(const Variant& v) { return VA::Type(v) == varInteger; }

// Dest = Value; an Integer is rebuilt in place of a copy, which saves the
// general copy of the text and array parts.
inline void zqStore(Variant& dest, const Variant& value) {
  if (zqIsInteger(value))
    dest = Variant(int32_t(VA::Int(value)));
  else
    dest = value;
}

inline bool zqBothIntegers(const Variant& a, const Variant& b) {
  return VA::Type(a) == varInteger && VA::Type(b) == varInteger;
}

// Two Integers never overflow 64 bits under + - *.
inline Variant zqIntResult(int64_t r) {
  if (r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())
    return Variant(int32_t(r));
  return Variant(static_cast<long long>(r));
}

// Two values about to be joined as text: their texts' sizes checked first,
// so that a doubling text meets the cap before it is made.
inline void zqCheckJoinedText(const Variant& a, const Variant& b) {
  if (a.IsString() || b.IsString()) zqCheckTextSize(int64_t(VA::Str(a).size()) + VA::Str(b).size());
}

inline Variant zqAdd(const Variant& a, const Variant& b) {
  if (zqBothIntegers(a, b)) return zqIntResult(VA::Int(a) + VA::Int(b));
  zqCheckJoinedText(a, b);
  return a + b;
}

inline Variant zqSub(const Variant& a, const Variant& b) {
  return zqBothIntegers(a, b) ? zqIntResult(VA::Int(a) - VA::Int(b)) : a - b;
}

inline Variant zqMul(const Variant& a, const Variant& b) {
  return zqBothIntegers(a, b) ? zqIntResult(VA::Int(a) * VA::Int(b)) : a * b;
}

inline bool zqEqual(const Variant& a, const Variant& b) {
  return zqBothIntegers(a, b) ? VA::Int(a) == VA::Int(b) : a == b;
}

inline bool zqLess(const Variant& a, const Variant& b) {
  return zqBothIntegers(a, b) ? VA::Int(a) < VA::Int(b) : a < b;
}

inline bool zqLessEq(const Variant& a, const Variant& b) {
  return zqBothIntegers(a, b) ? VA::Int(a) <= VA::Int(b) : a <= b;
}

inline bool zqGreater(const Variant& a, const Variant& b) { return zqLess(b, a); }
inline bool zqGreaterEq(const Variant& a, const Variant& b) { return zqLessEq(b, a); }

// A Boolean as it is; anything else through AsBoolean.
inline bool zqIsTrue(const Variant& v) {
  if (VA::Type(v) == varBoolean) return VA::Bool(v);
  return v.AsBoolean();
}
