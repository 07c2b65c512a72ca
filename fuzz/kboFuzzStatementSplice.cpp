#include "fuzz/kboFuzzStatementSplice.h"

#include <algorithm>
#include <utility>

namespace kbofuzz {
namespace {

// A pool of a few thousand statements is a fair sample of what the corpus
// does; longer spans are mostly statements that ran out of input.
constexpr size_t kPoolSize = 4096;
constexpr size_t kLongestStatement = 64;

struct TNoted {
  std::vector<uint8_t> Last;
  std::vector<TSpan> LastStatements;
  std::vector<std::vector<uint8_t>> Pool;
  size_t Seen = 0;
  std::minstd_rand Random;
};

TNoted& Noted() {
  // Never freed: the fuzzer mutates up to the last input.
  static TNoted* noted = new TNoted;
  return *noted;
}

}  // namespace

void NoteStatements(const uint8_t* data, size_t size, const std::vector<TSpan>& statements) {
  TNoted& noted = Noted();
  noted.Last.assign(data, data + size);
  noted.LastStatements = statements;
  // A uniform sample of every statement run, old and new alike.
  for (const TSpan& span : statements) {
    if (span.End - span.Begin > kLongestStatement) continue;
    std::vector<uint8_t> bytes(data + span.Begin, data + span.End);
    ++noted.Seen;
    if (noted.Pool.size() < kPoolSize)
      noted.Pool.push_back(std::move(bytes));
    else if (const size_t at = noted.Random() % noted.Seen; at < kPoolSize)
      noted.Pool[at] = std::move(bytes);
  }
}

size_t SpliceStatement(uint8_t* data, size_t size, size_t maxSize, std::minstd_rand& random) {
  const TNoted& noted = Noted();
  if (noted.Pool.empty() || noted.LastStatements.empty() || size != noted.Last.size() ||
      !std::equal(data, data + size, noted.Last.begin()))
    return 0;
  const TSpan into = noted.LastStatements[random() % noted.LastStatements.size()];
  const std::vector<uint8_t>& from = noted.Pool[random() % noted.Pool.size()];
  std::vector<uint8_t> spliced(data, data + into.Begin);
  spliced.insert(spliced.end(), from.begin(), from.end());
  spliced.insert(spliced.end(), data + into.End, data + size);
  spliced.resize(std::min(spliced.size(), maxSize));
  std::copy(spliced.begin(), spliced.end(), data);
  return spliced.size();
}

}  // namespace kbofuzz
