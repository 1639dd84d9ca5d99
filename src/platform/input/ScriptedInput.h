#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Vector.h"
#include "platform/input/Key.h"

namespace dv {

class InputSystem;

// Timed input steps of a headless run, turned into the same raw events the
// window produces. Points are in world units and converted to the screen when
// they are sent, so a step follows the camera as it is at that moment.
//
// A tap presses in the frame its time is reached and releases in the next one.
// A swipe presses at its start point, moves the pointer across the frames of its
// duration (the last held frame is at its end point) and releases one frame
// later. A key goes down in its frame and up in the next.
class ScriptedInput {
 public:
  using WorldToScreen = std::function<Vector2(Vector2 world)>;

  explicit ScriptedInput(WorldToScreen toScreen) : toScreen_(std::move(toScreen)) {}

  void Tap(double time, Vector2 world);
  void Swipe(double time, Vector2 from, Vector2 to, double duration);
  void PressKey(double time, Key key);

  // Queues into input every event that is due at `now`, in unscaled seconds: a
  // script goes on while the game's time is stopped (a pause it can end).
  void Emit(double now, InputSystem& input);
  // Every step has been sent completely.
  bool finished() const { return next_ >= steps_.size() && active_.empty(); }

 private:
  struct Step {
    enum Kind { Tap, Swipe, Key } kind = Tap;
    double time = 0;
    Vector2 from, to;
    double duration = 0;
    dv::Key key = dv::Key::None;
    bool reachedEnd = false;  // a swipe's pointer is at its end point
    Vector2 pressedAt;        // screen point of a tap's press
  };
  void Add(Step step);

  WorldToScreen toScreen_;
  std::vector<Step> steps_;  // in time order
  size_t next_ = 0;
  std::vector<Step> active_;  // pressed, not yet released
};

}  // namespace dv
