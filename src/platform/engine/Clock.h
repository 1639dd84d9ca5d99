#pragma once
#include <cstdint>

namespace dv {

// Game time of one engine: frame duration, fixed step, time scale, time since start.
class Clock {
 public:
  static constexpr float kDefaultFixedStep = 0.02f;
  // A long stall (a debugger, a slow disk) is not caught up all at once.
  static constexpr double kMaxFrameDelta = 1.0 / 3.0;

  // Scaled time since start; during a fixed step, the time of that step.
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  // Scaled frame duration; during a fixed step, the step length.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Engine side: start a frame of the given real duration.
  void BeginFrame(double realSeconds);
  // True while the accumulator holds another fixed step; enters that step.
  bool NextFixedStep();
  void EndFixedSteps() { inFixedStep_ = false; }

 private:
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = kDefaultFixedStep;
  float timeScale_ = 1;
  int targetFrameRate_ = 60;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

// Time of the running engine, for components.
struct Time {
  static double time();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static uint64_t frameCount();
};

}  // namespace dv
