#include "model/io/kboGZipCompressor.h"

#include "model/io/kboGZip.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboGZipCompressor, c) {}

bool TkboGZipCompressor::Decompress(TStream& source) {
  unsigned char signature[2] = {0, 0};
  const int64_t got = source.Read(signature, 2);
  source.Seek(-got, soCurrent);
  const bool isGZip = got == 2 && signature[0] == 0x1F && signature[1] == 0x8B;
  if (isGZip) {
    // What a file unpacks to is read into memory (a prepared report too,
    // even through the file cache): a small file must not claim all of it.
    QString fileName;
    kboGZipDecompress(source, WorkingStream(), fileName, IsTemplate() ? MaxTemplate : MaxPreparedReport);
  }
  WorkingStream().SetPosition(0);
  return isGZip;
}

void TkboGZipCompressor::Compress(TStream& dest) {
  if (IsTemplate())
    kboGZipCompress(WorkingStream(), dest, zcMax, QStringLiteral("1.kbt"));
  else
    kboGZipCompress(WorkingStream(), dest, zcDefault, QStringLiteral("1.kbv"));
}
