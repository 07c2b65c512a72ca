// The operators scripts use most, with a direct path for two integers
// (Integer or Int64: counters, indices, sums) that skips the Variant's
// general dispatch. Results are the Variant's own: a sum, difference or
// product is an Integer when it fits, else an Int64, and one that overflows
// 64 bits takes the general path; comparisons are exact.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "platform/values/kboVariant.h"
#include "platform/values/kboVariantInternal.h"
#include "script/core/zq_iitems.h"
#include "script/core/zq_ilimits.h"

inline bool zqIsInteger(const Variant& v) { return VA::Type(v) == varInteger; }

// The integer kinds the engine's arithmetic makes: Integer, and Int64 for
// what leaves its range.
inline bool zqIsWideInteger(const Variant& v) {
  const TVarType t = VA::Type(v);
  return t == varInteger || t == varInt64;
}

// Dest = the integer I of kind Type (varInteger or varInt64), overwritten in
// place when Dest already holds an integer of those kinds.
inline void zqSetInteger(Variant& dest, int64_t i, TVarType type) {
  if (zqIsWideInteger(dest))
    VA::SetInt(dest, i, type);
  else
    dest = VA::MakeInt(i, type);
}

// Dest = Unassigned(), in place when it holds no text or array.
inline void zqSetEmpty(Variant& dest) {
  if (dest.IsEmpty()) return;
  if (zqIsWideInteger(dest) || dest.IsNull())
    VA::Type(dest) = varEmpty;
  else
    dest = Unassigned();
}

// Dest = Value; an integer or an Empty value is set in place of a copy,
// which saves the general copy of the text and array parts.
inline void zqStore(Variant& dest, const Variant& value) {
  if (zqIsWideInteger(value))
    zqSetInteger(dest, VA::Int(value), VA::Type(value));
  else if (value.IsEmpty())
    zqSetEmpty(dest);
  else
    dest = value;
}

// Dest = Source, which is left empty or as it was; an integer or an Empty
// value is set in place.
inline void zqMove(Variant& dest, Variant& source) {
  if (zqIsWideInteger(source))
    zqSetInteger(dest, VA::Int(source), VA::Type(source));
  else if (source.IsEmpty())
    zqSetEmpty(dest);
  else
    dest = std::move(source);
}

// The kind of an integer result: Integer when it fits, else Int64.
inline TVarType zqIntKind(int64_t r) { return r == int64_t(int32_t(r)) ? varInteger : varInt64; }

inline bool zqBothIntegers(const Variant& a, const Variant& b) {
  return VA::Type(a) == varInteger && VA::Type(b) == varInteger;
}

inline bool zqBothWideIntegers(const Variant& a, const Variant& b) {
  return zqIsWideInteger(a) && zqIsWideInteger(b);
}

// An integer result as the Variant's arithmetic gives it.
inline Variant zqIntResult(int64_t r) { return VA::MakeInt(r, zqIntKind(r)); }

// Two values about to be joined as text: their texts' sizes checked first,
// so that a doubling text meets the cap before it is made.
inline void zqCheckJoinedText(const Variant& a, const Variant& b) {
  if (a.IsString() || b.IsString()) zqCheckTextSize(int64_t(VA::Str(a).size()) + VA::Str(b).size());
}

// Left & Right as BasicScript joins them: a text on the left takes the right
// operand as text, whatever it is; else the Variant's addition.
inline Variant zqJoin(const Variant& left, const Variant& right) {
  zqCheckJoinedText(left, right);
  if (VarType(left) == varString) return Variant(VarToStr(left) + VarToStr(right));
  return left + right;
}

// The integer operations; true when the result overflows 64 bits, which
// the Variant's general arithmetic continues in double precision.
inline bool zqAddOverflows(int64_t a, int64_t b, int64_t* r) { return __builtin_add_overflow(a, b, r); }
inline bool zqSubOverflows(int64_t a, int64_t b, int64_t* r) { return __builtin_sub_overflow(a, b, r); }
inline bool zqMulOverflows(int64_t a, int64_t b, int64_t* r) { return __builtin_mul_overflow(a, b, r); }

