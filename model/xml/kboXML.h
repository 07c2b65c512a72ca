// The library's own XML dialect: elements with attributes only, values kept
// escaped as decimal character references, and partial loading of marked
// elements from a backing stream. Everything here works on bytes (UTF-8 is
// passed through, never decoded).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboException.h"

class Variant;
struct TkboXMLItemBlock;
template <class V, size_t Size>
class TkboNameCache;

// Raised for every malformed structure; the message is always the same.
// A whole document read from a stream tells the line it failed on.
class TkboInvalidXMLException : public Exception {
 public:
  TkboInvalidXMLException();
  // From 1; 0 where it is not known.
  int Line() const { return FLine; }
  void SetLine(int line) { FLine = line; }

 private:
  int FLine = 0;
};

// Raised when an element holds more children than its document's limit
// for its name allows (TkboXMLDocument::SetChildLimit).
class TkboXMLChildLimitException : public Exception {
 public:
  TkboXMLChildLimitException(const QByteArray& name, int64_t limit);
  const QByteArray& Name() const { return FName; }
  int64_t Limit() const { return FLimit; }

 private:
  QByteArray FName;
  int64_t FLimit;
};

// How many children elements of the given names may hold, checked as they
// are read, before they take memory; a document without one has no limit.
struct TkboXMLChildLimit {
  std::vector<QByteArray> Names;  // compared without regard to case
  int64_t Limit = -1;             // negative: none
  bool Applies(QByteArrayView name) const;
};

// The text escaped for use inside an attribute value: NUL, LF, CR, '"', '&',
// '<' and '>' become decimal references; an "&quot;" already in the text
// becomes "&#34;".
QByteArray kboStrToXML(const QByteArray& text);
// Decimal references and &quot; &amp; &lt; &gt; decoded, one level only.
// Raises EConvertError when the digits of a reference are not a number.
QByteArray kboXMLToStr(const QByteArray& text);

// Values as attribute text, one overload per kind of value a variant holds.
QByteArray kboValueToXML();  // empty and null
QByteArray kboValueToXML(bool value);
QByteArray kboValueToXML(int value);
QByteArray kboValueToXML(double value);  // 15 significant digits
// A variant by its type: integers, floats (15 significant digits), dates in
// the short date form, texts escaped, Booleans as 1 and 0; other types empty.
QByteArray kboValueToXML(const Variant& value);
QByteArray kboValueToXML(const QByteArray& text);  // UTF-8
QByteArray kboValueToXML(const QString& text);
QByteArray kboValueToXML(const char* text);

class TkboXMLItem {
 public:
  TkboXMLItem() = default;
  // Frees the children, then leaves the parent's child list.
  ~TkboXMLItem();
  TkboXMLItem(const TkboXMLItem&) = delete;
  TkboXMLItem& operator=(const TkboXMLItem&) = delete;

  // Frees every child; an unloadable item then counts as not loaded, any
  // other as loaded and empty.
  void Clear();
  int Count() const { return FItems ? int(FItems->size()) : 0; }
  TkboXMLItem* Items(int index) const { return (*FItems)[size_t(index)]; }
  TkboXMLItem* Add();
  TkboXMLItem* Add(const QByteArray& name);
  // Moves an item (out of its former parent) to the end of this one's children.
  void AddItem(TkboXMLItem* item);
  void InsertItem(int index, TkboXMLItem* item);
  // Index of the first child of that name (ASCII case ignored), -1 when none.
  int Find(QByteArrayView name) const;
  // The first child of that name, appended when there is none.
  TkboXMLItem* FindItem(const QByteArray& name);
  int IndexOf(const TkboXMLItem* item) const;

  // The decoded attribute value; empty when the attribute is absent.
  QByteArray Prop(QByteArrayView name) const;
  // Sets an attribute in place, or appends it.
  void SetProp(QByteArrayView name, const QByteArray& value);
  bool PropExists(QByteArrayView name) const;
  // Removes the attribute and the blank after it.
  void DeleteProp(QByteArrayView name);

  TkboXMLItem* GetRoot();
  TkboXMLItem* Parent() const { return FParent; }
  const QByteArray& Name() const { return FName; }
  void SetName(const QByteArray& name) { FName = name; }
  // All attributes as one escaped text, as they stand in the file.
  const QByteArray& Text() const { return FText; }
  void SetText(const QByteArray& text) { FText = text; }
  // Where the element starts in its backing stream; 40 bits.
  int64_t Offset() const { return int64_t(FOffsetHi) << 32 | FOffsetLo; }
  void SetOffset(int64_t offset);
  // False while the children lie in a backing store: an unloadable item
  // left there or unloaded, or an item a deferred load left there.
  bool Loaded() const { return FLoaded; }
  void SetLoaded(bool loaded) { FLoaded = loaded; }
  bool Unloadable() const { return FUnloadable; }
  void SetUnloadable(bool unloadable) { FUnloadable = unloadable; }

