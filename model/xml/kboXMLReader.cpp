// Reading the XML dialect: one pass over the stream through a buffer; a tag
// is handed on as a view into the buffer, which grows for tags longer than it.
#include <algorithm>
#include <cstring>

#include "model/xml/kboXML.h"
#include "model/xml/kboXMLInternal.h"

namespace {

constexpr size_t kBufferSize = 65536;
constexpr size_t kFirstRead = 4096;
// Chunks of attribute texts: the first, the largest, and the longest text
// that goes into one rather than into memory of its own.
constexpr qsizetype kFirstTextChunk = 4096;
constexpr qsizetype kLastTextChunk = 65536;
constexpr qsizetype kLongestChunkText = 1024;

const char* FindByte(const char* from, const char* to, char c) {
  return static_cast<const char*>(std::memchr(from, c, size_t(to - from)));
}

}  // namespace

TkboXMLReader::TkboXMLReader(TStream& stream, TkboXMLNames* names)
    : FStream(stream),
      FBuffer(new char[kBufferSize]),
      FBufCap(kBufferSize),
      FReadSize(kFirstRead),
      FBufStart(stream.Position()),
      FOwnNames(names ? nullptr : std::make_unique<TkboXMLNames>()),
      FNameCache(names ? names : FOwnNames.get()) {}

TkboXMLReader::~TkboXMLReader() {
  if (FBlock) FBlock->Release();
  FStream.SetPosition(Position());
}

TkboXMLItem* TkboXMLReader::NewItem() {
  void* room = FBlock ? FBlock->Take() : nullptr;
  if (!room) {
    auto* block = new TkboXMLItemBlock;
    if (FBlock) FBlock->Release();
    FBlock = block;
    room = FBlock->Take();
  }
  auto* item = ::new (room) TkboXMLItem;
  item->FInBlock = true;
  return item;
}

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
  const size_t room = std::min(FBufCap - FBufLen, FReadSize);
  FReadSize = std::min(FReadSize * 2, kBufferSize);
  const int64_t n = FStream.Read(FBuffer.get() + FBufLen, int64_t(room));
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

// The parts of a tag's text; false for an end tag.
inline bool TkboXMLReader::SplitTag(QByteArrayView text, Tag& tag) {
  if (text.endsWith(' ')) text.chop(1);  // one blank at the end is no separator
  const char* end = text.data() + text.size();
  const char* blank = text.data();
  while (blank != end && *blank != ' ') ++blank;  // names are short
  if (blank == end) blank = nullptr;
  QByteArrayView name = blank ? text.first(blank - text.data()) : text;
  if (name.isEmpty()) throw TkboInvalidXMLException();
  if (name[0] == '/') {
    FLastName = name;
    return false;
  }
  tag.Attrs = blank ? text.sliced(blank - text.data() + 1) : QByteArrayView();
  tag.Empty = true;
  if (tag.Attrs.endsWith('/'))
    tag.Attrs.chop(1);
  else if (name.endsWith('/'))
    name.chop(1);
  else
    tag.Empty = false;
  tag.Name = name;
  return true;
}

// Reads the next tag, between '<' and '>', comments skipped: true for a
// start tag; false at an end tag (FLastName then holds its name, slash
// first) or at the end of the stream outside a tag or inside a comment
// (FLastName empty).
bool TkboXMLReader::ReadTag(Tag& tag) {
  for (;;) {
    // Tags mostly follow one another: the next byte is the '<'.
    const char* from = FBuffer.get() + FBufPos;
    const char* lt = FBufPos < FBufLen && *from == '<' ? from : FindByte(from, FBuffer.get() + FBufLen, '<');
    if (!lt) {
      FBufPos = FBufLen;
      if (!Fill(FBufPos)) {
        FLastName = {};
        return false;
      }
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
        if (!SkipComment()) {
          FLastName = {};
          return false;
        }
        break;
      }
      // A '<' before the '>' is malformed.
      const char* stop = kboFindEither(buf + scan, buf + FBufLen, '>', '<');
      if (stop != buf + FBufLen) {
        if (*stop == '<') throw TkboInvalidXMLException();
        FBufPos = size_t(stop - buf) + 1;
        return SplitTag(QByteArrayView(buf + start, stop - (buf + start)), tag);
      }
      scan = FBufLen;
      const size_t keep = start;
      if (!Fill(keep)) throw TkboInvalidXMLException();  // the stream ends inside a tag
      start -= keep;
      scan -= keep;
    }
  }
}

