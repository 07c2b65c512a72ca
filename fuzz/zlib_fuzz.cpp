// zlib data from outside bytes through each reader: the memory block, the
// whole-stream routine, and the decompression stream read in chunks with
// seeks in between (in zlib framing or raw deflate).
#include <vector>

#include "fuzz/kboFuzz.h"
#include "model/io/kboGZip.h"
#include "model/io/kboZLib.h"
#include "platform/io/kboStreams.h"

namespace {

void ReadInChunks(kbofuzz::Input& input, const QByteArray& bytes) {
  const TZStreamFormat format = input.Byte() & 1 ? zfRaw : zfZLib;
  TMemoryStream source(bytes);
  TZDecompressionStream z(source, format);
  std::vector<char> buffer(0x20000);
  for (int step = 0; step < 16; ++step) {
    const uint8_t op = input.Byte();
    switch (op % 4) {
      case 0:
        z.Seek(0, soBeginning);
        break;
      case 1:
        z.Seek(input.Int(0, 0x30000), soCurrent);
        break;
      case 2:
        z.Seek(0, soEnd);
        break;
      default:
        if (z.Read(buffer.data(), input.Int(1, int(buffer.size()))) == 0) return;
    }
  }
}

}  // namespace

KBO_FUZZ_TARGET(zlib, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const uint8_t mode = input.Byte() % 3;
  // The chunked reader takes its moves from the front; the data is the rest.
  kbofuzz::Input moves(data, size < 40 ? size : 40);
  const QByteArray bytes =
      mode == 2 ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).mid(40) : input.Rest();
  try {
    if (mode == 0) {
      ZDecompress(bytes);
    } else if (mode == 1) {
      TMemoryStream source(bytes), dest;
      kboZDecompressStream(source, dest);
    } else {
      moves.Byte();
      ReadInChunks(moves, bytes);
    }
  } catch (const Exception&) {
  }
  return 0;
}
