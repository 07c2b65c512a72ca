// A gzip member from outside bytes, and the bytes after it as a second one.
#include "fuzz/kboFuzz.h"
#include "model/io/kboGZip.h"
#include "platform/io/kboStreams.h"

KBO_FUZZ_TARGET(gzip, data, size) {
  kbofuzz::Start();
  TMemoryStream source(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  try {
    for (int member = 0; member < 2 && source.Position() < source.Size(); ++member) {
      TMemoryStream dest;
      QString fileName;
      kboGZipDecompress(source, dest, fileName);
    }
  } catch (const Exception&) {
  }
  return 0;
}
