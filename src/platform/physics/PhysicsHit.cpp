/*
 * Reads properties of the hit collider through its weak reference, looking it up afresh in each
 * call, so a kept hit falls back to the empty answers once the collider is gone.
 */
#include "platform/physics/PhysicsHit.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/RigidBody.h"

namespace dv {

namespace {
// tag and name return references, so their empty answer must outlive the call.
const std::string kNothing;
}

SceneObject* PhysicsHit::object() const {
  Collider* c = collider.Get();
  return c ? &c->object() : nullptr;
}

Transform* PhysicsHit::transform() const {
  Collider* c = collider.Get();
  return c ? &c->transform() : nullptr;
}

RigidBody* PhysicsHit::rigidBody() const {
  Collider* c = collider.Get();
  return c ? c->attachedRigidBody() : nullptr;
}

const std::string& PhysicsHit::tag() const {
  Collider* c = collider.Get();
  return c ? c->object().tag() : kNothing;
}

const std::string& PhysicsHit::name() const {
  Collider* c = collider.Get();
  return c ? c->object().name() : kNothing;
}

int PhysicsHit::layer() const {
  Collider* c = collider.Get();
  return c ? c->object().layer() : -1;
}

}  // namespace dv
