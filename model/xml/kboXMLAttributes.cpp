#include "model/xml/kboXMLAttributes.h"

#include <algorithm>
#include <cstring>

#include "model/xml/kboXMLInternal.h"

namespace {

// The first C at or after From, -1 when none. Names and the blanks around
// an equals sign are short: a plain loop finds their end sooner than a call.
qsizetype IndexOf(QByteArrayView text, char c, qsizetype from) {
  const qsizetype size = text.size();
  for (const qsizetype near = std::min(size, from + 16); from < near; ++from)
    if (text[from] == c) return from;
  if (from >= size) return -1;
  const void* found = std::memchr(text.data() + from, c, size_t(size - from));
  return found ? static_cast<const char*>(found) - text.data() : -1;
}

}  // namespace

bool TkboXMLAttrCursor::Next(TkboXMLAttr& attr) {
  const qsizetype size = FText.size();
  qsizetype i = FPos;
  while (i < size && FText[i] == ' ') ++i;
  const qsizetype eq = IndexOf(FText, '=', i);
  if (eq < 0) return false;
  qsizetype nameEnd = eq;
  while (nameEnd > i && FText[nameEnd - 1] == ' ') --nameEnd;
  if (nameEnd == i) return false;
  const qsizetype open = IndexOf(FText, '"', eq + 1);
  if (open < 0) return false;
  qsizetype close = IndexOf(FText, '"', open + 1);
  if (close < 0) close = size;
  attr.Name = FText.sliced(i, nameEnd - i);
  attr.Value = FText.sliced(open + 1, close - open - 1);
  attr.NameStart = i;
  attr.ValueStart = open + 1;
  attr.ValueEnd = close;
  FPos = close + 1;
  return true;
}

bool kboFindXMLAttr(QByteArrayView text, QByteArrayView name, TkboXMLAttr& attr) {
  if (name.isEmpty()) return false;
  TkboXMLAttrCursor cursor(text);
  while (cursor.Next(attr))
    if (kboSameNameNoCase(attr.Name, name)) return true;
  return false;
}
