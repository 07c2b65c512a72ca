// Prepared report files: the store's document completed with the report's
// settings, the source pages, the dictionary and the picture cache. A file is
// outside data: it is read into a fresh store, which replaces the contents
// of this one only once everything was read, and of the "report" element
// only the four settings below are taken.
#include <QFileInfo>
#include <algorithm>
#include <new>

#include "model/io/kboCompressor.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLAttributes.h"
#include "model/xml/kboXMLSerializer.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboDictionary.h"
#include "pages/prepared/kboOutline.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/io/kboFiles.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboUtf8.h"

namespace {

// The report's settings a file carries, in the order they are written.
constexpr QByteArrayView kReportValues[] = {"DotMatrixReport", "PreviewOptions.OutlineVisible",
                                            "PreviewOptions.OutlineWidth", "ReportOptions.Name"};

// A stream the document may keep as its backing store while the caller owns
// it.
class TBorrowedStream : public TStream {
 public:
  explicit TBorrowedStream(TStream& stream) : FStream(stream) {}
  int64_t Read(void* buffer, int64_t count) override { return FStream.Read(buffer, count); }
  int64_t Write(const void* buffer, int64_t count) override { return FStream.Write(buffer, count); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return FStream.Seek(offset, origin); }
  int64_t GetSize() override { return FStream.GetSize(); }

