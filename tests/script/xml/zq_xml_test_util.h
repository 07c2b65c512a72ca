// Helpers of the script XML tests: a compact dump of a tree and loading from
// text through a stream that hands out a few bytes at a time.
#pragma once

#include <QByteArray>
#include <algorithm>

#include "platform/io/kboStreams.h"
#include "script/xml/zq_xml.h"
#include "tests/trickle_stream.h"

// name[text](children...)
inline QByteArray DumpZq(const TzqXMLItem* item) {
  QByteArray s = item->Name();
  if (!item->Text().isEmpty()) s += '[' + item->Text() + ']';
  if (item->Count() > 0) {
    s += '(';
    for (int i = 0; i < item->Count(); ++i) s += (i ? "," : "") + DumpZq(item->Items(i));
    s += ')';
  }
  return s;
}

// The dump of a document read from text, or "!" and the error message.
inline QByteArray ParseZq(const QByteArray& text, int64_t chunk = 1 << 30) {
  TrickleStream stream(text, chunk);
  TzqXMLDocument doc;
  try {
    doc.LoadFromStream(stream);
  } catch (const Exception& e) {
    return "!" + e.Message().toUtf8();
  }
  return DumpZq(doc.Root());
}

inline QByteArray SaveZq(const TzqXMLDocument& doc) {
  TMemoryStream out;
  doc.SaveToStream(out);
  return out.Data();
}
