// The text writer of the script XML.
#include <vector>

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
  // The open elements are kept in a list, not on the stack: a tree a script
  // builds may be deeper than any recursion could go.
  struct Open {
    const TzqXMLItem* Item;
    int Next;  // the child to write next
    int Level;
  };
  std::vector<Open> open;
  WriteStart(item, 0);
  if (item->Count()) open.push_back({item, 0, 0});
  while (!open.empty()) {
    Open& top = open.back();
    if (top.Next == top.Item->Count()) {
      WriteLine(Indent(top.Level) + "</" + top.Item->Name() + '>');
      open.pop_back();
      continue;
    }
    const TzqXMLItem* child = top.Item->Items(top.Next++);
    const int level = top.Level + 2;
    WriteStart(child, level);
    if (child->Count()) open.push_back({child, 0, level});
  }
  Flush();
}

QByteArray TzqXMLWriter::Indent(int level) const { return QByteArray(Indented ? level : 0, ' '); }

void TzqXMLWriter::WriteStart(const TzqXMLItem* item, int level) {
  QByteArray line = Indent(level) + '<' + item->Name();
  const QByteArray& text = item->Text();
  if (!text.isEmpty() && !text.startsWith(' ')) line.append(' ');
  line.append(text).append(item->Count() ? ">" : "/>");
  WriteLine(line);
}
