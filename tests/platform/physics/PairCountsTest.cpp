#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/physics/PairCounts.h"

namespace dv::physics_detail {
namespace {

// Pairs come and go as contacts do, many sharing runs of the table; every count must
// match a plain map after each change, removals that shift runs back included.
TEST(PairCountsTest, CountsMatchAPlainMapThroughAddsAndRemovals) {
  PairCounts counts;
  std::map<uint64_t, int> expected;
  std::mt19937 random(7);
  auto key = [&] { return (uint64_t(1 + random() % 40) << 32) | (1 + random() % 40); };
  for (int round = 0; round < 20000; ++round) {
    uint64_t k = key();
    if (random() % 2) {
      EXPECT_EQ(counts.Add(k), ++expected[k]);
    } else {
      counts.Remove(k);
      if (auto it = expected.find(k); it != expected.end() && --it->second == 0) expected.erase(it);
    }
    if (round % 997 == 0)
      for (uint64_t x = 1; x <= 40; ++x)
        for (uint64_t y = 1; y <= 40; ++y) {
          auto it = expected.find((x << 32) | y);
          ASSERT_EQ(counts.Count((x << 32) | y), it == expected.end() ? 0 : it->second) << round;
        }
  }
  EXPECT_EQ(counts.size(), expected.size());
  for (auto& [k, n] : expected)
    while (n--) counts.Remove(k);
  EXPECT_EQ(counts.size(), 0u);
}

}  // namespace
}  // namespace dv::physics_detail
