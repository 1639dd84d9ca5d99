#pragma once
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Vector.h"

namespace dv {

class Engine;

// The `pull` steps of a headless run: at its time, a press on the centre of the
// named object (its collider's, else its position) through the real input path,
// released one frame later. It joins the engine before the input layer.
class ScriptedPulls : public EngineSystem {
 public:
  explicit ScriptedPulls(Engine& engine) : engine_(engine) {}

  void Pull(double time, std::string name);
  void SampleInput() override;

 private:
  struct Step {
    double time;
    std::string name;
  };
  Engine& engine_;
  std::vector<Step> steps_;  // in time order
  size_t next_ = 0;
  bool releasePending_ = false;
  Vector2 releaseAt_;
};

}  // namespace dv
