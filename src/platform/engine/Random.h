#pragma once
#include <cstdint>
#include <random>

namespace dv {

// The seeded generator behind every random draw of a run; the same seed gives
// the same draws on every machine (no library distributions involved).
class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 1) : engine_(seed) {}
  void Seed(uint32_t seed) { engine_.seed(seed); }

  uint32_t Next() { return static_cast<uint32_t>(engine_()); }
  // Uniform in [min, max); min when the range is empty.
  int Range(int min, int max);
  // Uniform in [min, max].
  float Range(float min, float max);
  // 0..99, for percentage rolls compared with an inclusive threshold.
  int Percent() { return Range(0, 100); }

 private:
  std::mt19937 engine_;
};

// Draws of the running engine's generator, for components.
struct Random {
  static int Range(int min, int max);
  static float Range(float min, float max);
  static int Percent();
};

}  // namespace dv
