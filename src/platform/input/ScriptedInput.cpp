/*
 * Plays timed taps, swipes and key presses into an InputSystem as raw events. Steps wait in a
 * time-ordered list, move to the active list when Emit sends their press, and leave it once their
 * release is sent. Emit therefore has to be called once per frame, with a time that does not run
 * backwards.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/input/InputSystem.h"

namespace dv {

namespace {
// Frame times such as n/60 do not add up exactly; a step due within this margin is due.
constexpr double kEpsilon = 1e-9;
}

// The search starts at next_, so steps already sent are never disturbed. Steps with equal times
// keep the order they were added in, and one added with a past time goes out at the next Emit.
void ScriptedInput::Add(Step step) {
  auto at = std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(), step.time,
                             [](double t, const Step& s) { return t < s.time; });
  steps_.insert(at, step);
}

void ScriptedInput::Tap(double time, Vector2 world) {
  Step s;
  s.kind = Step::Tap;
  s.time = time;
  s.from = s.to = world;
  Add(s);
}

void ScriptedInput::Swipe(double time, Vector2 from, Vector2 to, double duration) {
  Step s;
  s.kind = Step::Swipe;
  s.time = time;
  s.from = from;
  s.to = to;
  s.duration = std::max(duration, 0.0);
  Add(s);
}

void ScriptedInput::PressKey(double time, dv::Key key) {
  Step s;
  s.kind = Step::Key;
  s.time = time;
  s.key = key;
  Add(s);
}

void ScriptedInput::Emit(double now, InputSystem& input) {
  // Steps already under way take their next move first: each frame sees one phase of a step.
  std::vector<Step> still;
  for (Step& s : active_) {
    switch (s.kind) {
      // Releases at the stored screen point, so a camera move between the two frames does not turn
      // the tap into a drag.
      case Step::Tap: input.PushPointerUp(0, s.pressedAt); break;
      case Step::Key: input.PushKeyUp(s.key); break;
      case Step::Swipe: {
        if (s.reachedEnd) {
          input.PushPointerUp(0, toScreen_(s.to));
          break;
        }
        // A swipe at time 1 lasting 0.5 has progress 0.5 at now = 1.25. A zero duration goes
        // straight to the end without dividing.
        double progress = s.duration > 0 ? (now - s.time) / s.duration : 1.0;
        if (progress + kEpsilon >= 1.0) {
          progress = 1.0;
          s.reachedEnd = true;
        }
        // The step stays active even at its end point; the next Emit sees reachedEnd and sends the
        // release.
        input.PushPointerMove(toScreen_(Vector2::Lerp(s.from, s.to, static_cast<float>(std::max(progress, 0.0)))));
        still.push_back(s);
        break;
      }
    }
  }
  active_ = std::move(still);

  // New steps start after the active ones have advanced, so a step pressed here gets its next
  // phase in a later Emit. A release due in this frame is also queued ahead of a new press.
  while (next_ < steps_.size() && steps_[next_].time <= now + kEpsilon) {
    Step s = steps_[next_++];
    switch (s.kind) {
      case Step::Tap:
        s.pressedAt = toScreen_(s.from);
        input.PushPointerDown(0, s.pressedAt);
        break;
      case Step::Swipe: input.PushPointerDown(0, toScreen_(s.from)); break;
      case Step::Key: input.PushKeyDown(s.key); break;
    }
    active_.push_back(s);
  }
}

}  // namespace dv
