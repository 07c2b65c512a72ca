// Saved bytes with one byte changed, for cases of a file broken in place.
#pragma once

#include <QByteArray>

namespace kbotest {

inline QByteArray WithByte(QByteArray bytes, qsizetype at, char value) {
  bytes[at] = value;
  return bytes;
}

}  // namespace kbotest
