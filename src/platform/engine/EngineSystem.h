#pragma once

namespace dv {

// A platform layer (physics, input, rendering) that takes its turn in the frame.
// The engine calls these at their places in the frame order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the fixed-step hooks of one step: advance the simulation, then report contacts.
  virtual void FixedStep(float seconds) {}
  // Before the per-frame hooks.
  virtual void SampleInput() {}
  // After the per-frame hooks: services that deliver their own events (the ad network).
  virtual void Update() {}
  // After the late-frame hooks: compare what is in view with what was.
  virtual void UpdateVisibility() {}
  virtual void Render() {}
};

}  // namespace dv
