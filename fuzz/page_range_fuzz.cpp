// Page-range text as a user types it ("1,3,5-7"), against a page count.
#include <vector>

#include "fuzz/kboFuzz.h"
#include "model/util/kboUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const int totalPages = input.Int(0, 2000);
  std::vector<int> pages;
  try {
    kboParsePageNumbers(input.RestText(), pages, totalPages);
  } catch (const Exception&) {
  }
  return 0;
}
