// Case folding of byte strings for the names the engine compares: ASCII
// letters only, so that UTF-8 text keeps its bytes and its length.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

inline char zqAsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

inline QByteArray zqAsciiUpper(QByteArray s) {
  for (char& c : s) c = zqAsciiUpper(c);
  return s;
}

inline bool zqAsciiSameText(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (zqAsciiUpper(a[i]) != zqAsciiUpper(b[i])) return false;
  return true;
}
