// Helpers of the XML tests: a compact dump of a tree, parsing from text, and
// a stream that hands out its bytes a few at a time.
#pragma once

#include <QByteArray>
#include <algorithm>

#include "model/xml/kboXML.h"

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

// Reads at most Chunk bytes per call, to cross every buffer boundary.
class TrickleStream : public TMemoryStream {
 public:
  TrickleStream(const QByteArray& bytes, int64_t chunk) : TMemoryStream(bytes), FChunk(chunk) {}
  int64_t Read(void* buffer, int64_t count) override {
    return TMemoryStream::Read(buffer, std::min(count, FChunk));
  }

 private:
  int64_t FChunk;
};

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
