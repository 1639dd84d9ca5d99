/*
 * Puts the engine's 2D physics behind a thin front: queries, steps, transform syncs and
 * destruction notices are passed on to the shared core. The constructor loads the settings before
 * building the core from them, then gives the engine's clock its fixed step. From then on the
 * core's own settings are the ones read and edited, so a change to gravity or the layer matrix has
 * to reach both them and the simulation.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/AssetLibrary.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/WorldCore.h"

namespace dv {

namespace {

PhysicsSettings LoadSettings(Engine& engine) {
  try {
    // The dereferenced asset is returned by value, so a world that later edits its gravity or
    // matrix leaves the library's shared settings alone.
    return *PhysicsSettings::Of(engine.assets());
  } catch (const std::exception& e) {
    Log::Error(std::string("physics settings: ") + e.what() + "; the built-in values are used");
    return PhysicsSettings();
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) {
  PhysicsSettings settings = LoadSettings(engine);
  core_ = std::make_unique<physics_detail::WorldCore>(engine, settings);
  // The step length is a physics setting; the engine's clock takes it from here.
  engine.clock().SetFixedDeltaTime(settings.fixedStep);
}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const { return core_->settings; }

Vector2 PhysicsWorld::gravity() const { return physics_detail::V2(core_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) {
  core_->settings.gravity = gravity;
  core_->world.SetGravity(physics_detail::B2(gravity));
  // The solver skips a sleeping body, which would hang still under the new gravity, so the dynamic
  // ones are woken.
  for (b2Body* b = core_->world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return core_->settings.LayersCollide(a, b); }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  // An unchanged pair stops here and spares the refilter; an out-of-range pair reads as not
  // colliding, so clearing one ends here too.
  if (core_->settings.LayersCollide(a, b) == collide) return;
  core_->settings.SetLayersCollide(a, b, collide);
  core_->RefilterAll();
}

PhysicsHit PhysicsWorld::Linecast(Vector2 start, Vector2 end, LayerMask mask) {
  return core_->Linecast(start, end, mask);
}

PhysicsHit PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  Vector2 dir = direction.Normalized();
  // Written as a negation so that a NaN distance also falls back to testing the origin alone.
  if (!(distance > 0) || (dir.x == 0 && dir.y == 0)) return core_->PointQuery(origin, mask);
  // An infinite distance becomes 100000, which keeps the end point finite.
  float reach = distance < 1e5f ? distance : 1e5f;
  return core_->Linecast(origin, origin + dir * reach, mask);
}

PhysicsHit PhysicsWorld::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
  return core_->OverlapCircle(center, radius, mask);
}

PhysicsHit PhysicsWorld::OverlapPoint(Vector2 point, LayerMask mask) { return core_->PointQuery(point, mask); }

void PhysicsWorld::SyncTransforms() { core_->Sync(); }

void PhysicsWorld::FixedStep(float seconds) { core_->Step(seconds); }

void PhysicsWorld::ObjectDestroyQueued(SceneObject& object) { core_->TakeOut(object); }

void PhysicsWorld::ComponentDestroyQueued(Component& component) {
  if (auto* collider = ComponentCast<Collider>(&component)) core_->TakeOut(*collider);
}

void PhysicsWorld::DebugDraw(DebugDrawSink& sink) const { core_->DebugDraw(sink); }

int PhysicsWorld::bodyCount() const {
  int n = 0;
  for (auto* b : core_->bodies) n += b != nullptr;
  return n;
}

int PhysicsWorld::colliderCount() const {
  int n = 0;
  for (auto* c : core_->colliders) n += c != nullptr;
  return n;
}

int PhysicsWorld::jointCount() const {
  int n = 0;
  for (auto* j : core_->joints) n += j != nullptr && j->joint != nullptr;
  return n;
}

}  // namespace dv
