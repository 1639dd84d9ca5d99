#pragma once
#include <cstdint>

#include "platform/engine/Vector.h"

namespace dv {

class InputSystem;

// Fingers on a touch screen as the game's one finger: the first finger down drives
// the primary pointer (press, drag, release) until it lifts; a second finger
// meanwhile is ignored, so a resting palm or a pinch never presses anything.
class TouchPointer {
 public:
  enum class Phase { Down, Move, Up };

  // A finger event at a point of the play field (pixels, origin bottom-left).
  void OnFinger(Phase phase, int64_t finger, Vector2 point, InputSystem& input);
  // Forgets the finger (the window lost focus; input drops held presses itself).
  void Cancel() { down_ = false; }
  bool fingerDown() const { return down_; }

 private:
  bool down_ = false;
  int64_t finger_ = 0;
};

}  // namespace dv