 private:
  TStream& FStream;
};

bool IsClassName(const QByteArray& name, const kbo::ClassInfo& cls) {
  return name.compare(cls.Name().toUtf8(), Qt::CaseInsensitive) == 0;
}

// A value the serializer would drop without a word, for a Boolean that is
// neither a number nor a truth word.
bool IsBoolean(QByteArrayView value) {
  const QString text = QString::fromUtf8(kboXMLToStr(value.toByteArray()));
  int64_t number = 0;
  bool b = false;
  return TryStrToInt64(text, number) || TryStrToBool(text, b);
}

// Whether the stream ends with the end of a "preparedreport" root. The XML
// reader closes what is left open at the end of its stream, so a file cut
// off between two elements would otherwise load as fewer pages without a
// word.
bool EndsWithRoot(TStream& stream) {
  const int64_t position = stream.Position();
  const int64_t size = stream.Size();
  const int64_t length = std::min<int64_t>(size, 256);
  QByteArray tail(length, '\0');
  stream.Seek(size - length, soBeginning);
  stream.ReadBuffer(tail.data(), length);
  stream.Seek(position, soBeginning);
  tail = tail.trimmed().toLower();
  const QByteArray tag = tail.mid(std::max<qsizetype>(tail.lastIndexOf('<'), 0));
  return tag.startsWith("</preparedreport") || (tag.startsWith("<preparedreport") && tag.endsWith("/>"));
}

// The bytes from the stream's position to its end; those of a memory
// stream read from its start are shared, not copied (what a compressed file
// unpacks to may be large).
QByteArray RestOfStream(TStream& stream) {
  if (auto* memory = kbo::As<TMemoryStream>(&stream); memory && memory->Position() == 0)
    return memory->Data();
  QByteArray bytes(qsizetype(std::max<int64_t>(stream.Size() - stream.Position(), 0)), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const int64_t n = stream.Read(bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += qsizetype(n);
  }
  bytes.truncate(got);
  return bytes;
}

// Plain decimal digits as a number; -1 for anything else.
int DecimalIndex(QStringView digits) {
  if (digits.isEmpty() || digits.size() > 9) return -1;
  for (QChar ch : digits)
    if (ch < u'0' || ch > u'9') return -1;
  return digits.toInt();
}

}  // namespace

// ---- Loading

void TkboPreviewPages::LoadFromStream(TStream& stream, bool allowPartialLoading) {
  kbo::Owned<TkboPreviewPages> fresh(kbo::Create<TkboPreviewPages>(Report()));
  // The fresh store keeps pictures and unloaded pages where this one does.
  fresh->FXMLDoc->SetTempDir(FXMLDoc->TempDir());
  fresh->FPictureCache->SetTempDir(FPictureCache->TempDir());
  fresh->FPictureCache->SetUseFileCache(FPictureCache->UseFileCache());
  // A file holds no more pages than a run may make: each page the file
  // names is an item in memory, however little of the file it takes.
  const int maxPages = Report()->EngineOptions()->MaxPages();
  fresh->FXMLDoc->SetChildLimit({{"previewpages", "logicalpagenumbers"}, maxPages});
  try {
    if (!fresh->LoadWorker(stream, allowPartialLoading)) return;
  } catch (const TkboXMLChildLimitException&) {
    throw Exception(QStringLiteral("The prepared report holds more than %1 pages, the most a report may have")
                        .arg(maxPages));
  } catch (const std::bad_alloc&) {
    throw Exception(QStringLiteral("The prepared report needs more memory than there is"));
  }
  SwapContents(*fresh);
  FFileFolder.clear();
  if (!FReportValues.isEmpty()) {
    TkboXMLSerializer serializer(nullptr);
    serializer.XMLToObj(FReportValues, Report());
    for (int i = 0; i < serializer.Errors().Count(); ++i) AddError(serializer.Errors().Strings(i));
  }
}

bool TkboPreviewPages::LoadWorker(TStream& stream, bool allowPartialLoading) {
  kbo::Owned<TkboCustomCompressor> compressor;
  TStream* source = &stream;
  if (kboCompressorClass) {
    // What the compressor unpacks lives only as long as the compressor.
    allowPartialLoading = false;
    try {
      compressor = kboCreateCompressor(Report(), false);
      if (compressor->Decompress(stream)) source = &compressor->WorkingStream();
    } catch (const Exception&) {
      compressor.reset();
      TkboReport* report = Report();
      report->Errors().Add(kboResources().Get(QStringLiteral("clDecompressError")));
      kboReportErrors(report);
      return false;
    }
  }
  if (kboCompressedWithoutCompressor(*source))
    throw Exception(kboResources().Get(QStringLiteral("clComprNotSupported")));
  if (allowPartialLoading) {
    FXMLDoc->LoadFromStream(kbo::MakeOwned<TBorrowedStream>(*source), true);
  } else {
    // A copy of the bytes keeps the pages read on demand, the caller's
    // stream free to go: a page's objects are made when it is first shown.
    FXMLDoc->LoadDeferred(kbo::MakeOwned<TMemoryStream>(RestOfStream(*source)));
    LoadDeferredItems(Root());
  }
  if (Root()->Name().compare("preparedreport", Qt::CaseInsensitive) != 0 || !EndsWithRoot(*source))
    throw TkboInvalidXMLException();
  ReadDocument();
  return true;
}

// Only page items wait for their first use: every other element marked to
// stay on disk is read now, as the store reads those items directly.
void TkboPreviewPages::LoadDeferredItems(TkboXMLItem* item) {
  FXMLDoc->LoadItem(item);  // whole, when it was left on disk
  const bool pages =
      item->Parent() == Root() && item->Name().compare("previewpages", Qt::CaseInsensitive) == 0;
  for (int i = 0; i < item->Count(); ++i) {
    TkboXMLItem* child = item->Items(i);
    if (!pages || child->Loaded()) LoadDeferredItems(child);
  }
}

void TkboPreviewPages::ReadDocument() {
  FindPagesItem();
  FReportValues.clear();
  TkboXMLItem* report = RootChild("report");
  if (report->Count() > 0) {
    // A file names settings, never what else the report may do (its script,
    // settings file or parent template).
    const TkboXMLItem* item = report->Items(0);
    for (QByteArrayView name : kReportValues) {
      TkboXMLAttr attr;
      if (!kboFindXMLAttr(item->Text(), name, attr)) continue;
      if (name == "DotMatrixReport" || name == "PreviewOptions.OutlineVisible") {
        if (!IsBoolean(attr.Value)) {
          AddError(
              QStringLiteral("%1 is no Boolean value: %2")
                  .arg(QString::fromUtf8(name), QString::fromUtf8(kboXMLToStr(attr.Value.toByteArray()))));
          continue;
        }
      }
      TkboXMLSerializer::AppendAttr(FReportValues, {}, QString::fromUtf8(name), attr.Value.toByteArray());
    }
  }
  ReadSourcePages();
  ReadDictionary();
  FPictureCache->LoadFromXML(RootChild("picturecache"));
}

void TkboPreviewPages::ReadSourcePages() {
  FSourcePages.clear();
  TkboXMLItem* sourcePages = RootChild("sourcepages");
  TkboXMLSerializer serializer(nullptr);
  for (int i = 0; i < sourcePages->Count(); ++i) {
    TkboXMLItem* item = sourcePages->Items(i);
    kbo::Owned<TkboReportPage> page(IsClassName(item->Name(), TkboDMPPage::StaticClassInfo())
                                        ? kbo::Create<TkboDMPPage>(nullptr)
                                        : kbo::Create<TkboReportPage>(nullptr));
    serializer.SetOwner(page.get());
    serializer.ReadRootComponent(page.get(), item);
    for (TkboComponent* obj : page->AllObjects()) obj->SetStoredText(serializer.WriteComponentStr(obj));
    FSourcePages.push_back(std::move(page));
  }
  for (int i = 0; i < serializer.Errors().Count(); ++i) AddError(serializer.Errors().Strings(i));
  // Until the next save the source pages exist only as objects.
  sourcePages->Clear();
}

void TkboPreviewPages::ReadDictionary() {
  FDictionary->Clear();
  const TkboXMLItem* dictionary = RootChild("dictionary");
  for (int i = 0; i < dictionary->Count(); ++i) {
    const TkboXMLItem* item = dictionary->Items(i);
    const QString key = QString::fromUtf8(item->Name());
    const QString path = QString::fromUtf8(item->Prop("name"));
    // "Page<index>.<object name>"
    const qsizetype dot = path.indexOf(u'.');
    const int index = dot < 4 ? -1 : DecimalIndex(QStringView(path).sliced(4, dot - 4));
    TkboReportPage* page =
        index >= 0 && index < int(FSourcePages.size()) ? FSourcePages[size_t(index)].get() : nullptr;
    TkboComponent* obj = page ? page->FindObject(Utf8Copy(path.mid(dot + 1), 1, 255)) : nullptr;
    if (!obj) {
      AddError(QStringLiteral("The dictionary entry %1 names no source object: %2").arg(key, path));
      FDictionary->AddMissing(key, path);
      continue;
    }
    FDictionary->Add(key, path, obj);
  }
}

bool TkboPreviewPages::LoadFromFile(const QString& fileName, bool exceptionIfNotFound) {
  const QFileInfo info(fileName);
  const bool exists = info.isFile();
  if (!exists && !exceptionIfNotFound) return false;
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream, false);
  FFileFolder = info.absolutePath();
  return exists;
}