inline Variant zqAdd(const Variant& a, const Variant& b) {
  int64_t r;
  if (zqBothWideIntegers(a, b) && !zqAddOverflows(VA::Int(a), VA::Int(b), &r)) return zqIntResult(r);
  zqCheckJoinedText(a, b);
  return a + b;
}

inline Variant zqSub(const Variant& a, const Variant& b) {
  int64_t r;
  if (zqBothWideIntegers(a, b) && !zqSubOverflows(VA::Int(a), VA::Int(b), &r)) return zqIntResult(r);
  return a - b;
}

inline Variant zqMul(const Variant& a, const Variant& b) {
  int64_t r;
  if (zqBothWideIntegers(a, b) && !zqMulOverflows(VA::Int(a), VA::Int(b), &r)) return zqIntResult(r);
  return a * b;
}

inline bool zqEqual(const Variant& a, const Variant& b) {
  return zqBothWideIntegers(a, b) ? VA::Int(a) == VA::Int(b) : a == b;
}

inline bool zqLess(const Variant& a, const Variant& b) {
  return zqBothWideIntegers(a, b) ? VA::Int(a) < VA::Int(b) : a < b;
}

inline bool zqLessEq(const Variant& a, const Variant& b) {
  return zqBothWideIntegers(a, b) ? VA::Int(a) <= VA::Int(b) : a <= b;
}

inline bool zqGreater(const Variant& a, const Variant& b) { return zqLess(b, a); }
inline bool zqGreaterEq(const Variant& a, const Variant& b) { return zqLessEq(b, a); }

// A Boolean as it is; anything else through AsBoolean.
inline bool zqIsTrue(const Variant& v) {
  if (VA::Type(v) == varBoolean) return VA::Bool(v);
  return v.AsBoolean();
}

// The integer kinds a plain variable or parameter of a static type stores
// as they come (its SetValue would keep them unchanged): none for Boolean,
// Float and String (SetValue converts), Integer alone for an Integer (which
// converts an Int64, and refuses one beyond its range, the general way),
// both for the rest. Worked out when a statement is built: an item's type
// does not change.
enum class TzqIntegerStore : uint8_t { None, IntegerOnly, Wide };

inline TzqIntegerStore zqIntegerStoreOf(const TzqCustomVariable* item) {
  if (!item || !item->DirectValue) return TzqIntegerStore::None;
  switch (item->Typ) {
    case fvtBool:
    case fvtFloat:
    case fvtString:
      return TzqIntegerStore::None;
    case fvtInt:
      return TzqIntegerStore::IntegerOnly;
    default:
      return TzqIntegerStore::Wide;
  }
}

// Stores the integer Value of kind Type (varInteger or varInt64) in place
// when that is what the item's SetValue would store; false, storing
// nothing, otherwise.
inline bool zqStoreInteger(TzqCustomVariable* item, TzqIntegerStore store, int64_t value, TVarType type) {
  if (store == TzqIntegerStore::None || (store == TzqIntegerStore::IntegerOnly && type != varInteger) ||
      item->IsReadOnly)
    return false;
  zqSetInteger(item->Value, value, type);
  return true;
}

inline bool zqStoreInteger(TzqCustomVariable* item, int64_t value, TVarType type) {
  return zqStoreInteger(item, zqIntegerStoreOf(item), value, type);
}

// Item := Item op Operand for an item of that store kind that holds an
// integer in place and is read without a hook: false, changing nothing,
// when the result overflows 64 bits or is not what SetValue would store.
template <bool (*Overflows)(int64_t, int64_t, int64_t*)>
inline bool zqUpdateInteger(TzqCustomVariable* item, TzqIntegerStore store, int64_t operand) {
  if (store == TzqIntegerStore::None || item->OnGetVarValue || item->IsReadOnly) return false;
  Variant& value = item->Value;
  int64_t r;
  if (!zqIsWideInteger(value) || Overflows(VA::Int(value), operand, &r)) return false;
  const TVarType kind = zqIntKind(r);
  if (store == TzqIntegerStore::IntegerOnly && kind != varInteger) return false;
  VA::SetInt(value, r, kind);
  return true;
}
