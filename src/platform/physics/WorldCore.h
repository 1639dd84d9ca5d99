#pragma once
// Internal to the physics layer: the Box2D side of the world. The Parts include
// PhysicsWorld.h, RigidBody.h, the collider headers, HingeJoint.h and Physics.h.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactBook.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsHit.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RigidBody.h"

namespace dv {
class DebugDrawSink;
}

namespace dv::physics_detail {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }

struct WorldCore;

struct BodyState {
  WorldCore* core = nullptr;
  RigidBody* component = nullptr;
  b2Body* body = nullptr;
  // Attached colliders, in the order they joined.
  std::vector<Collider*> colliders;
  // Holds a frozen position axis (a wheel joint to the ground, or a pin for both axes).
  b2Joint* lock = nullptr;
  // The object's transform version the body last matched.
  uint32_t seenVersion = 0;
  // The pose last taken from or written to the object, to skip unmoved bodies.
  b2Vec2 pose{0, 0};
  float angle = 0;
  // A body under another body is written back after it.
  bool nested = false;
  // Asleep, with its resting velocity already written back: nothing to write until it wakes.
  bool resting = false;
  size_t slot = 0;
};

struct ColliderState {
  WorldCore* core = nullptr;
  Collider* component = nullptr;
  // Creation order in this world; orders contact reports and breaks query ties.
  uint32_t serial = 0;
  // Taking part: enabled on an active object.
  bool attached = false;
  // The body it belongs to; null for the ground.
  BodyState* owner = nullptr;
  std::vector<b2Fixture*> fixtures;
  // Fixtures that only mirror another (the back side of an edge chain): not drawn.
  std::vector<bool> mirror;
  uint32_t seenVersion = 0;
  // The placement the fixtures were built with.
  ShapePlacement placement;
  bool problemLogged = false;
  // Lost its body while the body's object was being destroyed: built again at the next step.
  bool needsBuild = false;
  size_t slot = 0;
};

struct JointState {
  WorldCore* core = nullptr;
  HingeJoint* component = nullptr;
  b2Joint* joint = nullptr;
  // Its connected body was destroyed: it stays apart until enabled again.
  bool broken = false;
  bool problemLogged = false;
  size_t slot = 0;
};

struct WorldCore final : b2ContactFilter {
  WorldCore(Engine& engine, const PhysicsSettings& settings);
  ~WorldCore() override;

  Engine& engine;
  PhysicsSettings settings;
  b2World world;
  b2Body* ground = nullptr;

  std::vector<BodyState*> bodies;  // null slots are holes, closed after each step
  std::vector<ColliderState*> colliders;
  std::vector<JointState*> joints;
  size_t holes = 0;
  uint32_t nextSerial = 1;

  ContactBook contacts;
  std::vector<BodyState*> written;
  std::vector<BodyState*> nestedScratch;
  struct Pending {
    Ref<Collider> a, b;
    size_t event;
  };
  std::vector<Pending> pending;
  int nestedBodies = 0;
  // The engine's watched moves Sync last caught up with; with none since (and no
  // collider waiting for its pieces) nothing can have moved and the pass is skipped.
  uint32_t syncedMoves = 0;
  bool syncAll = true;
  // Grows with every change the kinematic overlap pass reads: pieces, layers, body
  // types, enabling, and poses of bodies that are not dynamic. Unchanged, the pass
  // would find the overlaps it found last time.
  uint32_t overlapInputs = 1, overlapInputsSeen = 0;
  // Bodies disabled since the last step: those left without colliders or joints leave
  // the engine's world (the engine walks every body it holds each step) and are made
  // anew when enabled, from the component's own fields.
  std::vector<Ref<RigidBody>> disabledBodies;
  // Bodies and colliders kept out of the world because they are marked for destruction.
  // Destroyed at the end of the frame, they are gone by the next one, unless a hook moved
  // them out of the doomed tree: those come back.
  std::vector<Ref<RigidBody>> shelvedBodies, shelvedScratch;
  std::vector<Ref<Collider>> shelvedColliders;
  std::vector<Collider*> colliderScratch;
  std::vector<RigidBody*> bodyScratch;

  // --- contacts (inside the step; the book records the rest)
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  // --- bodies
  BodyState& EnsureBody(RigidBody& rb);
  void RefreshEnabled(RigidBody& rb);
  // Colliders below a body that joined another body (or the ground) before it existed.
  void Adopt(RigidBody& rb);
  void DestroyBody(RigidBody& rb);
  // The body's component is being deleted without its hooks: drop the engine's body
  // without calling into other components.
  void ForgetBody(BodyState& b);
  void ReleaseDisabledBodies();
  void ApplyMass(BodyState& b);
  void RebuildLock(BodyState& b);
  void ApplyType(RigidBody& rb);
  void ApplyConstraints(RigidBody& rb);
  void ApplyMaterial(RigidBody& rb);
  void MoveBody(BodyState& b, b2Vec2 position, float angle);

  // --- colliders
  void Attach(Collider& c);
  void Detach(Collider& c);
  void Rebuild(Collider& c);
  void WakeAround(const ColliderState& s);
  void Build(ColliderState& s);
  void DestroyFixtures(ColliderState& s);
  void ApplySurface(ColliderState& s);
  void Refilter(ColliderState& s);
  void RefilterAll();
  RigidBody* OwnerOf(const Collider& c) const;
  ShapePlacement PlacementOf(const Collider& c, const RigidBody* owner) const;

  // --- destruction
  // The object or one above it is marked for destruction.
  static bool Doomed(const SceneObject& object);
  static bool Doomed(const Collider& c);
  // Takes what is marked for destruction out of the world now, for the rest of the frame.
  void TakeOut(SceneObject& root);
  void TakeOut(Collider& c);
  void Unshelve();

  // --- joints
  void AddJoint(HingeJoint& h);
  void RemoveJoint(HingeJoint& h);
  void DestroyJointOf(JointState& j);
  bool TryCreateJoint(JointState& j);

  // --- the step
  void Sync();
  void SyncBodies();
  void SyncColliders();
  void Step(float seconds);
  void WriteBack();
  void OverlapPass();
  void Deliver();
  void Send(Ref<Collider>& self, Ref<Collider>& other, const BegunContact& e, bool sideA);
  void CloseHoles();

  // --- queries
  // Created before `best` (or nothing found yet): ties go to the older collider.
  static bool Before(const Collider* c, const Collider* best) {
    return !best || c->state_->serial < best->state_->serial;
  }
  PhysicsHit PointQuery(Vector2 p, LayerMask mask);
  PhysicsHit Linecast(Vector2 a, Vector2 b, LayerMask mask);
  PhysicsHit OverlapCircle(Vector2 center, float radius, LayerMask mask);

  void DebugDraw(DebugDrawSink& sink) const;
};

}  // namespace dv::physics_detail