// ---- Saving

void TkboPreviewPages::SaveToStream(TStream& stream) { SaveWorker(stream); }

void TkboPreviewPages::SaveWorker(TStream& stream) {
  kbo::Owned<TkboCustomCompressor> compressor;
  if (Report()->ReportOptions()->Compressed && kboCompressorClass)
    compressor = kboCreateCompressor(Report(), false);
  WriteDocument();
  FXMLDoc->SaveToStream(compressor ? compressor->WorkingStream() : stream);
  if (compressor) compressor->Compress(stream);
}

void TkboPreviewPages::WriteDocument() {
  FindPagesItem();
  TkboReport* report = Report();
  TkboXMLItem* reportItem = RootChild("report");
  reportItem->Clear();
  TkboXMLItem* values = reportItem->Add(report->ClassName().toUtf8());
  values->SetProp("DotMatrixReport", report->DotMatrixReport() ? "1" : "0");
  values->SetProp("PreviewOptions.OutlineVisible", report->PreviewOptions()->OutlineVisible ? "1" : "0");
  values->SetProp("PreviewOptions.OutlineWidth", QByteArray::number(report->PreviewOptions()->OutlineWidth));
  values->SetProp("ReportOptions.Name", report->ReportOptions()->Name.toUtf8());

  TkboXMLItem* sourcePages = RootChild("sourcepages");
  sourcePages->Clear();
  TkboXMLSerializer serializer(nullptr);
  for (const kbo::Owned<TkboReportPage>& page : FSourcePages) {
    serializer.SetOwner(page.get());
    serializer.WriteRootComponent(page.get(), true, sourcePages->Add());
  }

  TkboXMLItem* dictionary = RootChild("dictionary");
  dictionary->Clear();
  for (const TkboDictionary::TName& name : FDictionary->Names())
    dictionary->Add(name.Name.toUtf8())
        ->SetProp("name", FDictionary->SourceNames()[size_t(name.Source)].SourceName.toUtf8());

  FPictureCache->SaveToXML(RootChild("picturecache"));
}

void TkboPreviewPages::SaveToFile(const QString& fileName) {
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream); });
}
