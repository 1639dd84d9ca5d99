#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/engine/Vector.h"
#include "platform/physics/Collider.h"

namespace dv {

class SceneObject;
class Transform;
class RigidBody;

// The first collider a query met, or none. It holds the collider weakly: a result kept
// in a field reads as "none" once that collider is destroyed.
struct PhysicsHit {
  Ref<Collider> collider;
  // Where the line met the collider (the start for a query that began inside it; the
  // nearest point of the collider for a circle overlap), and the surface normal there.
  Vector2 point;
  Vector2 normal;
  // From the start of the query to the point, and the same as a fraction of the line.
  float distance = 0;
  float fraction = 0;

  explicit operator bool() const { return collider.Get() != nullptr; }
  // The collider's own object (null when nothing was hit).
  SceneObject* object() const;
  Transform* transform() const;
  RigidBody* rigidBody() const;
  // Of the collider's object; empty, empty and -1 when nothing was hit.
  const std::string& tag() const;
  const std::string& name() const;
  int layer() const;
  bool CompareTag(std::string_view tag) const { return collider.Get() && this->tag() == tag; }
};

}  // namespace dv
