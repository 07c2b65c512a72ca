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
  FStream.reset();
  if (!FTempFile.isEmpty()) QFile::remove(FTempFile);
  FTempFile.clear();
}

void TkboCustomCompressor::AfterConstruction() {
  TComponent::AfterConstruction();
  FOldCompressor = kboCompressorClass;
  kboCompressorClass = &ClassType();
  FInstalled = true;
}

void TkboCustomCompressor::CreateStream() {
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
