#include "platform/engine/Clock.h"

#include <algorithm>

namespace dv {

namespace {
// Frame durations such as 1/60 s do not add up exactly; a step or a wait that
// is due within this margin counts as due.
constexpr double kEpsilon = 1e-9;
}

void Clock::SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0001f ? seconds : 0.0001f; }

void Clock::BeginFrame(double realSeconds) {
  double real = std::clamp(realSeconds, 0.0, kMaxFrameDelta);
  double scaled = real * timeScale_;
  unscaledDeltaTime_ = static_cast<float>(real);
  deltaTime_ = static_cast<float>(scaled);
  unscaledTime_ += real;
  time_ += scaled;
  accumulator_ += scaled;
  ++frameCount_;
}

bool Clock::NextFixedStep() {
  if (accumulator_ + kEpsilon < fixedDeltaTime_) {
    inFixedStep_ = false;
    return false;
  }
  accumulator_ = std::max(0.0, accumulator_ - fixedDeltaTime_);
  fixedTime_ += fixedDeltaTime_;
  inFixedStep_ = true;
  return true;
}

}  // namespace dv
