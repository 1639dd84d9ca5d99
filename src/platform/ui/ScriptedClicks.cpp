/*
 * Plays a time-ordered list of presses into the input system, at most one pointer event per frame.
 * Click and Press queue steps, and SampleInput takes the next due one, finds its screen point
 * through the step's locator or the UI's button lookup, pushes the press there and leaves the
 * release for its next call.
 */
#include "platform/ui/ScriptedClicks.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiSystem.h"

namespace dv {

void ScriptedClicks::Click(double time, std::string name) { Press(time, std::move(name), {}); }

void ScriptedClicks::Press(double time, std::string name, Locator locator) {
  Step step{time, std::move(name), std::move(locator)};
  // The search starts at next_, so a step added late never lands among those already played; steps
  // with equal times keep the order they were added in.
  auto at = std::upper_bound(steps_.begin() + static_cast<long>(next_), steps_.end(), time,
                             [](double t, const Step& s) { return t < s.time; });
  steps_.insert(at, std::move(step));
}

void ScriptedClicks::SampleInput() {
  InputSystem* input = engine_.FindExtension<InputSystem>();
  if (!input) return;
  if (releasePending_) {
    input->PushPointerUp(0, releaseAt_);
    releasePending_ = false;
    return;  // one click at a time: the next waits for a frame of its own
  }
  double now = engine_.clock().unscaledTime();
  if (next_ >= steps_.size() || steps_[next_].time > now + 1e-9) return;
  // The step is used up before its target is looked for: a press that finds nothing logs a warning
  // and is not tried again.
  const Step& step = steps_[next_++];
  Vector2 at;
  if (step.locator) {
    if (!step.locator(engine_, step.name, at)) {
      Log::Warning("press " + step.name + ": no active object of that name");
      return;
    }
  } else {
    UiSystem* ui = engine_.FindExtension<UiSystem>();
    if (!ui || !ui->FindButtonPoint(step.name, at)) {
      Log::Warning("click " + step.name + ": no active button of that name is on screen");
      return;
    }
  }
  input->PushPointerDown(0, at);
  releasePending_ = true;
  releaseAt_ = at;
}

}  // namespace dv