  static constexpr int64_t MaxOffset = (int64_t(1) << 40) - 1;

  // Items a reader makes share blocks of memory; delete gives such an item
  // back to its block, which goes with its last item.
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* memory) { ::operator delete(memory); }  // a failed construction
  static void operator delete(TkboXMLItem* item, std::destroying_delete_t);

 private:
  friend class TkboXMLReader;
  friend class TkboXMLWriter;
  friend class TkboXMLDocument;

  void Append(TkboXMLItem* item);
  // Appends items that have no parent yet.
  void AppendAll(TkboXMLItem* const* items, size_t count);
  void Detach(TkboXMLItem* item);

  QByteArray FName;
  QByteArray FText;
  std::unique_ptr<std::vector<TkboXMLItem*>> FItems;
  TkboXMLItem* FParent = nullptr;
  uint32_t FOffsetLo = 0;
  uint8_t FOffsetHi = 0;
  bool FLoaded : 1 = true;
  bool FUnloadable : 1 = false;
  // The children of a not loaded item lie in the document's temporary file
  // (after UnloadItem), not in the stream it was partially loaded from.
  bool FInTempFile : 1 = false;
  bool FInBlock : 1 = false;  // made by a reader, in a TkboXMLItemBlock
};

// Element names as the readers of one document share them.
using TkboXMLNames = TkboNameCache<QByteArray, 256>;

class TkboXMLReader {
 public:
  // Reads from the stream's current position on. Names come from Names when
  // given (the document's, so that the pages read one by one share them),
  // else from the reader's own cache.
  explicit TkboXMLReader(TStream& stream, TkboXMLNames* names = nullptr);
  // Leaves the stream right after the last byte consumed.
  ~TkboXMLReader();
  TkboXMLReader(const TkboXMLReader&) = delete;
  TkboXMLReader& operator=(const TkboXMLReader&) = delete;

  int64_t Position() const { return FBufStart + FBufPos; }
  void SetPosition(int64_t position);
  // Reads the declaration; raises unless the first tag is "<?xml".
  void ReadHeader();
  // Reads one element with its children into the item. Without ReadChildren
  // an element marked ld="0" keeps only its name and attributes.
  void ReadRootItem(TkboXMLItem* item, bool ReadChildren);
  // Elements left in the stream lose their marker, as in a whole read: they
  // are not loaded, yet not unloadable, until the document reads them.
  void SetDeferring(bool deferring) { FDeferring = deferring; }
  // Raises TkboXMLChildLimitException for an element with more children
  // than Limit allows; the limit stays the caller's.
  void SetChildLimit(const TkboXMLChildLimit* limit) { FChildLimit = limit; }

  // Elements nested deeper than this are refused as malformed.
  static constexpr int MaxDepth = 1024;
  // Whether the stream ended inside an element read so far, which the reader
  // accepts as if it were closed there.
  bool CutShort() const { return FCutShort; }
  // The elements left in the stream while deferring.
  int64_t Deferred() const { return FDeferred; }

 private:
  // A start tag as read: its name and its attribute text, both without the
  // slash that makes it an empty element.
  struct Tag {
    QByteArrayView Name;
    QByteArrayView Attrs;
    bool Empty = false;
  };
  bool ReadTag(Tag& tag);
  bool SplitTag(QByteArrayView text, Tag& tag);
  bool ReadElement(TkboXMLItem* item, bool readChildren, int depth);
  void ReadContent(TkboXMLItem* item, int64_t start, const Tag& tag, bool readChildren, int depth);
  void ReadChildren(TkboXMLItem* parent, bool readChildren, int depth);
  bool Fill(size_t keepFrom);
  bool SkipComment();
  QByteArray InternName(QByteArrayView name);
  // A copy of an attribute text in the chunk of texts being filled.
  QByteArray KeepText(QByteArrayView text);
  TkboXMLItem* NewItem();

  TStream& FStream;
  std::unique_ptr<char[]> FBuffer;
  size_t FBufCap;
  size_t FBufLen = 0;
  size_t FBufPos = 0;
  // Reads grow from a few pages to the buffer's size: an element read back
  // from a backing store is mostly far shorter than the buffer.
  size_t FReadSize;
  int64_t FBufStart;  // stream position of FBuffer[0]
  // The end tag that stopped the last element (a view into the buffer,
  // checked before the next read); empty at the end of the stream.
  QByteArrayView FLastName;
  // Element names repeat; equal names share one allocation.
  std::unique_ptr<TkboXMLNames> FOwnNames;
  TkboXMLNames* FNameCache;
  std::vector<TkboXMLItem*> FChildren;  // read, not yet given to their parents
  TkboXMLItemBlock* FBlock = nullptr;   // where the next items go
  // The attribute texts of the items read share chunks of memory: each text
  // refers to its part of a chunk, which goes with the last text in it.
  // Chunks start small (reading back one page) and grow.
  QByteArray FTexts;
  char* FTextsData = nullptr;  // written before any text refers to the bytes
  qsizetype FTextsUsed = 0;
  bool FCutShort = false;
  bool FDeferring = false;
  int64_t FDeferred = 0;
  const TkboXMLChildLimit* FChildLimit = nullptr;
};

