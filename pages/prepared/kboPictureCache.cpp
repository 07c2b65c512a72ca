/*
 * Stores encoded pictures back to back in a list of streams and reads each one back by its index.
 * Adding goes through AddBytes, which looks for an equal entry by hash, and then OpenEntry, which
 * appends to the last stream only. Single entries are read through ReadEntry, which limits the
 * stream to one entry while a callback runs; SaveToXML walks the streams in order instead. No
 * entry length is stored: it follows from the next entry's offset, so entries must stay in the
 * order they were written. Indexes given to views start at 1, those inside at 0.
 */
#include "pages/prepared/kboPictureCache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <array>

#include "model/objects/kboPictureView.h"
#include "model/xml/kboXML.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboScopeGuard.h"

// Each record has its own allocation, so the returned pointer stays valid when the vector grows,
// until Clear frees it.
TkboCacheItem* TkboCacheList::Add() {
  FItems.push_back(std::make_unique<TkboCacheItem>());
  return FItems.back().get();
}

// ---------------------------------------------------------------------------
// Streams and entries

TkboPictureCache::~TkboPictureCache() { Clear(); }

// A value given while a stream exists is dropped, not kept for later, so both settings have to
// come before the first entry or after Clear.
void TkboPictureCache::SetTempDir(const QString& value) {
  if (FStreams.empty()) FTempDir = value;
}

void TkboPictureCache::SetUseFileCache(bool value) {
  if (FStreams.empty()) FUseFileCache = value;
}

void TkboPictureCache::Clear() {
  FStreams.clear();
  // The temporary files go with their streams; this catches one that
  // another process may have left open under its name.
  for (const QString& name : std::as_const(FFileNames)) QFile::remove(name);
  FFileNames.clear();
  // Numbering starts again after this, so a decoded graphic or a hash left behind would answer for
  // a different picture under the same index.
  FItems.Clear();
  FDecoded.clear();
  FEntriesByHash.clear();
}

void TkboPictureCache::AppendStream() {
  if (!FUseFileCache) {
    FStreams.push_back(kbo::MakeOwned<TkboMemoryStream>());
    return;
  }
  QString folder = FTempDir.isEmpty() ? QDir::tempPath() : FTempDir;
  if (!folder.endsWith(u'/')) folder += u'/';
  // Created exclusively under a new unpredictable name.
  auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("kbPicXXXXXX"));
  if (!file->open())
    throw EFCreateError(
        QStringLiteral("Cannot create a picture cache file in \"%1\". %2").arg(folder, file->errorString()));
  // The name is noted before the next line moves the file object into its stream and leaves the
  // local pointer null.
  FFileNames << file->fileName();
  FStreams.push_back(kbo::MakeOwned<TkboFileStream>(std::move(file)));
}

TStream& TkboPictureCache::OpenEntry() {
  // The size is tested before the entry is written, so a stream may pass the threshold by one
  // entry, but no entry starts beyond it. With the default of 1789569705 each offset therefore
  // fits its 32-bit field. The caller must write the bytes before the next OpenEntry, or both
  // entries would start at the same offset.
  if (FStreams.empty() || FStreams.back()->Size() > FStreamThreshold) AppendStream();
  TStream& stream = *FStreams.back();
  TkboCacheItem* item = FItems.Add();
  item->Stream = int32_t(FStreams.size() - 1);
  item->Offset = int32_t(stream.Size());
  stream.SetPosition(item->Offset);
  return stream;
}

TStream& TkboPictureCache::StreamOf(const TkboCacheItem* item) const {
  return *FStreams[size_t(item->Stream)];
}

int64_t TkboPictureCache::EntryEnd(int index) const {
  const TkboCacheItem* item = FItems.GetItem(index);
  // The next entry marks the end only when it lies in the same stream; otherwise this one runs to
  // the stream's end. With offsets 0 and 100 in a stream of 250 bytes, the entries end at 100 and
  // 250.
  if (index + 1 < FItems.Count()) {
    const TkboCacheItem* next = FItems.GetItem(index + 1);
    if (next->Stream == item->Stream) return next->Offset;
  }
  return StreamOf(item).Size();
}

