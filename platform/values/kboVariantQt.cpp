// The Qt boundary: Variant to and from QVariant.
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

// ---- Qt boundary ----------------------------------------------------------------------

namespace {

// Day 0 of the date values. FromQVariant counts whole days from here, so 1900-01-01 becomes 2 and
// 1899-12-29 becomes -1.
const QDate kEpoch(1899, 12, 30);

QDateTime DaysToQDateTime(double days) {
  int y, m, d, h, n, s, z;
  DecodeDateTime(days, y, m, d, h, n, s, z);
  return QDateTime(QDate(y, m, d), QTime(h, n, s, z));
}

// Items lie with the first dimension varying fastest. For sizes 2 x 3 the strides are 1 and 2, so
// the element at places (1, 2) is item 1 + 2 * 2 = 5.
QVariant ArrayToQVariant(const VarArrayData& a, size_t dim, size_t offset, size_t stride) {
  // Nested lists, the outermost for the first dimension.
  QVariantList list;
  const VarArrayBound& b = a.Bounds[dim];
  // Both bounds are inclusive; High = Low - 1 gives an empty list. Low itself is not carried over,
  // as a list counts from 0.
  const size_t n = static_cast<size_t>(b.High - b.Low + 1);
  for (size_t i = 0; i < n; ++i) {
    const size_t off = offset + i * stride;
    if (dim + 1 == a.Bounds.size())
      list.append(a.Items[off].ToQVariant());
    else
      list.append(ArrayToQVariant(a, dim + 1, off, stride * n));
  }
  return list;
}

}  // namespace

QVariant Variant::ToQVariant() const {
  switch (CatOf(*this)) {
    case Cat::Empty:
      return QVariant();
    case Cat::Null:
      // A valid but null QVariant keeps Null apart from Empty, which is an invalid one;
      // FromQVariant tests for the two in that order.
      return QVariant(QMetaType::fromType<std::nullptr_t>());
    case Cat::Int:
      return QVariant(static_cast<int>(FValue.i));
    case Cat::Int64:
      return QVariant(static_cast<qlonglong>(FValue.i));
    case Cat::Float:
      return QVariant(FValue.d);
    case Cat::Currency:
      // The currency kind is lost here: on the way back the value takes the Double case.
      return QVariant(VA::Cur(*this).ToDouble());
    case Cat::Date:
      return QVariant(DaysToQDateTime(FValue.d));
    case Cat::Bool:
      return QVariant(FValue.b);
    case Cat::Str:
      return QVariant(QString::fromUtf8(FStr));
    case Cat::Array:
      return ArrayToQVariant(*FArr, 0, 0, 1);
    default:
      return QVariant();
  }
}

Variant Variant::FromQVariant(const QVariant& v) {
  if (!v.isValid()) return Variant();
  // A null string or byte array goes on to its own case below and stays text instead of turning
  // into Null.
  if (v.isNull() && v.metaType().id() != QMetaType::QString && v.metaType().id() != QMetaType::QByteArray)
    return Null();
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return Variant(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
      return Variant(v.toInt());
    case QMetaType::UShort:
    case QMetaType::UChar:
      return Variant(v.toInt());
    case QMetaType::UInt:
      return Variant(v.toUInt());
    case QMetaType::Long:
    case QMetaType::LongLong:
      return Variant(static_cast<long long>(v.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return Variant(static_cast<unsigned long long>(v.toULongLong()));
    case QMetaType::Float:
      return Variant(v.toFloat());
    case QMetaType::Double:
      return Variant(v.toDouble());
    case QMetaType::QString:
      return Variant(v.toString());
    case QMetaType::QByteArray:
      return Variant::FromUtf8(v.toByteArray());
    case QMetaType::QChar:
      return Variant(v.toChar());
    case QMetaType::QDate:
      return FromDate(static_cast<double>(kEpoch.daysTo(v.toDate())));
    case QMetaType::QTime: {
      const QTime t = v.toTime();
      return FromDate(t.msecsSinceStartOfDay() / MSecsPerDay);
    }
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      const double days = static_cast<double>(kEpoch.daysTo(dt.date()));
      const double frac = dt.time().msecsSinceStartOfDay() / MSecsPerDay;
      // The time of day counts away from zero on both sides of day 0. Noon on 1899-12-29 is -1 -
      // 0.5 = -1.5; adding the fraction would give -0.5, which falls on day 0.
      return FromDate(days >= 0 ? days + frac : days - frac);
    }
    case QMetaType::QStringList: {
      std::vector<Variant> items;
      for (const QString& s : v.toStringList()) items.emplace_back(s);
      return VarArrayOf(items);
    }
    case QMetaType::QVariantList: {
      std::vector<Variant> items;
      // Each inner list becomes one array element, so an array of two dimensions that went out as
      // nested lists comes back as an array of arrays.
      for (const QVariant& e : v.toList()) items.push_back(FromQVariant(e));
      return VarArrayOf(items);
    }
    default:
      if (v.canConvert<QString>()) return Variant(v.toString());
      // No return follows, so this call must not come back.
      CastError();
  }
}

QVariant VarToQVariant(const Variant& v) { return v.ToQVariant(); }
Variant VarFromQVariant(const QVariant& v) { return Variant::FromQVariant(v); }
