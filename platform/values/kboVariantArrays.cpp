// Variant arrays.
#include "platform/values/kboVariant.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/values/kboMath.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariantInternal.h"

using namespace kbo::variant;

namespace {

// ---- arrays -------------------------------------------------------------------

Variant InitialElement(TVarType elem) {
  // An array of Variants starts with Empty elements, which take a value of any kind later.
  if (elem == varVariant || elem == varEmpty) return Variant();
  if (elem == varString || elem == varOleStr) {
    // MakeStr tags its result varString, so the type is set again for an array of varOleStr.
    Variant v = VA::MakeStr(QByteArray());
    VA::Type(v) = elem;
    return v;
  }
  if (elem == varBoolean) return Variant(false);
  // A currency is stored as a scaled integer, so its zero belongs in the integer member like that
  // of the integer types.
  if (IsIntCode(elem) || elem == varCurrency) return VA::MakeInt(0, elem);
  return VA::MakeDbl(0, elem);
}

bool ValidElementType(TVarType t) {
  return t == varVariant || t == varSmallint || t == varInteger || t == varSingle || t == varDouble ||
         t == varCurrency || t == varDate || t == varOleStr || t == varBoolean || t == varShortInt ||
         t == varByte || t == varWord || t == varLongWord || t == varInt64 || t == varString;
}

// The most elements an array may have.
constexpr uint64_t kMaxElements = 100000000;

// The number of indices from Low to High; raises when High < Low - 1.
int64_t DimLength(int low, int high) {
  // Widened before subtracting: the bounds -2147483648 and 2147483647 give 4294967296, which an
  // int cannot hold. High equal to Low - 1, such as 0 and -1, gives 0 and stands for an empty
  // dimension.
  const int64_t length = int64_t{high} - low + 1;
  if (length < 0) throw EVariantArgError(QStringLiteral("Invalid variant argument"));
  return length;
}

void CheckElementCount(uint64_t count) {
  if (count > kMaxElements) throw EVariantArgError(QStringLiteral("Variant array too large"));
}

const VarArrayData& ArrOf(const Variant& v) {
  // The result refers to the representation that other Variants may share, hence const; code that
  // changes the array goes through VA::MutableArr.
  if (VA::Type(v) != varArray) throw EVariantInvalidOpError(QStringLiteral("Variant is not an array"));
  return *VA::Arr(v);
}

size_t Offset(const VarArrayData& a, std::span<const int> idx) {
  // There must be exactly one index for each dimension; a partial list raises instead of naming a
  // slice.
  if (idx.size() != a.Bounds.size()) BoundsError();
  size_t off = 0, stride = 1;
  for (size_t d = 0; d < idx.size(); ++d) {
    const VarArrayBound& bd = a.Bounds[d];
    if (idx[d] < bd.Low || idx[d] > bd.High) BoundsError();
    // The stride is the product of the lengths of the earlier dimensions. With bounds 0..2 and
    // 1..4, the indices (2, 3) give 2 * 1 + (3 - 1) * 3 = 8.
    off += static_cast<size_t>(idx[d] - bd.Low) * stride;
    stride *= static_cast<size_t>(bd.High - bd.Low + 1);
  }
  return off;
}

}  // namespace

Variant Variant::GetElement(std::span<const int> indices) const {
  const VarArrayData& a = ArrOf(*this);
  return a.Items[Offset(a, indices)];
}

Variant Variant::GetElement(std::initializer_list<int> indices) const {
  return GetElement(std::span<const int>(indices.begin(), indices.size()));
}

void Variant::PutElement(std::span<const int> indices, const Variant& value) {
  // Indices are checked against the shared array first, so a wrong one raises before anything is
  // copied or changed.
  const size_t off = Offset(ArrOf(*this), indices);
  const TVarType elem = FArr->ElemType;
  // Converted before the array is unshared: if the conversion raises, the array stays as it was.
  // The local copy also keeps the value intact when it refers to an element of this same array.
  Variant converted = elem == varVariant ? value : VarAsType(value, elem);
  VA::MutableArr(*this).Items[off] = std::move(converted);
}

void Variant::PutElement(std::initializer_list<int> indices, const Variant& value) {
  PutElement(std::span<const int>(indices.begin(), indices.size()), value);
}

Variant& Variant::ElementRef(std::span<const int> indices) {
  const size_t off = Offset(ArrOf(*this), indices);
  // Unshares the array before handing out the reference. It points into Items, so resizing or
  // replacing the array ends its validity, and a value written through it does not pass the
  // conversion to ElemType that PutElement makes.
  return VA::MutableArr(*this).Items[off];
}

Variant& Variant::ElementRef(std::initializer_list<int> indices) {
  return ElementRef(std::span<const int>(indices.begin(), indices.size()));
}

TVarType Variant::ArrayElementType() const { return ArrOf(*this).ElemType; }

