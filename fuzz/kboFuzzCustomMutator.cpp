// libFuzzer's custom mutation, linked only into the programs of targets that
// have one: where it is defined, libFuzzer turns its length control off,
// which the other targets keep.
#include "fuzz/kboFuzzLibFuzzer.h"

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  const kbofuzz::TTarget& target = kbofuzz::ChosenTarget();
  return target.Mutate ? target.Mutate(data, size, maxSize, seed) : LLVMFuzzerMutate(data, size, maxSize);
}
