#pragma once

namespace dv {

class SceneObject;
class Component;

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
  // Marked for destruction at the end of the frame: a layer takes it out of play at once
  // (the physics world's bodies and colliders leave the world).
  virtual void ObjectDestroyQueued(SceneObject& object) {}
  virtual void ComponentDestroyQueued(Component& component) {}
};

}  // namespace dv
