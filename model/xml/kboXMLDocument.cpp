// The XML document: loading and saving, and the two backing stores of items
// whose children are not in memory (the partially loaded stream, and the
// temporary file of unloaded items).
#include <algorithm>

#include "model/xml/kboXML.h"
#include "model/xml/kboXMLInternal.h"
#include "platform/io/kboFiles.h"

TkboXMLDocument::TkboXMLDocument() : FRoot(std::make_unique<TkboXMLItem>()) {}

TkboXMLDocument::~TkboXMLDocument() {
  FRoot.reset();  // before the stores go, as an item might still refer to them
  DeleteTempFile();
}

void TkboXMLDocument::CreateTempFile() { FTempStream = kboCreateTempFileStream(FTempDir); }

// Closes and deletes the temporary file and frees the partially loaded stream.
void TkboXMLDocument::DeleteTempFile() {
  FTempStream.reset();
  FLoadedStream.reset();
  FDeferredLeft = 0;
}

void TkboXMLDocument::Clear() {
  FRoot->Clear();
  DeleteTempFile();
}

void TkboXMLDocument::ResetRoot() {
  FRoot->FUnloadable = false;
  FRoot->Clear();
  FRoot->FLoaded = true;
  FRoot->FName.clear();
  FRoot->FText.clear();
  FRoot->SetOffset(0);
}

namespace {
// The line of the byte at Offset, counting from Start.
int LineAt(TStream& stream, int64_t start, int64_t offset) {
  stream.SetPosition(start);
  int line = 1;
  char buffer[0x10000];
  for (int64_t left = offset - start; left > 0;) {
    const int64_t n = stream.Read(buffer, std::min<int64_t>(left, sizeof buffer));
    if (n <= 0) break;
    line += int(std::count(buffer, buffer + n, '\n'));
    left -= n;
  }
  return line;
}
}  // namespace

void TkboXMLDocument::LoadFromStream(TStream& stream) { ReadWhole(stream, nullptr); }

void TkboXMLDocument::LoadDeferred(kbo::Owned<TStream> stream) {
  TStream& source = *stream;
  ReadWhole(source, std::move(stream));
}

void TkboXMLDocument::ReadWhole(TStream& stream, kbo::Owned<TStream> store) {
  DeleteTempFile();
  ResetRoot();
  FCutShort = false;
  const bool deferring = bool(store);
  FLoadedStream = std::move(store);
  // The names read now are those of the items read back later.
  if (deferring) FNames = std::make_unique<TkboXMLNames>();
  const int64_t start = stream.Position();
  int64_t failedAt = -1;
  try {
    TkboXMLReader reader(stream, FNames.get());
    try {
      reader.SetDeferring(deferring);
      reader.SetChildLimit(&FChildLimit);
      reader.ReadHeader();
      reader.ReadRootItem(FRoot.get(), !deferring);
      FCutShort = reader.CutShort();
      FDeferredLeft = reader.Deferred();
    } catch (const TkboInvalidXMLException&) {
      failedAt = reader.Position();
      throw;
    }
  } catch (TkboInvalidXMLException& e) {
    e.SetLine(LineAt(stream, start, failedAt));
    throw;
  }
  // With nothing to read back the copy serves nothing; the reader is done with it.
  if (deferring && FDeferredLeft == 0) FLoadedStream.reset();
}

void TkboXMLDocument::LoadFromStream(kbo::Owned<TStream> stream, bool AllowPartialLoading) {
  if (!AllowPartialLoading) {
    LoadFromStream(*stream);
    return;
  }
  DeleteTempFile();
  ResetRoot();
  // The stream is the backing store even when reading fails halfway, so
  // that the items read so far stay consistent.
  FLoadedStream = std::move(stream);
  TkboXMLReader reader(*FLoadedStream);
  reader.SetChildLimit(&FChildLimit);
  reader.ReadHeader();
  reader.ReadRootItem(FRoot.get(), false);
}

void TkboXMLDocument::SaveToStream(TStream& stream) {
  TkboXMLWriter writer(stream);
  writer.SetAutoIndent(FAutoIndent);
  writer.SetTempStream(FTempStream.get());
  writer.SetLoadedStream(FLoadedStream.get());
  writer.WriteHeader();
  writer.WriteRootItem(FRoot.get());
}

void TkboXMLDocument::LoadFromFile(const QString& fileName) {
  LoadFromStream(kbo::MakeOwned<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite), true);
}

// The old file and the stores stay untouched until the new file is complete
// and in place, so a failure at any step loses nothing.
void TkboXMLDocument::SaveToFile(const QString& fileName) {
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream); });
  DeleteTempFile();
  LoadFromFile(fileName);
}

TStream* TkboXMLDocument::StoreOf(const TkboXMLItem* item) const {
  return item->FInTempFile ? FTempStream.get() : FLoadedStream.get();
}

void TkboXMLDocument::LoadItem(TkboXMLItem* item) {
  if (item->Loaded()) return;
  TStream* store = StoreOf(item);
  if (!store) return;
  try {
    TkboXMLReader reader(*store, FNames.get());
    reader.SetChildLimit(&FChildLimit);
    reader.SetPosition(item->Offset());
    reader.ReadRootItem(item, true);
  } catch (...) {
    item->Clear();
    item->FLoaded = false;  // still in its store
    throw;
  }
  item->SetLoaded(true);
  // Once every item a deferred load kept is read, its copy serves nothing.
  if (!item->Unloadable() && !item->FInTempFile && FDeferredLeft > 0 && --FDeferredLeft == 0)
    FLoadedStream.reset();
}

bool TkboXMLDocument::ReleaseItem(TkboXMLItem* item) {
  // Only a reader gives an item its place in a store: one never left in the
  // copy has none.
  if (FDeferredLeft == 0 || !item->Loaded() || item->Unloadable() || item->FInTempFile || item->Offset() == 0)
    return false;
  item->Clear();
  item->FLoaded = false;
  ++FDeferredLeft;
  return true;
}

void TkboXMLDocument::UnloadItem(TkboXMLItem* item) {
  if (!item->Loaded() || !item->Unloadable()) return;
  if (!FTempStream) CreateTempFile();
  const int64_t offset = FTempStream->Seek(0, soEnd);
  {
    TkboXMLWriter writer(*FTempStream);
    writer.SetTempStream(FTempStream.get());
    writer.SetLoadedStream(FLoadedStream.get());
    writer.WriteRootItem(item);
  }
  item->SetOffset(offset);
  item->FInTempFile = true;
  item->Clear();
}
