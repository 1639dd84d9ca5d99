#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Vector.h"

namespace dv {

class Engine;

// Scripted presses of named buttons for headless runs: at its time a click
// presses the centre of the button (or the ad's close button, "AdClose") through
// the real input path and releases it one frame later, so pointer routing decides
// what it reaches. Times are unscaled seconds, as a script's. It must join the
// engine before the input layer, whose sampling then sees the press in the same
// frame.
class ScriptedClicks : public EngineSystem {
 public:
  explicit ScriptedClicks(Engine& engine) : engine_(engine) {}

  // Where a named thing is on screen; false when it is not there.
  using Locator = std::function<bool(Engine& engine, const std::string& name, Vector2& screen)>;

  void Click(double time, std::string name);
  // A press found by another locator (the centre of a named object, for `pull`).
  void Press(double time, std::string name, Locator locator);
  bool finished() const { return next_ >= steps_.size() && !releasePending_; }

  void SampleInput() override;

 private:
  struct Step {
    double time;
    std::string name;
    Locator locator;  // empty: a button of the UI
  };
  Engine& engine_;
  std::vector<Step> steps_;  // in time order
  size_t next_ = 0;
  bool releasePending_ = false;
  Vector2 releaseAt_;
};

}  // namespace dv
