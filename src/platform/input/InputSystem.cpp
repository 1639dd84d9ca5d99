/*
 * Collects raw pointer and key events in a queue and folds them into one frame's state. The Push
 * methods only append; SampleInput replays the queue in arrival order, so an event pushed after
 * sampling shows up at the next sample. Held flags carry over from frame to frame, while the down
 * and up flags last for one. The static Input functions read the same state through the current
 * engine and also hide pointer buttons and key presses that an overlay has claimed.
 */
#include "platform/input/InputSystem.h"

#include "platform/engine/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace dv {

InputSystem::InputSystem(Engine& engine) : engine_(engine) {}

void InputSystem::PushPointerDown(int button, Vector2 screen) { queue_.push_back({Event::Down, button, screen}); }
void InputSystem::PushPointerUp(int button, Vector2 screen) { queue_.push_back({Event::Up, button, screen}); }
void InputSystem::PushPointerMove(Vector2 screen) { queue_.push_back({Event::Move, 0, screen}); }
void InputSystem::PushKeyDown(Key key) { queue_.push_back({Event::KeyDown, 0, {}, key}); }
void InputSystem::PushKeyUp(Key key) { queue_.push_back({Event::KeyUp, 0, {}, key}); }

// Queues ordinary release events instead of clearing the flags, so the next SampleInput reports
// each one as an up. The key loop starts at 1 because index 0 stands for Key::None, which is never
// held.
void InputSystem::ReleaseAll() {
  for (int b = 0; b < kButtons; ++b)
    if (held_[b]) queue_.push_back({Event::Up, b, position_});
  for (size_t k = 1; k < keysHeld_.size(); ++k)
    if (keysHeld_.test(k)) queue_.push_back({Event::KeyUp, 0, {}, static_cast<Key>(k)});
}

void InputSystem::SampleInput() {
  // The script must run before the queue is read, so that steps due now count in this frame.
  if (script_) script_->Emit(engine_.clock().unscaledTime(), *this);
  // A captured press ends with the frame that showed its release.
  if (captured_ && !held_[0]) captured_ = false;
  // Edges and key claims belong to the previous frame and are dropped here. The held flags stay,
  // because the events below are judged against them.
  down_.fill(false);
  up_.fill(false);
  keysDown_.reset();
  keysUp_.reset();
  keysTaken_.reset();
  // A press and a release within one frame both show this frame: a quick tap is never lost.
  for (const Event& e : queue_) {
    switch (e.type) {
      case Event::Down:
        if (!Valid(e.button)) break;
        position_ = e.position;
        // A second Down for a button that is already held gives no new down edge.
        if (!held_[e.button]) down_[e.button] = true;
        held_[e.button] = true;
        break;
      case Event::Up:
        if (!Valid(e.button)) break;
        position_ = e.position;
        // A release without a press gives no up edge.
        if (held_[e.button]) up_[e.button] = true;
        held_[e.button] = false;
        break;
      case Event::Move: position_ = e.position; break;
      case Event::KeyDown:
        // Index turns None and out-of-range values into 0. Skipping them keeps bit 0 clear, so a
        // query for an unknown key reads false.
        if (Index(e.key) == 0) break;
        if (!keysHeld_.test(Index(e.key))) keysDown_.set(Index(e.key));
        keysHeld_.set(Index(e.key));
        break;
      case Event::KeyUp:
        if (Index(e.key) == 0) break;
        if (keysHeld_.test(Index(e.key))) keysUp_.set(Index(e.key));
        keysHeld_.reset(Index(e.key));
        break;
    }
  }
  queue_.clear();
}

namespace {
// Reading input never creates the input layer: an engine without one (a test
// that drives no input) simply has no pointer and no keys.
const InputSystem* Current() {
  Engine* e = Engine::Current();
  return e ? e->FindExtension<InputSystem>() : nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
  const InputSystem* i = Current();
  return i && !i->pressCaptured() && i->GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
  const InputSystem* i = Current();
  return i && !i->pressCaptured() && i->GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
  const InputSystem* i = Current();
  return i && !i->pressCaptured() && i->GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
  const InputSystem* i = Current();
  return i ? i->mousePosition() : Vector3{};
}
// A claim hides only the down edge; GetKey and GetKeyUp still report a claimed key.
bool Input::GetKeyDown(Key key) {
  const InputSystem* i = Current();
  return i && !i->keyTaken(key) && i->GetKeyDown(key);
}
bool Input::GetKey(Key key) {
  const InputSystem* i = Current();
  return i && i->GetKey(key);
}
bool Input::GetKeyUp(Key key) {
  const InputSystem* i = Current();
  return i && i->GetKeyUp(key);
}

}  // namespace dv
