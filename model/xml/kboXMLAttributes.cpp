#include "model/xml/kboXMLAttributes.h"

#include "model/xml/kboXMLInternal.h"

bool TkboXMLAttrCursor::Next(TkboXMLAttr& attr) {
  const qsizetype size = FText.size();
  qsizetype i = FPos;
  while (i < size && FText[i] == ' ') ++i;
  const qsizetype eq = FText.indexOf('=', i);
  if (eq < 0) return false;
  qsizetype nameEnd = eq;
  while (nameEnd > i && FText[nameEnd - 1] == ' ') --nameEnd;
  if (nameEnd == i) return false;
  const qsizetype open = FText.indexOf('"', eq + 1);
  if (open < 0) return false;
  qsizetype close = FText.indexOf('"', open + 1);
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
