// The attributes of difference texts: ' Prefix.Name="value"', with values in
// the forms every difference text uses.
#pragma once

#include <QByteArray>
#include <QString>

#include "model/xml/kboXML.h"
#include "platform/values/kboMath.h"

namespace kbo {

inline void AppendDiff(QByteArray& out, const QByteArray& prefix, const char* name, const QByteArray& value) {
  out += ' ';
  out += prefix;
  out += '.';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

// Integers, colours and enumeration ordinals in decimal.
inline QByteArray DiffValue(int value) { return QByteArray::number(value); }
inline QByteArray DiffValue(bool value) { return value ? QByteArray("1") : QByteArray("0"); }
inline QByteArray DiffValue(double value) { return FloatToUtf8(value); }
inline QByteArray DiffValue(const QString& value) { return kboStrToXML(value.toUtf8()); }

}  // namespace kbo
