/*
 * Forwards static calls to the physics world of the current engine. Running looks that engine up
 * on each call instead of keeping it, so calls follow whichever engine is current, and it throws
 * std::logic_error when there is none.
 */
#include "platform/physics/Physics.h"

#include <stdexcept>

#include "platform/physics/PhysicsWorld.h"

namespace dv {

namespace {

PhysicsWorld& Running() {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("no engine is running");
  return PhysicsWorld::Of(*engine);
}

}  // namespace

PhysicsHit Physics::Linecast(Vector2 start, Vector2 end, LayerMask mask) { return Running().Linecast(start, end, mask); }

PhysicsHit Physics::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  return Running().Raycast(origin, direction, distance, mask);
}

PhysicsHit Physics::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
  return Running().OverlapCircle(center, radius, mask);
}

PhysicsHit Physics::OverlapPoint(Vector2 point, LayerMask mask) { return Running().OverlapPoint(point, mask); }

Vector2 Physics::gravity() { return Running().gravity(); }
void Physics::SetGravity(Vector2 gravity) { Running().SetGravity(gravity); }
// The world stores whether layers collide, the opposite of ignoring, so both functions negate:
// IgnoreLayerCollision(4, 5) passes false to SetLayersCollide.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !Running().LayersCollide(a, b); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Running().SetLayersCollide(a, b, !ignore); }
void Physics::SyncTransforms() { Running().SyncTransforms(); }

}  // namespace dv
