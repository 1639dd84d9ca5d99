/*
 * Turns the generator's raw 32-bit draws into bounded integers and floats.
 */
#include "platform/engine/Random.h"

namespace dv {

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // A 64-bit span can't overflow; a span of 100 makes limit 4294967200, so the top 96 draws are
  // retried.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t x;
  do {
    x = Next();
  } while (x >= limit);
  return static_cast<int>(min + static_cast<int64_t>(x % span));
}

float RandomGenerator::Range(float min, float max) {
  double u = Next() / 4294967295.0;
  float v = static_cast<float>(min + (static_cast<double>(max) - min) * u);
  return v > max && max >= min ? max : v;
}

}  // namespace dv