namespace {

// A cache stream's end limit; 0 lifts it.
void SetEndLimit(TStream& stream, int64_t limit) {
  if (auto* memory = dynamic_cast<TkboMemoryStream*>(&stream)) return memory->SetEndLimit(limit);
  if (auto* file = dynamic_cast<TkboFileStream*>(&stream)) file->SetEndLimit(limit);
}

}  // namespace

template <class F>
void TkboPictureCache::ReadEntry(int index, F read) {
  const TkboCacheItem* item = FItems.GetItem(index);
  TStream& stream = StreamOf(item);
  const int64_t end = EntryEnd(index);
  stream.SetPosition(item->Offset);
  SetEndLimit(stream, end);
  // Lifted even when the callback raises. A limit left in place would make OpenEntry take it for
  // the stream's size and write the next entry over existing ones. For the same reason the end is
  // computed before the limit is set.
  const auto unlimit = kbo::ScopeGuard([&stream] { SetEndLimit(stream, 0); });
  read(stream);
}

// ---------------------------------------------------------------------------
// Pictures and graphics

void TkboPictureCache::AddPicture(TkboPictureView* view) {
  TGraphic* graphic = view->Picture()->Graphic();
  if (!graphic) return view->SetImageIndex(0);
  int index = 0;
  AddGraphic(graphic, index);
  view->SetImageIndex(index);
}

// Index counts from 1 here, as in GetPicture. A hit is moved to the front, which leaves the least
// recently used graphic at the back, where KeepDecoded drops it.
const TGraphic* TkboPictureCache::Decoded(int index) {
  for (auto it = FDecoded.begin(); it != FDecoded.end(); ++it)
    if (it->Index == index) {
      FDecoded.splice(FDecoded.begin(), FDecoded, it);
      return it->Graphic.get();
    }
  return nullptr;
}

void TkboPictureCache::KeepDecoded(int index, const TGraphic* graphic) {
  // A copy shares the decoded pixels; a graphic that cannot be copied is
  // decoded again next time.
  try {
    FDecoded.push_front({index, kbo::Owned<TGraphic>(graphic->Clone())});
  } catch (const Exception&) {
    return;
  }
  if (FDecoded.size() > DecodedKept) FDecoded.pop_back();
}

QString TkboPictureCache::GetPicture(TkboPictureView* view) {
  const int index = view->ImageIndex();
  if (index < 1 || index > FItems.Count()) {
    view->Picture()->Assign(nullptr);
    return QString();
  }
  if (const TGraphic* decoded = Decoded(index)) {
    try {
      view->Picture()->SetGraphic(const_cast<TGraphic*>(decoded));
      return QString();
    } catch (const Exception&) {
    }  // read from the entry, as any other time
  }
  const kbo::TPixelAccountScope charged(FPixelAccount);
  QString error;
  ReadEntry(index - 1,
            [view, &error](TStream& stream) { view->LoadPictureFromStream(stream, false, &error); });
  // Kept only when the load left a graphic; an entry that gave none is read again at the next
  // call, and its error answered again.
  if (const TGraphic* graphic = view->Picture()->Graphic()) KeepDecoded(index, graphic);
  return error;
}

QByteArray TkboPictureCache::EntryBytes(int index) {
  QByteArray bytes;
  ReadEntry(index, [&bytes](TStream& stream) { bytes = stream.ReadAll(); });
  return bytes;
}

int TkboPictureCache::AddBytes(const QByteArray& bytes) {
  const size_t hash = qHash(bytes);
  const auto [first, last] = FEntriesByHash.equal_range(hash);
  // Different bytes can share a hash, so it only narrows the search: each candidate is read back
  // and compared in full.
  for (auto it = first; it != last; ++it)
    if (EntryBytes(it->second) == bytes) return it->second + 1;
  OpenEntry().WriteBuffer(bytes);
  // OpenEntry has already counted the new entry. For the third one Count is 3, so the map gets 2
  // and the caller 3.
  FEntriesByHash.insert({hash, FItems.Count() - 1});
  return FItems.Count();
}

void TkboPictureCache::AddGraphic(TGraphic* graphic, int& index) {
  if (!graphic) return;
  // A raster picture as it came, in whatever format: nothing is encoded
  // again. Other graphics in their save format.
  const auto* bitmap = kbo::As<TBitmap>(graphic);
  QByteArray bytes = bitmap ? bitmap->SourceBytes() : QByteArray();
  if (bytes.isEmpty()) {
    TMemoryStream data;
    graphic->SaveToStream(data);
    bytes = data.Data();
  }
  index = AddBytes(bytes);
}

