// Writing the XML dialect: one line per tag, CR LF and two blanks of
// indentation per level with AutoIndent, else the whole document on one line.
#include <algorithm>
#include <cstring>

#include "model/xml/kboXML.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

constexpr qsizetype kFlushSize = 65536;

}  // namespace

TkboXMLWriter::TkboXMLWriter(TStream& stream) : FStream(stream), FWritePos(stream.Position()) {
  FBuffer.reserve(kFlushSize + 4096);
}

void TkboXMLWriter::Flush() {
  if (FBuffer.isEmpty()) return;
  // Reading an item back may have moved a target that is also a source.
  if (FStream.Position() != FWritePos) FStream.SetPosition(FWritePos);
  FStream.WriteBuffer(FBuffer);
  FWritePos += FBuffer.size();
  FBuffer.resize(0);
}

void TkboXMLWriter::WriteLine(int depth, std::initializer_list<QByteArrayView> pieces) {
  // One step for the whole line: the buffer keeps its room between flushes.
  const qsizetype indent = FAutoIndent ? 2 * qsizetype(depth) : 0;
  qsizetype n = indent + (FAutoIndent ? 2 : 0);
  for (QByteArrayView piece : pieces) n += piece.size();
  const qsizetype size = FBuffer.size();
  FBuffer.resize(size + n);
  char* to = std::fill_n(FBuffer.data() + size, indent, ' ');
  for (QByteArrayView piece : pieces) {
    if (piece.isEmpty()) continue;
    std::memcpy(to, piece.data(), size_t(piece.size()));
    to += piece.size();
  }
  if (FAutoIndent) std::memcpy(to, "\r\n", 2);
  if (FBuffer.size() > kFlushSize) Flush();
}

void TkboXMLWriter::WriteHeader() {
  WriteLine(0, {"<?xml version=\"1.0\" encoding=\"utf-8\"?>"});
  Flush();
}

void TkboXMLWriter::WriteRootItem(TkboXMLItem* item) {
  WriteItem(item, 0);
  Flush();
}

void TkboXMLWriter::WriteItem(TkboXMLItem* item, int depth) {
  // A not loaded item is written from its backing stream, then cleared again.
  if (!item->Loaded()) {
    if (TStream* source = item->FInTempFile ? FTempStream : FLoadedStream) {
      const kbo::ScopeGuard clear([item] {
        item->Clear();
        item->FLoaded = false;
      });
      TkboXMLReader reader(*source);
      reader.SetPosition(item->Offset());
      reader.ReadRootItem(item, true);
      item->FLoaded = true;
      WriteItem(item, depth);
      return;
    }
  }
  const QByteArray& text = item->Text();
  const QByteArrayView blank = text.isEmpty() || text.startsWith(' ') ? "" : " ";
  const QByteArrayView marker = item->Unloadable() ? " ld=\"0\"" : "";
  const bool children = item->Count() > 0;
  WriteLine(depth, {"<", item->Name(), blank, text, marker, children ? ">" : "/>"});
  if (!children) return;
  for (int i = 0; i < item->Count(); ++i) WriteItem(item->Items(i), depth + 1);
  WriteLine(depth, {"</", item->Name(), ">"});
}
