#pragma once
#include <limits>

#include "platform/engine/Vector.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsHit.h"

namespace dv {

// Queries and settings of the running engine's physics world. Every query reports the
// first collider on the mask (nearest along the line), triggers included, or none; a
// query that starts inside a collider reports that collider at distance 0. Only
// colliders that are in the world count.
struct Physics {
  // From start to end.
  static PhysicsHit Linecast(Vector2 start, Vector2 end, LayerMask mask = LayerMask::Everything());
  // From origin along direction (normalised here) for distance; a distance of 0 or a
  // zero direction is a point query at origin.
  static PhysicsHit Raycast(Vector2 origin, Vector2 direction,
                            float distance = std::numeric_limits<float>::infinity(),
                            LayerMask mask = LayerMask::Everything());
  // A collider overlapping the disc; the one nearest the centre when several do.
  static PhysicsHit OverlapCircle(Vector2 center, float radius, LayerMask mask = LayerMask::Everything());
  // A collider holding the point.
  static PhysicsHit OverlapPoint(Vector2 point, LayerMask mask = LayerMask::Everything());

  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);
  static bool GetIgnoreLayerCollision(int a, int b);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // Moves bodies and colliders to where their objects now are (done before every step).
  static void SyncTransforms();
};

}  // namespace dv
