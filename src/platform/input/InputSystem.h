#pragma once
#include <array>
#include <bitset>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Vector.h"
#include "platform/input/Key.h"

namespace dv {

class Engine;
class ScriptedInput;

// The pointer and key state of one engine, as game code reads it each frame.
// Event sources (the SDL window, a sim script) queue raw events; frame step (4)
// folds them into this frame's state, so live and scripted input look the same.
//
// Screen positions are pixels of the play field with the origin at the
// bottom-left corner and y growing upwards (the convention Camera uses).
class InputSystem : public EngineSystem {
 public:
  static constexpr int kButtons = 3;  // 0 primary (left button, first touch), 1 right, 2 middle

  explicit InputSystem(Engine& engine);

  // --- event sources
  void PushPointerDown(int button, Vector2 screen);
  void PushPointerUp(int button, Vector2 screen);
  void PushPointerMove(Vector2 screen);
  void PushKeyDown(Key key);
  void PushKeyUp(Key key);
  // A script whose due steps are queued at the start of every SampleInput (null: none).
  void SetScript(ScriptedInput* script) { script_ = script; }
  // Drops held buttons and keys (the window lost focus and will not see their release).
  void ReleaseAll();
  // The current press belongs to an overlay drawn over the game (a full-screen ad):
  // until its release has been seen, Input's pointer buttons read as up for game
  // code. The members below keep the raw state, which the overlay itself reads.
  void CapturePress() { captured_ = true; }
  bool pressCaptured() const { return captured_; }
  // A key that went down this frame belongs to an overlay (the back key closing an
  // ad): Input's GetKeyDown reads false for it until the next frame is sampled.
  void TakeKey(Key key) { keysTaken_.set(Index(key)); }
  bool keyTaken(Key key) const { return keysTaken_.test(Index(key)); }

  // --- frame step (4)
  void SampleInput() override;

  // --- this frame's state
  bool GetMouseButtonDown(int button) const { return Valid(button) && down_[button]; }
  bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }
  bool GetMouseButtonUp(int button) const { return Valid(button) && up_[button]; }
  Vector3 mousePosition() const { return {position_.x, position_.y, 0}; }
  bool GetKeyDown(Key key) const { return keysDown_.test(Index(key)); }
  bool GetKey(Key key) const { return keysHeld_.test(Index(key)); }
  bool GetKeyUp(Key key) const { return keysUp_.test(Index(key)); }
  bool anyKeyDown() const { return keysDown_.any(); }

 private:
  struct Event {
    enum Type { Down, Up, Move, KeyDown, KeyUp } type;
    int button = 0;
    Vector2 position;
    Key key = Key::None;
  };
  static bool Valid(int button) { return button >= 0 && button < kButtons; }
  static size_t Index(Key key) {
    int k = static_cast<int>(key);
    return k > 0 && k < static_cast<int>(Key::Count) ? static_cast<size_t>(k) : 0;
  }

  Engine& engine_;
  ScriptedInput* script_ = nullptr;
  std::vector<Event> queue_;
  std::array<bool, kButtons> held_{}, down_{}, up_{};
  Vector2 position_{};
  bool captured_ = false;
  std::bitset<static_cast<size_t>(Key::Count)> keysHeld_, keysDown_, keysUp_, keysTaken_;
};

// Input of the running engine, for components (mouse button 0 is the finger).
struct Input {
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom-left.
  static Vector3 mousePosition();
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
};

}  // namespace dv
