// The XML document from outside bytes: read whole, and read partially with
// every element left on disk then loaded through LoadItem, then written back
// (the writer copies not loaded elements from the backing stream).
#include <memory>

#include "fuzz/kboFuzz.h"
#include "model/xml/kboXML.h"
#include "platform/io/kboStreams.h"

namespace {

void LoadAll(TkboXMLDocument& doc, TkboXMLItem* item) {
  if (!item->Loaded()) doc.LoadItem(item);
  for (int i = 0; i < item->Count(); ++i) LoadAll(doc, item->Items(i));
}

}  // namespace

KBO_FUZZ_TARGET(xml_document, data, size) {
  kbofuzz::Start();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    TkboXMLDocument doc;
    TMemoryStream stream(bytes);
    doc.LoadFromStream(stream);
    TMemoryStream out;
    doc.SaveToStream(out);
  } catch (const Exception&) {
  }
  try {
    TkboXMLDocument doc;
    doc.LoadFromStream(kbo::MakeOwned<TMemoryStream>(bytes), true);
    TMemoryStream unloaded;
    doc.SaveToStream(unloaded);
    LoadAll(doc, doc.Root());
    TMemoryStream out;
    doc.SaveToStream(out);
  } catch (const Exception&) {
  }
  return 0;
}