class TkboXMLWriter {
 public:
  explicit TkboXMLWriter(TStream& stream);
  TkboXMLWriter(const TkboXMLWriter&) = delete;
  TkboXMLWriter& operator=(const TkboXMLWriter&) = delete;

  bool AutoIndent() const { return FAutoIndent; }
  void SetAutoIndent(bool value) { FAutoIndent = value; }
  // Where not loaded items are read back from while they are written: the
  // temporary file of unloaded items and the partially loaded stream.
  void SetTempStream(TStream* stream) { FTempStream = stream; }
  void SetLoadedStream(TStream* stream) { FLoadedStream = stream; }

  void WriteHeader();
  void WriteRootItem(TkboXMLItem* item);

 private:
  void WriteItem(TkboXMLItem* item, int depth);
  void WriteLine(int depth, std::initializer_list<QByteArrayView> pieces);
  void Flush();

  TStream& FStream;
  int64_t FWritePos;  // the target may also be read from while writing
  bool FAutoIndent = false;
  TStream* FTempStream = nullptr;
  TStream* FLoadedStream = nullptr;
  QByteArray FBuffer;
};

class TkboXMLDocument {
 public:
  TkboXMLDocument();
  ~TkboXMLDocument();
  TkboXMLDocument(const TkboXMLDocument&) = delete;
  TkboXMLDocument& operator=(const TkboXMLDocument&) = delete;

  TkboXMLItem* Root() const { return FRoot.get(); }
  bool AutoIndent() const { return FAutoIndent; }
  void SetAutoIndent(bool value) { FAutoIndent = value; }
  // The folder of the temporary file; empty for the system's.
  const QString& TempDir() const { return FTempDir; }
  void SetTempDir(const QString& dir) { FTempDir = dir; }
  // The most children elements of some names may hold when a document is
  // read: outside data may name any count, which items would hold in memory.
  void SetChildLimit(TkboXMLChildLimit limit) { FChildLimit = std::move(limit); }

  void Clear();
  // Reads a whole document; the stream stays the caller's. A malformed one
  // raises, telling its line.
  void LoadFromStream(TStream& stream);
  // After LoadFromStream: the stream ended before the root element did.
  bool CutShort() const { return FCutShort; }
  // With AllowPartialLoading the document keeps the stream as the backing
  // store of the elements it left on disk; otherwise it frees it at once.
  void LoadFromStream(kbo::Owned<TStream> stream, bool AllowPartialLoading);
  // Reads a whole document as LoadFromStream(stream) does, checking every
  // element, but keeps the children of elements marked ld="0" in the stream,
  // its backing store, until LoadItem reads them; the markers are dropped.
  void LoadDeferred(kbo::Owned<TStream> stream);
  void SaveToStream(TStream& stream);
  // Loads partially; the open file becomes the backing store.
  void LoadFromFile(const QString& fileName);
  // Saves through "<name>.tmp" and an atomic rename, then loads the new file.
  void SaveToFile(const QString& fileName);
  // Reads a not loaded item's children back from its store. The copy of a
  // deferred load goes once the last item it kept is read.
  void LoadItem(TkboXMLItem* item);
  // Frees the children of an item that LoadItem read from the copy of a
  // deferred load and that is unchanged since: it is not loaded again, as
  // before, and reads back the same. False (the item kept) for any other
  // item, and once the copy has gone.
  bool ReleaseItem(TkboXMLItem* item);
  // Whether the copy of a deferred load is still held.
  bool HoldsDeferredCopy() const { return FDeferredLeft > 0; }
  void UnloadItem(TkboXMLItem* item);
  // The bytes of unloaded items in the temporary file; 0 when there is none.
  int64_t TempFileSize() const { return FTempStream ? FTempStream->Size() : 0; }

 private:
  void CreateTempFile();
  void DeleteTempFile();
  void ResetRoot();
  // Reads the whole document from Stream; a Store (Stream itself) keeps the
  // children of marked elements.
  void ReadWhole(TStream& stream, kbo::Owned<TStream> store);
  TStream* StoreOf(const TkboXMLItem* item) const;

  std::unique_ptr<TkboXMLItem> FRoot;
  // The names of the items read, kept for the items read back later.
  std::unique_ptr<TkboXMLNames> FNames;
  bool FAutoIndent = false;
  QString FTempDir;
  kbo::Owned<TStream> FLoadedStream;
  kbo::Owned<TStream> FTempStream;
  bool FCutShort = false;
  TkboXMLChildLimit FChildLimit;
  // Items of a deferred load whose children lie in its copy (FLoadedStream);
  // never fewer than there are, so that the copy goes only when unused.
  int64_t FDeferredLeft = 0;
};
