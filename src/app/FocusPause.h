#pragma once
#include "platform/render/SdlWindowBackend.h"

namespace dv {

class Engine;

// The window build's answer to the player leaving: when the window loses focus or
// is minimised the app pause is told (the save runs, as on a phone) and the sound
// holds; while away no frame runs, so game time stops and nothing is drawn. Coming
// back (focus, or restored from the task bar) undoes it in the opposite order.
class FocusPause {
 public:
  explicit FocusPause(Engine& engine) : engine_(engine) {}
  // The window's events of one poll; true while the game is away.
  bool Update(const SdlWindowBackend::Events& events);
  bool away() const { return away_; }

 private:
  Engine& engine_;
  bool away_ = false;
  bool minimized_ = false;
};

}  // namespace dv
