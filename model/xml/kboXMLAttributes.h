// The one grammar of attribute texts (name="value" name="value" ...), used by
// the XML items and by the serializer. Blanks before a name are skipped; the
// name runs to the next equals sign, without blanks before it; the value
// starts after the next double quote and runs to the double quote after that,
// or to the end of the text. Values stay escaped. Reading goes name by name
// from the start, so text inside a value is never taken for a name.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

struct TkboXMLAttr {
  QByteArrayView Name;
  QByteArrayView Value;  // escaped, as it stands
  qsizetype NameStart = -1;
  qsizetype ValueStart = -1;
  qsizetype ValueEnd = -1;  // the closing quote, or the end of the text
};

class TkboXMLAttrCursor {
 public:
  explicit TkboXMLAttrCursor(QByteArrayView text) : FText(text) {}
  // The next attribute; false at the end of the text or where no name with
  // an equals sign and an opening quote follows.
  bool Next(TkboXMLAttr& attr);

 private:
  QByteArrayView FText;
  qsizetype FPos = 0;
};

// The first attribute named Name, ASCII letter case ignored.
bool kboFindXMLAttr(QByteArrayView text, QByteArrayView name, TkboXMLAttr& attr);
