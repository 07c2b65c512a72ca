// The tokenizer of the script XML: tags, comments and the element tree.
#include <algorithm>

#include "platform/io/kboStreams.h"
#include "script/core/zq_ascii.h"
#include "script/xml/zq_xml.h"

namespace {

// Builds an item tree from a stream: NextByte hands out buffered bytes, ReadTag cuts out the next
// tag and skips comments and text between tags, and ReadItem recurses to attach the children.
// ReadDeclaration has to run before ReadElement, or the declaration would be taken for the root.
[[noreturn]] void InvalidFormat() { throw Exception(QStringLiteral("Invalid file format")); }

}  // namespace

TzqXMLReader::TzqXMLReader(TStream& stream)
    : FStream(stream), FPosition(stream.Position()), FSize(stream.Size()) {}

TzqXMLReader::~TzqXMLReader() {
  // The reader reads ahead in blocks; the stream goes back to what it used.
  try {
    // An exception leaving a destructor would end the program, so a failed seek is dropped.
    FStream.SetPosition(FPosition);
  } catch (...) {
  }
}

bool TzqXMLReader::NextByte(char& c) {
  if (FBufPos == FBufEnd) {
    if (FPosition >= FSize) return false;
    const int64_t n = FStream.Read(FBuffer, std::min<int64_t>(sizeof FBuffer, FSize - FPosition));
    if (n <= 0) return false;
    FBufPos = 0;
    FBufEnd = int(n);
  }
  c = FBuffer[FBufPos++];
  // Counts bytes handed out, not read ahead: starting at 100 with 30 used, the stream goes back to
  // 130.
  ++FPosition;
  return true;
}

void TzqXMLReader::ReadTag(QByteArray& name, QByteArray& attributes) {
  enum { Outside, Inside, Comment } state = Outside;
  QByteArray tag;
  int dashes = 0;
  char c;
  bool closed = false;
  while (!closed && NextByte(c)) {
    switch (state) {
      case Outside:
        if (c == '<') state = Inside;
        break;
      case Inside:
        if (c == '>') {
          closed = true;
        } else if (c == '<') {
          InvalidFormat();
        } else {
          tag.append(c);
          if (tag.size() == 3 && tag == "!--") {
            state = Comment;
            tag.clear();
            dashes = 0;
          }
        }
        break;
      case Comment:
        // After "--" only ">" closes: "--->" runs on to the next "-->".
        if (dashes < 2)
          dashes = c == '-' ? dashes + 1 : 0;
        else if (c == '>')
          state = Outside;
        else
          dashes = 0;
        break;
    }
  }
  if (!closed) {
    // Data may end between tags or in a comment, which gives an empty name, but not inside a tag.
    if (state == Inside) InvalidFormat();
    tag.clear();
  }
  // With the blank gone, a slash before it is the last character, where ReadItem looks for it.
  if (tag.endsWith(' ')) tag.chop(1);
  // Only the blank separates: a tab or line end stays in the name.
  const qsizetype blank = tag.indexOf(' ');
  name = blank < 0 ? tag : tag.left(blank);
  attributes = blank < 0 ? QByteArray() : tag.mid(blank + 1);
}

void TzqXMLReader::ReadDeclaration() {
  QByteArray name, attributes;
  ReadTag(name, attributes);
  if (!name.startsWith("?xml")) InvalidFormat();
}

void TzqXMLReader::ReadElement(TzqXMLItem* item) { ReadItem(item, 0); }

// Returns true when the tag read was an end tag or the data ran out; the loop below then frees
// that child and stops.
bool TzqXMLReader::ReadItem(TzqXMLItem* item, int depth) {
  if (depth > MaxDepth) InvalidFormat();
  QByteArray name, text;
  ReadTag(name, text);
  // Shared by all depths: after the loop it holds the tag that ended it, such as "/a" for "a".
  FLastName = name;
  if (name.isEmpty() || name.startsWith('/')) {
    item->SetName(name);
    item->SetText(text);
    return true;
  }
  const bool complete = name.endsWith('/') || text.endsWith('/');
  if (name.endsWith('/'))
    name.chop(1);
  else if (text.endsWith('/'))
    text.chop(1);
  item->SetName(name);
  item->SetText(text);
  if (complete) return false;

  for (;;) {
    auto* child = kbo::Create<TzqXMLItem>();
    bool end;
    try {
      end = ReadItem(child, depth + 1);
    } catch (...) {
      TObject::Free(child);
      throw;
    }
    if (end) {
      TObject::Free(child);
      break;
    }
    item->AddItem(child);
  }
  // A missing end tag is accepted where the data ends.
  if (!FLastName.isEmpty() && !zqAsciiSameText(QByteArrayView(FLastName).sliced(1), name)) InvalidFormat();
  return false;
}
