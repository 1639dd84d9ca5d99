#pragma once
#include <chrono>

#include <benchmark/benchmark.h>

// Two worlds stepped side by side, the same stretch of steps in turns so that both
// see the same machine load.
struct SideBySide {
  double engineSeconds = 0, rawSeconds = 0;
  long steps = 0;

  template <class Engine, class Raw>
  void Run(benchmark::State& state, Engine& engine, Raw& raw, int stretch) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
      auto t0 = Clock::now();
      for (int i = 0; i < stretch; ++i) engine.Step();
      auto t1 = Clock::now();
      for (int i = 0; i < stretch; ++i) raw.Step();
      auto t2 = Clock::now();
      engineSeconds += std::chrono::duration<double>(t1 - t0).count();
      rawSeconds += std::chrono::duration<double>(t2 - t1).count();
      steps += stretch;
    }
  }
  double EnginePerStep() const { return steps ? engineSeconds / double(steps) : 0; }
  double RawPerStep() const { return steps ? rawSeconds / double(steps) : 0; }
  // Engine time over raw time.
  double Ratio() const { return rawSeconds > 0 ? engineSeconds / rawSeconds : 0; }
};
