// The object table's map against the standard one: long runs of inserts
// and erases over few keys (many collide and wrap around the array), and
// the addresses a freed object's successor reuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

#include "script/core/zq_iflatmap.h"

namespace {

template <class K>
void CompareWithStandardMap(K (*key)(uint32_t)) {
  TzqFlatMap<K, int> map;
  std::unordered_map<K, int> expected;
  std::mt19937 random(7);
  for (int step = 0; step < 200000; ++step) {
    const K k = key(random() % 97);
    switch (random() % 3) {
      case 0:
        map[k] = step;
        expected[k] = step;
        break;
      case 1:
        ASSERT_EQ(map.Erase(k), expected.erase(k) == 1) << step;
        break;
      default: {
        const int* found = map.Find(k);
        const auto it = expected.find(k);
        ASSERT_EQ(found != nullptr, it != expected.end()) << step;
        if (found) {
          ASSERT_EQ(*found, it->second) << step;
        }
      }
    }
    ASSERT_EQ(map.Empty(), expected.empty());
  }
  for (const auto& [k, v] : expected) EXPECT_EQ(map.Find(k) ? *map.Find(k) : -1, v);
  map.Clear();
  for (const auto& [k, v] : expected) EXPECT_FALSE(map.Contains(k));
}

TEST(ZqFlatMap, KeepsWhatTheStandardMapKeeps) {
  CompareWithStandardMap<int64_t>([](uint32_t n) { return int64_t(n) * 1024; });
  CompareWithStandardMap<const void*>(
      [](uint32_t n) { return reinterpret_cast<const void*>(uintptr_t(n + 1) * 64); });
}

}  // namespace
