/*
 * Passes one finger's press, moves and lift on to InputSystem as button 0.
 */
#include "platform/input/TouchPointer.h"

#include "platform/input/InputSystem.h"

namespace dv {

void TouchPointer::OnFinger(Phase phase, int64_t finger, Vector2 point, InputSystem& input) {
  if (phase == Phase::Down) {
    if (down_) return;
    down_ = true;
    finger_ = finger;
    input.PushPointerDown(0, point);
    return;
  }
  // After Cancel, the old finger's moves and lift also end here.
  if (!down_ || finger != finger_) return;
  if (phase == Phase::Move) {
    input.PushPointerMove(point);
  } else {
    down_ = false;
    input.PushPointerUp(0, point);
  }
}

}  // namespace dv
