#pragma once
#include <climits>
#include <cstdint>

namespace dv {

// Counters and balances stop at the ends of their 32 bits instead of wrapping:
// a wrapped coin balance would read as negative and be reset to 0.
constexpr int SaturatingAdd(int a, int b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace dv
