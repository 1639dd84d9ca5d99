#pragma once
#include <string>
#include <vector>

#include "platform/engine/Vector.h"

namespace dv {

// One timed input step of a headless run.
struct ScriptStep {
  enum class Kind { Tap, Swipe, Pull, Click, Key };
  double time = 0;  // game seconds from the scene's start
  Kind kind = Kind::Tap;
  Vector2 from;     // tap point, or swipe start (world units)
  Vector2 to;       // swipe end
  double duration = 0.15;  // swipe duration
  std::string name;        // pin, button or key name
};

// A script for `drovanel sim`: a JSON array of timed steps, checked as a whole
// before the run starts.
struct SimScript {
  std::vector<ScriptStep> steps;  // in time order

  // Throws UsageError naming the file and the step.
  static SimScript Parse(const std::string& text, const std::string& file);
  static SimScript Load(const std::string& file);
};

}  // namespace dv
