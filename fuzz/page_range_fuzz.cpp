// Page-range text as a user types it ("1,3,5-7"), against a page count. The
// list never outgrows its bound, whatever the text.
#include <cstdlib>
#include <vector>

#include "fuzz/kboFuzz.h"
#include "model/util/kboUtils.h"

KBO_FUZZ_TARGET(page_range, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const int totalPages = input.Int(0, 2000);
  std::vector<int> pages;
  try {
    kboParsePageNumbers(input.RestText(), pages, totalPages);
  } catch (const Exception&) {
  }
  if (int64_t(pages.size()) > kboMaxPageListLength(totalPages)) std::abort();
  return 0;
}