// A Variant that holds no array gives 0 here, whereas the other array queries raise through ArrOf.
int Variant::ArrayDimCount() const { return FType == varArray ? static_cast<int>(FArr->Bounds.size()) : 0; }

int Variant::ArrayLowBound(int dim) const {
  const VarArrayData& a = ArrOf(*this);
  // Dimensions count from 1, so the valid range is 1 to ArrayDimCount.
  if (dim < 1 || dim > static_cast<int>(a.Bounds.size())) BoundsError();
  return a.Bounds[static_cast<size_t>(dim - 1)].Low;
}

int Variant::ArrayHighBound(int dim) const {
  const VarArrayData& a = ArrOf(*this);
  if (dim < 1 || dim > static_cast<int>(a.Bounds.size())) BoundsError();
  return a.Bounds[static_cast<size_t>(dim - 1)].High;
}

// The total over all dimensions: 12 for the bounds 0..2 and 1..4.
int Variant::ArrayElementCount() const { return static_cast<int>(ArrOf(*this).Items.size()); }

const std::vector<Variant>& Variant::ArrayElements() const { return ArrOf(*this).Items; }

Variant VarArrayCreate(std::span<const int> bounds, TVarType elementType) {
  // Bounds come as pairs of low and high, so an odd count cannot describe whole dimensions.
  if (bounds.empty() || bounds.size() % 2 != 0 || !ValidElementType(elementType))
    throw EVariantArgError(QStringLiteral("Invalid variant argument"));
  auto data = std::make_shared<VarArrayData>();
  data->ElemType = elementType;
  // Counted in 64 bits and held just past the limit, so that no product of
  // bounds wraps around.
  uint64_t count = 1;
  for (size_t i = 0; i < bounds.size(); i += 2) {
    VarArrayBound b{bounds[i], bounds[i + 1]};
    const int64_t length = DimLength(b.Low, b.High);
    data->Bounds.push_back(b);
    // The held count, at most 100000001, times the longest dimension of 4294967296 stays far below
    // the 64-bit limit. An empty dimension makes the count 0, and it stays 0.
    count = std::min(count * static_cast<uint64_t>(length), kMaxElements + 1);
  }
  // Must come before Items is filled, so that an oversized request raises without allocating.
  CheckElementCount(count);
  data->Items.assign(static_cast<size_t>(count), InitialElement(elementType));
  return VA::MakeArray(std::move(data));
}

Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType) {
  return VarArrayCreate(std::span<const int>(bounds.begin(), bounds.size()), elementType);
}

namespace {

Variant ArrayOf(std::span<const Variant> values) {
  auto data = std::make_shared<VarArrayData>();
  data->ElemType = varVariant;
  // An empty list gets the bounds 0..-1, the form that DimLength counts as no elements.
  data->Bounds.push_back({0, static_cast<int>(values.size()) - 1});
  data->Items.assign(values.begin(), values.end());
  return VA::MakeArray(std::move(data));
}

}  // namespace

Variant VarArrayOf(const std::vector<Variant>& values) { return ArrayOf(values); }

// Without a vector between: an event's arguments are made on every call.
Variant VarArrayOf(std::initializer_list<Variant> values) { return ArrayOf({values.begin(), values.size()}); }

int VarArrayDimCount(const Variant& v) { return v.ArrayDimCount(); }
int VarArrayLowBound(const Variant& v, int dim) { return v.ArrayLowBound(dim); }
int VarArrayHighBound(const Variant& v, int dim) { return v.ArrayHighBound(dim); }

void VarArrayRedim(Variant& v, int highBound) {
  // Called for its check alone: MutableArr dereferences the array pointer, so a Variant without an
  // array has to raise first.
  ArrOf(v);
  VarArrayData& a = VA::MutableArr(v);
  VarArrayBound& last = a.Bounds.back();
  const int64_t length = DimLength(last.Low, highBound);
  uint64_t slice = 1;  // elements per index of the last dimension
  // With bounds 0..2 and 1..4 the slice is 3; a new high bound of 6 makes the length 6 and the
  // count 18.
  for (size_t d = 0; d + 1 < a.Bounds.size(); ++d)
    slice *= static_cast<uint64_t>(DimLength(a.Bounds[d].Low, a.Bounds[d].High));
  const uint64_t count = slice * static_cast<uint64_t>(length);
  CheckElementCount(count);
  // Set only after the length and count have passed, so a refused size leaves the bounds in step
  // with Items.
  last.High = highBound;
  // The last dimension varies slowest, so growing or cutting at the end of Items leaves the
  // remaining elements at their old indices. New ones get the initial value of the element type.
  a.Items.resize(static_cast<size_t>(count), InitialElement(a.ElemType));
}

Variant VarArrayGet(const Variant& v, std::initializer_list<int> indices) { return v.GetElement(indices); }

void VarArrayPut(Variant& v, const Variant& value, std::initializer_list<int> indices) {
  v.PutElement(indices, value);
}
