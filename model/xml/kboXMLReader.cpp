// Reading the XML dialect: one pass over the stream through a buffer; a tag
// is handed on as a view into the buffer, which grows for tags longer than it.
#include <cstring>

#include "model/xml/kboXML.h"
#include "model/xml/kboXMLInternal.h"

namespace {

constexpr size_t kBufferSize = 65536;

const char* FindByte(const char* from, const char* to, char c) {
  return static_cast<const char*>(std::memchr(from, c, size_t(to - from)));
}

}  // namespace

TkboXMLReader::TkboXMLReader(TStream& stream)
    : FStream(stream),
      FBuffer(new char[kBufferSize]),
      FBufCap(kBufferSize),
      FBufStart(stream.Position()),
      FNameCache(new QByteArray[NameCacheSize]) {}

TkboXMLReader::~TkboXMLReader() { FStream.SetPosition(Position()); }

void TkboXMLReader::SetPosition(int64_t position) {
  FStream.SetPosition(position);
  FBufStart = position;
  FBufLen = FBufPos = 0;
}

// Drops the bytes before keepFrom and reads more after the rest; the buffer
// doubles when the kept bytes fill it. Answers whether anything was read.
bool TkboXMLReader::Fill(size_t keepFrom) {
  if (keepFrom > 0) {
    std::memmove(FBuffer.get(), FBuffer.get() + keepFrom, FBufLen - keepFrom);
    FBufStart += int64_t(keepFrom);
    FBufLen -= keepFrom;
    FBufPos -= keepFrom;
  }
  if (FBufLen == FBufCap) {
    std::unique_ptr<char[]> bigger(new char[FBufCap * 2]);
    std::memcpy(bigger.get(), FBuffer.get(), FBufLen);
    FBuffer = std::move(bigger);
    FBufCap *= 2;
  }
  const int64_t n = FStream.Read(FBuffer.get() + FBufLen, int64_t(FBufCap - FBufLen));
  if (n <= 0) return false;
  FBufLen += size_t(n);
  return true;
}

// Consumes a comment after its "<!--"; false when the stream ends inside it.
bool TkboXMLReader::SkipComment() {
  int dashes = 0;
  for (;;) {
    for (; FBufPos < FBufLen; ++FBufPos) {
      const char c = FBuffer[FBufPos];
      if (c == '>' && dashes == 2) {
        ++FBufPos;
        return true;
      }
      dashes = dashes == 2 || c != '-' ? 0 : dashes + 1;
    }
    if (!Fill(FBufPos)) return false;
  }
}

// The text of the next tag, between '<' and '>', comments skipped; false at
// the end of the stream outside a tag or inside a comment.
bool TkboXMLReader::ReadTag(QByteArrayView& tag) {
  for (;;) {
    const char* lt = FindByte(FBuffer.get() + FBufPos, FBuffer.get() + FBufLen, '<');
    if (!lt) {
      FBufPos = FBufLen;
      if (!Fill(FBufPos)) return false;
      continue;
    }
    FBufPos = size_t(lt - FBuffer.get()) + 1;
    size_t start = FBufPos;  // the tag text starts here
    size_t scan = start;     // bytes before this hold neither '<' nor '>'
    for (;;) {
      const char* buf = FBuffer.get();
      // The tag text turns into a comment as soon as it reads "!--".
      if (FBufLen - start >= 3 && std::memcmp(buf + start, "!--", 3) == 0) {
        FBufPos = start + 3;
        if (!SkipComment()) return false;
        break;
      }
      const char* gt = FindByte(buf + scan, buf + FBufLen, '>');
      if (FindByte(buf + scan, gt ? gt : buf + FBufLen, '<')) throw TkboInvalidXMLException();
      if (gt) {
        tag = QByteArrayView(buf + start, gt - (buf + start));
        FBufPos = size_t(gt - buf) + 1;
        return true;
      }
      scan = FBufLen;
      const size_t keep = start;
      if (!Fill(keep)) throw TkboInvalidXMLException();  // the stream ends inside a tag
      start -= keep;
      scan -= keep;
    }
  }
}

QByteArray TkboXMLReader::InternName(QByteArrayView name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ uchar(c)) * 16777619u;
  QByteArray& slot = FNameCache[h % NameCacheSize];
  if (slot != name) slot = name.toByteArray();
  return slot;
}

void TkboXMLReader::ReadHeader() {
  QByteArrayView tag;
  if (!ReadTag(tag) || !tag.startsWith("?xml")) throw TkboInvalidXMLException();
}

void TkboXMLReader::ReadRootItem(TkboXMLItem* item, bool ReadChildren) { ReadElement(item, ReadChildren, 0); }

// Reads one element into the item; false when an end tag or the end of the
// stream came instead. A null item reads and checks the element, keeping
// nothing: the children of an element left on disk.
bool TkboXMLReader::ReadElement(TkboXMLItem* item, bool readChildren, int depth) {
  const int64_t start = Position();
  QByteArrayView tag;
  if (!ReadTag(tag)) {
    FLastName = {};
    return false;
  }
  if (tag.endsWith(' ')) tag.chop(1);
  const qsizetype blank = tag.indexOf(' ');
  QByteArrayView name = blank < 0 ? tag : tag.first(blank);
  QByteArrayView attrs = blank < 0 ? QByteArrayView() : tag.sliced(blank + 1);
  if (name.isEmpty()) throw TkboInvalidXMLException();
  if (name[0] == '/') {
    FLastName = name;
    return false;
  }
  if (depth > MaxDepth) throw TkboInvalidXMLException();
  const bool empty = attrs.endsWith('/') || name.endsWith('/');
  if (attrs.endsWith('/'))
    attrs.chop(1);
  else if (name.endsWith('/'))
    name.chop(1);
  // An item read back from a backing stream keeps its name and attributes.
  const bool fresh = item && item->FName.isEmpty();
  if (fresh) {
    item->FName = InternName(name);
    item->FText = attrs.toByteArray();
  }
  // The unload marker goes; an element marked with it stays on disk when
  // children are not wanted. An item read back keeps its text as it is.
  bool leftOnDisk = false;
  if (item) {
    QByteArray readBack;
    QByteArray& text = fresh ? item->FText : (readBack = attrs.toByteArray());
    leftOnDisk = kboRemoveUnloadMarkers(text) && !readChildren;
    // The start tag of an element with children ends right after its text,
    // so a text ending in a blank or a slash would be written back as
    // another text or as an empty element: such a tail is no attribute.
    if (fresh && !empty)
      while (text.endsWith(' ') || text.endsWith('/')) text.chop(1);
  }
  if (!empty) {
    const QByteArray startName = fresh ? item->FName : InternName(name);
    TkboXMLItem* const parent = item && !leftOnDisk ? item : nullptr;
    for (;;) {
      std::unique_ptr<TkboXMLItem> child(parent ? new TkboXMLItem : nullptr);
      if (!ReadElement(child.get(), readChildren, depth + 1)) break;
      if (parent) parent->Append(child.release());
    }
    // An element still open at the end of the stream is accepted as it is.
    if (!FLastName.isEmpty() && !kboSameNameNoCase(FLastName.sliced(1), startName))
      throw TkboInvalidXMLException();
  }
  if (leftOnDisk) {
    item->Clear();
    item->SetOffset(start);
    item->FUnloadable = true;
    item->FLoaded = false;
    item->FInTempFile = false;
  }
  return true;
}
