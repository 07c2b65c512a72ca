// Shared parts of the fuzz targets: the library started once per process,
// and a reader that takes small choices off the front of an input so that one
// target can drive a reader through several paths.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// The entry point of every target, called once per input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kbofuzz {

// An offscreen Qt application and every library layer, started on the first
// call; they stay up until the process ends.
void Start();

class Input {
 public:
  Input(const uint8_t* data, size_t size) : FStart(data), FData(data), FSize(size) {}

  // The next byte, 0 once the input is used up.
  uint8_t Byte();
  // A number in [Low, High] made of the next bytes.
  int Int(int low, int high);
  double Double();
  // Everything not taken yet.
  QByteArray Rest();
  QString RestText() { return QString::fromUtf8(Rest()); }
  // How many bytes were taken.
  size_t Offset() const { return size_t(FData - FStart); }

 private:
  const uint8_t* FStart;
  const uint8_t* FData;
  size_t FSize;
};

}  // namespace kbofuzz
