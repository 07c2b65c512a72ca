// The text writer of the script XML.
#include "platform/io/kboStreams.h"
#include "script/xml/zq_xml.h"

void TzqXMLWriter::WriteLine(const QByteArray& line) {
  FBuffer.append(line);
  if (Indented) FBuffer.append("\r\n");
  if (FBuffer.size() > 4096) Flush();
}

void TzqXMLWriter::Flush() {
  FStream.WriteBuffer(FBuffer);
  FBuffer.clear();
}

void TzqXMLWriter::WriteDeclaration() { WriteLine("<?xml version=\"1.0\"?>"); }

void TzqXMLWriter::WriteElement(const TzqXMLItem* item) {
  WriteItem(item, 0);
  Flush();
}

void TzqXMLWriter::WriteItem(const TzqXMLItem* item, int level) {
  const QByteArray indent(Indented ? level : 0, ' ');
  QByteArray line = indent + '<' + item->Name();
  const QByteArray& text = item->Text();
  if (!text.isEmpty() && !text.startsWith(' ')) line.append(' ');
  line.append(text).append(item->Count() ? ">" : "/>");
  WriteLine(line);
  if (!item->Count()) return;
  for (int i = 0; i < item->Count(); ++i) WriteItem(item->Items(i), level + 2);
  WriteLine(indent + "</" + item->Name() + '>');
}
