#pragma once
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Vector.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsHit.h"
#include "platform/physics/PhysicsSettings.h"

namespace dv {

class DebugDrawSink;
namespace physics_detail {
struct WorldCore;
}

// The 2D physics of one engine, made on first use by a body, a collider or a query.
// Each fixed step, after the fixed-step hooks: bodies and colliders follow the objects
// that were moved, the simulation advances, moving bodies write their poses back, and
// the trigger and collision enters that began are delivered (in the order of the
// colliders' creation, lower first). What is marked for destruction leaves the world
// at once, not at the end of the frame.
class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Engine& engine) { return engine.Extension<PhysicsWorld>(); }

  // From the engine's config/physics.json, else the built-in values.
  const PhysicsSettings& settings() const;
  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);
  bool LayersCollide(int a, int b) const;
  // Changes the collision matrix for this world; contacts are re-checked at the next step.
  void SetLayersCollide(int a, int b, bool collide);

  PhysicsHit Linecast(Vector2 start, Vector2 end, LayerMask mask = LayerMask::Everything());
  PhysicsHit Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask = LayerMask::Everything());
  PhysicsHit OverlapCircle(Vector2 center, float radius, LayerMask mask = LayerMask::Everything());
  PhysicsHit OverlapPoint(Vector2 point, LayerMask mask = LayerMask::Everything());

  void SyncTransforms();
  void FixedStep(float seconds) override;
  void ObjectDestroyQueued(SceneObject& object) override;
  void ComponentDestroyQueued(Component& component) override;

  // The overlay of colliders and joints, off by default; a key of the window toggles it.
  bool debugDrawEnabled() const { return debugDraw_; }
  void SetDebugDrawEnabled(bool enabled) { debugDraw_ = enabled; }
  void ToggleDebugDraw() { debugDraw_ = !debugDraw_; }
  // Static green, kinematic blue, dynamic pink (grey asleep), triggers yellow, joints cyan.
  void DebugDraw(DebugDrawSink& sink) const;

  // Counts, for tests and the debug console.
  int bodyCount() const;
  int colliderCount() const;
  int jointCount() const;


 private:
  friend class Collider;
  friend class RigidBody;
  friend class HingeJoint;
  physics_detail::WorldCore& core() { return *core_; }

  std::unique_ptr<physics_detail::WorldCore> core_;
  bool debugDraw_ = false;
};

}  // namespace dv
