// A memory stream that hands out at most Chunk bytes per read, so that readers
// meet short reads and cross every buffer boundary.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>

#include "platform/io/kboStreams.h"

class TrickleStream : public TMemoryStream {
 public:
  TrickleStream(const QByteArray& bytes, int64_t chunk) : TMemoryStream(bytes), FChunk(chunk) {}
  int64_t Read(void* buffer, int64_t count) override {
    return TMemoryStream::Read(buffer, std::min(count, FChunk));
  }

 private:
  int64_t FChunk;
};
