// Shared parts of the fuzz targets: the library started once per process,
// and a reader that takes small choices off the front of an input so that one
// target can drive a reader through several paths.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// libFuzzer's own mutation, for a target's mutator. Weak: the suite's
// replay driver has no libFuzzer, and never mutates.
extern "C" __attribute__((weak)) size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace kbofuzz {

// A target: its entry, called once per input, and the hooks libFuzzer knows
// as LLVMFuzzerInitialize and LLVMFuzzerCustomMutator, where it has them.
struct TTarget {
  int (*Run)(const uint8_t* data, size_t size) = nullptr;
  int (*Initialize)(int* argc, char*** argv) = nullptr;
  size_t (*Mutate)(uint8_t* data, size_t size, size_t maxSize, unsigned seed) = nullptr;
};

// Adds a target under its name (true, for a static initialiser). The test
// builds compile every target into one program, kbo_fuzz, which runs the
// target its own name gives: a link named kbo_fuzz_NAME runs target NAME.
bool AddTarget(const char* name, TTarget target);
// The target the program at Path names (its file name after "kbo_fuzz_"),
// or null after saying on the standard error which targets there are.
const TTarget* TargetOfProgram(const char* path);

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

// Defines target NAME and adds it: KBO_FUZZ_TARGET(kbv, data, size) { ... }.
// Targets share a unity batch: their file-local helpers need names of their own.
#define KBO_FUZZ_TARGET(name, data, size)                                                                  \
  static int kboFuzzRun_##name(const uint8_t* data, size_t size);                                          \
  [[maybe_unused]] static const bool kboFuzzAdded_##name = kbofuzz::AddTarget(#name, {kboFuzzRun_##name}); \
  static int kboFuzzRun_##name(const uint8_t* data, size_t size)
