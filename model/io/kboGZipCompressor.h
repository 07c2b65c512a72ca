// The compressor of report files in the gzip container.
#pragma once

#include "model/io/kboCompressor.h"

class TkboGZipCompressor : public TkboCustomCompressor {
  KBO_CLASS(TkboGZipCompressor, TkboCustomCompressor)
 public:
  using TkboCustomCompressor::TkboCustomCompressor;
  // The most a template and a prepared report may unpack to.
  static constexpr int64_t MaxTemplate = int64_t(256) << 20;
  static constexpr int64_t MaxPreparedReport = int64_t(1) << 30;

  // Takes Source only when it starts with the gzip signature; Stream is left
  // at its start either way. Data that unpacks past its kind's maximum
  // raises EZDecompressionError.
  bool Decompress(TStream& source) override;
  // Templates at the highest level as "1.kbt", prepared reports at the
  // default level as "1.kbv".
  void Compress(TStream& dest) override;
};
