// The compressor of report files in the gzip container.
#pragma once

#include "model/io/kboCompressor.h"

class TkboGZipCompressor : public TkboCustomCompressor {
  KBO_CLASS(TkboGZipCompressor, TkboCustomCompressor)
 public:
  using TkboCustomCompressor::TkboCustomCompressor;
  // Takes Source only when it starts with the gzip signature; Stream is left
  // at its start either way.
  bool Decompress(TStream& source) override;
  // Templates at the highest level as "1.kbt", prepared reports at the
  // default level as "1.kbv".
  void Compress(TStream& dest) override;
};
