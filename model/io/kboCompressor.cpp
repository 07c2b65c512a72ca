/*
 * Manages which compressor and crypter classes are in use and gives their objects a working
 * stream. An object records its class in a global reference once constructed; the create functions
 * later make an object from that reference, check its kind and prepare its stream. A compressor
 * restores the earlier reference when destroyed, while a crypter leaves its class in place.
 */
#include "model/io/kboCompressor.h"

#include <QFile>

#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboUtils.h"
#include "platform/kernel/kboClassBuilder.h"

const kbo::ClassInfo* kboCompressorClass = nullptr;
const kbo::ClassInfo* kboCrypterClass = nullptr;

KBO_CLASS_INFO(TkboCustomCompressor, c) {}
KBO_CLASS_INFO(TkboCustomCrypter, c) {}

TkboCustomCompressor::~TkboCustomCompressor() {
  // Only an object that installed its class puts the previous one back, so
  // that one whose construction failed leaves the reference alone.
  if (FInstalled) kboCompressorClass = FOldCompressor;
  DropStream();
}

void TkboCustomCompressor::DropStream() {
  // The stream goes first, since some platforms refuse to delete a file that is still open.
  FStream.reset();
  if (!FTempFile.isEmpty()) QFile::remove(FTempFile);
  FTempFile.clear();
}

void TkboCustomCompressor::AfterConstruction() {
  TComponent::AfterConstruction();
  // The old reference must be saved before it is overwritten. With A installed, creating a B
  // object saves A, and destroying that object puts A back.
  FOldCompressor = kboCompressorClass;
  kboCompressorClass = &ClassType();
  FInstalled = true;
}

void TkboCustomCompressor::CreateStream() {
  // A repeated call thus replaces the stream and leaves no earlier temporary file behind.
  DropStream();
  const TkboEngineOptions* options = FReport ? FReport->EngineOptions() : nullptr;
  if (FIsTemplate || !options || !options->UseFileCache()) {
    FStream = kbo::MakeOwned<TMemoryStream>();
  } else {
    FTempFile = kboCreateTempFile(options->TempDir());
    FStream = kbo::MakeOwned<TFileStream>(FTempFile, fmCreate);
  }
}

TStream& TkboCustomCompressor::WorkingStream() const {
  if (!FStream) throw EStreamError(QStringLiteral("The compressor has no working stream"));
  return *FStream;
}

void TkboCustomCrypter::AfterConstruction() {
  TComponent::AfterConstruction();
  kboCrypterClass = &ClassType();
}

void TkboCustomCrypter::CreateStream() { FStream = kbo::MakeOwned<TMemoryStream>(); }

namespace {
template <class T>
kbo::Owned<T> CreateInstalled(const kbo::ClassInfo* cls) {
  // The class reference must not be null here. The owner holds the new object during the check, so
  // it is freed when the exception is thrown.
  kbo::Owned<TComponent> made(kbo::As<TComponent>(cls->Create(nullptr)));
  if (!kbo::As<T>(made.get()))
    throw EComponentError(
        QStringLiteral("The installed class %1 is no %2").arg(cls->Name(), T::StaticClassInfo().Name()));
  kbo::Owned<T> result(static_cast<T*>(made.release()));
  return result;
}
}  // namespace

kbo::Owned<TkboCustomCompressor> kboCreateCompressor(TkboReport* report, bool isTemplate) {
  kbo::Owned<TkboCustomCompressor> compressor = CreateInstalled<TkboCustomCompressor>(kboCompressorClass);
  // The report and the template flag must be set before CreateStream, which chooses between memory
  // and a temporary file by them.
  compressor->SetReport(report);
  compressor->SetIsTemplate(isTemplate);
  compressor->CreateStream();
  return compressor;
}

kbo::Owned<TkboCustomCrypter> kboCreateCrypter() {
  kbo::Owned<TkboCustomCrypter> crypter = CreateInstalled<TkboCustomCrypter>(kboCrypterClass);
  crypter->CreateStream();
  return crypter;
}

bool kboCompressedWithoutCompressor(TStream& source) {
  if (kboCompressorClass) return false;
  const int64_t start = source.Position();
  unsigned char mark[2] = {0, 0};
  int64_t got = 0;
  // A stream may hand out fewer bytes than asked for at a time.
  while (got < 2) {
    const int64_t n = source.Read(mark + got, 2 - got);
    if (n <= 0) break;
    got += n;
  }
  // Goes back even after a short read; a source of one byte ends with got at 1 and answers false.
  source.SetPosition(start);
  return got == 2 && mark[0] == 0x1F && mark[1] == 0x8B;
}
