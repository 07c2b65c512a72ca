// libFuzzer's entry points for the target the program's name gives
// (kbo_fuzz_NAME): its own program under ./fuzz.sh; the sanitized suite
// links all of them into one to check that they link.
#include "fuzz/kboFuzzLibFuzzer.h"

#include <cstdlib>

namespace {

const kbofuzz::TTarget* Chosen = nullptr;

}  // namespace

const kbofuzz::TTarget& kbofuzz::ChosenTarget() { return *Chosen; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Chosen = kbofuzz::TargetOfProgram((*argv)[0]);
  if (!Chosen) std::exit(2);
  return Chosen->Initialize ? Chosen->Initialize(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return Chosen->Run(data, size); }