TStream* TkboPictureCache::LoadGraphic(TGraphic* graphic, int index) {
  if (index < 1 || index > FItems.Count() || FStreams.empty()) return nullptr;
  TStream* result = nullptr;
  ReadEntry(index - 1, [graphic, &result](TStream& stream) {
    graphic->LoadFromStream(stream);
    result = &stream;
  });
  // The end limit is lifted again by now. The stream still belongs to the cache, so the pointer
  // must not be used after Clear.
  return result;
}

// ---------------------------------------------------------------------------
// XML

void TkboPictureCache::SaveToXML(TkboXMLItem* item) {
  item->Clear();
  // Entries are read without seeking: from position 0, each one starts where the one before it in
  // its stream ended. This holds because EntryEnd leaves no gap between neighbours.
  for (const auto& stream : FStreams) stream->SetPosition(0);
  QByteArray hex;
  for (int i = 0; i < FItems.Count(); ++i) {
    const TkboCacheItem* entry = FItems.GetItem(i);
    kboStreamToHex(StreamOf(entry), EntryEnd(i) - entry->Offset, hex);
    item->Add("item")->SetText("stream=\"" + hex + '"');
  }
}

void TkboPictureCache::LoadFromXML(TkboXMLItem* item) {
  Clear();
  // Every entry as the file has it (views name them by index), each
  // findable by its bytes.
  for (int i = 0; i < item->Count(); ++i) {
    kboHexToStream(item->Items(i)->Prop("stream"), OpenEntry());
    FEntriesByHash.insert({qHash(EntryBytes(i)), i});
  }
}

// ---------------------------------------------------------------------------
// Hexadecimal text

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// The value of each character as a hex digit, -1 for anything else.
constexpr std::array<int8_t, 256> HexValues = [] {
  std::array<int8_t, 256> values{};
  // Zero is the value of a real digit, so the table has to be filled with -1 before the digits are
  // set.
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values[size_t('0' + i)] = int8_t(i);
  for (int i = 0; i < 6; ++i) values[size_t('A' + i)] = values[size_t('a' + i)] = int8_t(10 + i);
  return values;
}();

// Converted in blocks, so that a large entry needs no copy of its bytes.
constexpr int64_t HexBlock = 1 << 20;

}  // namespace

void kboStreamToHex(TStream& stream, int64_t size, QByteArray& text) {
  size = std::max<int64_t>(size, 0);
  text.resize(qsizetype(2 * size));
  QByteArray block;
  char* out = text.data();
  for (int64_t done = 0; done < size;) {
    const int64_t n = std::min(HexBlock, size - done);
    block.resize(qsizetype(n));
    stream.ReadBuffer(block.data(), n);
    for (const char c : std::as_const(block)) {
      // Unsigned, so that the shift cannot give a negative table index: 0xAF splits into 10 and 15
      // and is written as "AF".
      const auto b = uint8_t(c);
      *out++ = HexDigits[b >> 4];
      *out++ = HexDigits[b & 15];
    }
    done += n;
  }
}

void kboHexToStream(const QByteArray& text, TStream& stream) {
  const qsizetype count = text.size() / 2;
  QByteArray block;
  const char* in = text.constData();
  // Once a character that is no digit is met, the rest decodes as zeros.
  bool broken = false;
  for (qsizetype done = 0; done < count;) {
    const qsizetype n = qsizetype(std::min<int64_t>(HexBlock, count - done));
    block.resize(n);
    for (qsizetype i = 0; i < n; ++i, in += 2) {
      // Once broken is set, hi and then lo become -1, so it stays set across blocks too. "4F4G41"
      // gives the bytes 4F, 00, 00: the second pair fails at G, and the third is not looked up. An
      // odd last character is ignored, as count is halved rounding down.
      const int hi = broken ? -1 : HexValues[uint8_t(in[0])];
      const int lo = hi < 0 ? -1 : HexValues[uint8_t(in[1])];
      broken = lo < 0;
      block[i] = broken ? '\0' : char(hi << 4 | lo);
    }
    stream.WriteBuffer(block);
    done += n;
  }
}