QByteArray TkboXMLReader::KeepText(QByteArrayView text) {
  const qsizetype n = text.size();
  if (n == 0) return {};
  if (n > kLongestChunkText) return text.toByteArray();
  if (FTextsUsed + n + 1 > FTexts.size()) {
    FTexts = QByteArray(std::clamp(FTexts.size() * 2, kFirstTextChunk, kLastTextChunk), Qt::Uninitialized);
    FTextsData = FTexts.data();  // not shared yet, so no copy is made
    FTextsUsed = 0;
  }
  char* at = FTextsData + FTextsUsed;
  std::memcpy(at, text.data(), size_t(n));
  at[n] = '\0';  // ends like a text of its own
  FTextsUsed += n + 1;
  // Shares the chunk: a change to the text copies it first, as the chunk is
  // shared, or (the last text of the chunk) changes it in place.
  QByteArray::DataPointer part(FTexts.data_ptr());
  part.ptr = at;
  part.size = n;
  return QByteArray(std::move(part));
}

QByteArray TkboXMLReader::InternName(QByteArrayView name) {
  return FNameCache->Get(name, [](const QByteArray& bytes) { return bytes; });
}

void TkboXMLReader::ReadHeader() {
  Tag tag;
  if (!ReadTag(tag) || !tag.Name.startsWith("?xml")) throw TkboInvalidXMLException();
}

void TkboXMLReader::ReadRootItem(TkboXMLItem* item, bool ReadChildren) { ReadElement(item, ReadChildren, 0); }

bool TkboXMLReader::ReadElement(TkboXMLItem* item, bool readChildren, int depth) {
  const int64_t start = Position();
  Tag tag;
  if (!ReadTag(tag)) return false;
  ReadContent(item, start, tag, readChildren, depth);
  return true;
}

// The rest of an element whose start tag (at Start) was just read: the item
// takes its name and attributes, then its children. A null item reads and
// checks the element, keeping nothing: the children of an element left on
// disk.
void TkboXMLReader::ReadContent(TkboXMLItem* item, int64_t start, const Tag& tag, bool readChildren,
                                int depth) {
  if (depth > MaxDepth) throw TkboInvalidXMLException();
  QByteArrayView attrs = tag.Attrs;
  const bool empty = tag.Empty;
  // The unload marker goes; an element marked with it stays on disk when
  // children are not wanted. An item read back from a backing stream keeps
  // its name and attributes as they are.
  const bool marked = item && kboHasUnloadMarker(attrs);
  const bool fresh = item && item->FName.isEmpty();
  if (fresh) {
    item->FName = InternName(tag.Name);
    // The start tag of an element with children ends right after its text,
    // so a text ending in a blank or a slash would be written back as
    // another text or as an empty element: such a tail is no attribute.
    auto trim = [empty](auto& text) {
      if (!empty)
        while (text.endsWith(' ') || text.endsWith('/')) text.chop(1);
    };
    if (marked) {
      QByteArray text = attrs.toByteArray();
      kboRemoveUnloadMarkers(text);
      trim(text);
      item->FText = KeepText(text);
    } else {
      trim(attrs);
      item->FText = KeepText(attrs);
    }
  }
  const bool leftOnDisk = marked && !readChildren;
  if (!empty) {
    const QByteArray startName = fresh ? item->FName : InternName(tag.Name);
    ReadChildren(item && !leftOnDisk ? item : nullptr, readChildren, depth);
    // An element still open at the end of the stream is accepted as it is.
    if (FLastName.isEmpty()) FCutShort = true;
    if (!FLastName.isEmpty() && !kboSameNameNoCase(FLastName.sliced(1), startName))
      throw TkboInvalidXMLException();
  }
  if (leftOnDisk) {
    item->Clear();
    item->SetOffset(start);
    item->FUnloadable = !FDeferring;
    item->FLoaded = false;
    item->FInTempFile = false;
    if (FDeferring) ++FDeferred;
  }
}

// Reads child elements up to the end tag that stops them. The children of
// one parent gather on a stack shared by all depths and join the parent in
// one list of the right size; a child that fails halfway is dropped, the
// ones before it stay.
void TkboXMLReader::ReadChildren(TkboXMLItem* parent, bool readChildren, int depth) {
  const size_t first = FChildren.size();
  const int64_t limit =
      parent && FChildLimit && FChildLimit->Applies(parent->FName) ? FChildLimit->Limit : -1;
  const auto adopt = [&] {
    if (parent && FChildren.size() > first)
      parent->AppendAll(FChildren.data() + first, FChildren.size() - first);
    FChildren.resize(first);
  };
  try {
    for (;;) {
      const int64_t start = Position();
      Tag tag;
      if (!ReadTag(tag)) break;
      std::unique_ptr<TkboXMLItem> child(parent ? NewItem() : nullptr);
      ReadContent(child.get(), start, tag, readChildren, depth + 1);
      if (!parent) continue;
      if (limit >= 0 && int64_t(FChildren.size() - first) >= limit)
        throw TkboXMLChildLimitException(parent->FName, limit);
      FChildren.push_back(child.get());
      child.release();
    }
  } catch (...) {
    adopt();
    throw;
  }
  adopt();
}
