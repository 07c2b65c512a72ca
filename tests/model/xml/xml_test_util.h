// Helpers of the XML tests: a compact dump of a tree, parsing from text, and
// a stream that hands out its bytes a few at a time.
#pragma once

#include <QByteArray>
#include <algorithm>

#include "model/xml/kboXML.h"
#include "tests/trickle_stream.h"

// The declaration the reader and the writer start a document with.
inline const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// name[attributes](children...); "*" marks an item that is not loaded.
inline QByteArray DumpXML(const TkboXMLItem* item) {
  QByteArray s = item->Name();
  if (!item->Text().isEmpty()) s += '[' + item->Text() + ']';
  if (!item->Loaded()) s += '*';
  if (item->Count() > 0) {
    s += '(';
    for (int i = 0; i < item->Count(); ++i) s += (i ? "," : "") + DumpXML(item->Items(i));
    s += ')';
  }
  return s;
}

// The dump of a document read from text, or the message of its exception.
inline QByteArray ParseXML(const QByteArray& text, int64_t chunk = 1 << 30) {
  TrickleStream stream(text, chunk);
  TkboXMLDocument doc;
  try {
    doc.LoadFromStream(stream);
  } catch (const TkboInvalidXMLException& e) {
    return "!" + e.Message().toUtf8();
  }
  return DumpXML(doc.Root());
}

inline QByteArray SaveXML(TkboXMLDocument& doc) {
  TMemoryStream out;
  doc.SaveToStream(out);
  return out.Data();
}
