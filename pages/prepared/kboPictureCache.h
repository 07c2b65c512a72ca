// The picture cache of prepared pages: every graphic is stored once, encoded
// in its own save format, one after another in cache streams in memory or in
// temporary files, and picture views refer to it by a 1-based index.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/graphics/kboPixelBudget.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClasses.h"

class TGraphic;
class TkboPictureView;
class TkboXMLItem;

// One cached graphic: the number of the stream that holds it and where it
// starts there.
struct TkboCacheItem {
  int32_t Stream = 0;
  int32_t Offset = 0;
};

class TkboCacheList {
 public:
  // Appends a new zeroed record and returns it.
  TkboCacheItem* Add();
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }
  TkboCacheItem* GetItem(int index) const { return FItems[size_t(index)].get(); }

 private:
  std::vector<std::unique_ptr<TkboCacheItem>> FItems;
};

// A cache stream with an end limit: while it is set (not 0), the stream
// ends there for whoever reads: its size, a seek to its end (which does not
// move) and reads stop at the limit, so a graphic reads exactly its entry.
template <class Base>
class TkboLimitedStream : public Base {
 public:
  using Base::Base;

  int64_t EndLimit() const { return FEndLimit; }
  void SetEndLimit(int64_t value) { FEndLimit = value; }

  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (FEndLimit != 0 && offset == 0 && origin == soEnd) return FEndLimit;
    return Base::Seek(offset, origin);
  }
  int64_t GetSize() override { return FEndLimit != 0 ? FEndLimit : Base::GetSize(); }
  int64_t Read(void* buffer, int64_t count) override {
    if (FEndLimit != 0) count = std::clamp<int64_t>(FEndLimit - this->Position(), 0, count);
    return Base::Read(buffer, count);
  }

 private:
  int64_t FEndLimit = 0;
};

class TkboMemoryStream : public TkboLimitedStream<TMemoryStream> {
 public:
  using TkboLimitedStream::TkboLimitedStream;
};

class TkboFileStream : public TkboLimitedStream<TFileStream> {
 public:
  using TkboLimitedStream::TkboLimitedStream;
};

class TkboPictureCache {
 public:
  TkboPictureCache() = default;
  ~TkboPictureCache();
  TkboPictureCache(const TkboPictureCache&) = delete;
  TkboPictureCache& operator=(const TkboPictureCache&) = delete;

  // The size past which the next graphic opens a new stream.
  static constexpr int64_t DefaultStreamThreshold = 1789569705;

  // Both take effect only while the cache has no stream.
  const QString& TempDir() const { return FTempDir; }
  void SetTempDir(const QString& value);
  bool UseFileCache() const { return FUseFileCache; }
  void SetUseFileCache(bool value);
  // Lowered by tests to see several streams.
  void SetStreamThreshold(int64_t value) { FStreamThreshold = value; }

  // Frees the streams and deletes their files; no entry remains.
  void Clear();
  int Count() const { return FItems.Count(); }
  int StreamCount() const { return int(FStreams.size()); }
  // Stores the view's graphic and sets its ImageIndex (0 for no graphic).
  void AddPicture(TkboPictureView* view);
  // Loads the view's picture from its ImageIndex; an index without an entry
  // empties the picture. The graphics of the last few entries read are kept
  // decoded: a picture on every page (a logo) is decoded once, not once for
  // every page built; the views share their pixels. Answers why an entry
  // gave no picture (refused or broken), else an empty text.
  QString GetPicture(TkboPictureView* view);
  static constexpr size_t DecodedKept = 4;
  // The same for a bare graphic: nothing for null, Index unchanged. A
  // raster picture is stored as the file image it was decoded from, and a
  // graphic whose bytes equal an entry's gets that entry's index.
  void AddGraphic(TGraphic* graphic, int& index);
  // Lets go of the graphics kept decoded.
  void ForgetDecoded() { FDecoded.clear(); }
  // Decodes are charged to this account (the report's); null for the
  // current one.
  void SetPixelAccount(std::shared_ptr<kbo::TPixelAccount> value) { FPixelAccount = std::move(value); }
  // Loads Graphic from entry Index and answers the stream it read, or null
  // (and does nothing) for an index without an entry.
  TStream* LoadGraphic(TGraphic* graphic, int index);
  // One "item" child per entry, its bytes in the "stream" attribute as hex.
  void SaveToXML(TkboXMLItem* item);
  // Clears the cache and adds every child's "stream" bytes as an entry.
  void LoadFromXML(TkboXMLItem* item);

 private:
  // The stream that receives the next entry, positioned at its end, and the
  // new entry's number.
  TStream& OpenEntry();
  void AppendStream();
  TStream& StreamOf(const TkboCacheItem* item) const;
  // Where entry Index (0-based) ends in its stream.
  int64_t EntryEnd(int index) const;
  // Positions the entry's stream and limits it to the entry while Read runs.
  template <class F>
  void ReadEntry(int index, F read);
  // The entry's graphic as decoded last; null when not kept.
  const TGraphic* Decoded(int index);
  void KeepDecoded(int index, const TGraphic* graphic);
  QByteArray EntryBytes(int index);
  // Adds Bytes as an entry, or finds an equal one; answers its index.
  int AddBytes(const QByteArray& bytes);

  TkboCacheList FItems;
  std::vector<kbo::Owned<TStream>> FStreams;
  QStringList FFileNames;
  QString FTempDir;
  bool FUseFileCache = false;
  int64_t FStreamThreshold = DefaultStreamThreshold;
  struct TDecoded {
    int Index;
    kbo::Owned<TGraphic> Graphic;
  };
  std::list<TDecoded> FDecoded;  // the most recently used first
  // The entries (0-based) by the hash of their bytes.
  std::unordered_multimap<size_t, int> FEntriesByHash;
  std::shared_ptr<kbo::TPixelAccount> FPixelAccount;
};

// Size bytes from the stream's position as 2 x Size upper-case hex digits.
void kboStreamToHex(TStream& stream, int64_t size, QByteArray& text);
// Length(Text) div 2 bytes written at the stream's position; the digits
// from the first character that is not one on decode as zeros.
void kboHexToStream(const QByteArray& text, TStream& stream);
