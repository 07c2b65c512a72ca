// The gzip container and whole-stream zlib routines.
#pragma once

#include <QString>
#include <cstdint>
#include <limits>

#include "model/io/kboZLib.h"

enum TkboCompressionLevel { gzNone, gzFastest, gzDefault, gzMax };

// Writes the whole of Source (from its start) as one gzip member at Dest's
// position. The header carries FNAME (an empty name is stored as "1") and, in
// MTIME, the Adler-32 of the data most significant byte first, which older
// readers of ours take as the zlib trailer.
void kboGZipCompress(TStream& source, TStream& dest, TZCompressionLevel level, const QString& fileName);
// Reads the gzip members from Source's position, one after the other as long
// as another follows, and appends their data to Dest; FileName receives the
// first member's stored name (empty when there is none). Source is left right
// behind the last member. Bad, corrupt or truncated input, and data of more
// than MaxSize bytes, raise EZDecompressionError.
void kboGZipDecompress(TStream& source, TStream& dest, QString& fileName,
                       int64_t maxSize = std::numeric_limits<int64_t>::max());

// The whole of Source in plain zlib format into Dest, and back.
void kboZCompressStream(TStream& source, TStream& dest, TZCompressionLevel level);
void kboZDecompressStream(TStream& source, TStream& dest);
