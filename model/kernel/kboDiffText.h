// The attributes of difference texts: ' Prefix.Name="value"' (' Name="value"'
// without a prefix), with values in the forms every difference text uses.
#pragma once

#include <QByteArray>
#include <QString>

#include "model/xml/kboXML.h"
#include "platform/graphics/kboFont.h"
#include "platform/values/kboMath.h"

namespace kbo {

inline void AppendDiff(QByteArray& out, const QByteArray& prefix, const char* name, const QByteArray& value) {
  out += ' ';
  if (!prefix.isEmpty()) {
    out += prefix;
    out += '.';
  }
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

// Font.Style of difference texts: bold 1, italic 2, underline 4, strike-out 8,
// where the style set itself has strike-out 4 and underline 8.
inline int DiffFontStyle(TFontStyles style) {
  return (style.Contains(fsBold) ? 1 : 0) | (style.Contains(fsItalic) ? 2 : 0) |
         (style.Contains(fsUnderline) ? 4 : 0) | (style.Contains(fsStrikeOut) ? 8 : 0);
}
inline TFontStyles FontStyleFromDiff(int64_t bits) {
  TFontStyles style;
  if (bits & 1) style.Include(fsBold);
  if (bits & 2) style.Include(fsItalic);
  if (bits & 4) style.Include(fsUnderline);
  if (bits & 8) style.Include(fsStrikeOut);
  return style;
}

}  // namespace kbo
