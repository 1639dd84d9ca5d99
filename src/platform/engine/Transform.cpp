/*
 * Derives world poses from local ones on demand. Setters change only local values and call
 * MarkDirty, which flags the whole subtree; world() then recomputes a flagged pose from its
 * parent's and caches it. World setters convert their input into the parent's space and go through
 * the local setters. The x and y axes use a 2D matrix with columns (a, b) and (c, d), while z is
 * only scaled and offset.
 */
#include "platform/engine/Transform.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace dv {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Does not stop at a transform that is already dirty: version_ and the watched count must grow on
// each change, even when nobody has read the pose in between. Reaching all descendants also
// ensures that a clean transform has only clean ancestors, which world() relies on.
void Transform::MarkDirty() {
  dirty_ = true;
  ++version_;
  if (watched_)
    if (Engine* engine = owner_.engine()) ++engine->watchedMoves_;
  for (auto& child : owner_.children()) child->transform().MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

const Transform::World& Transform::world() const {
  if (!dirty_) return world_;
  float rad = localRotation_ * kDegToRad;
  float cs = std::cos(rad), sn = std::sin(rad);
  World local;
  // Scale applies before rotation. With 90 degrees and scale (2, 1) the columns are about (0, 2)
  // and (-1, 0), so the point (1, 0) lands on (0, 2).
  local.a = cs * localScale_.x;
  local.b = sn * localScale_.x;
  local.c = -sn * localScale_.y;
  local.d = cs * localScale_.y;
  local.tx = localPosition_.x;
  local.ty = localPosition_.y;
  local.z = localPosition_.z;
  local.rotation = localRotation_;
  local.scale = localScale_;
  if (Transform* p = parent()) {
    // Brings the parent's cache up to date first, recursing up to the nearest clean ancestor or
    // the root.
    const World& pw = p->world();
    world_.a = pw.a * local.a + pw.c * local.b;
    world_.b = pw.b * local.a + pw.d * local.b;
    world_.c = pw.a * local.c + pw.c * local.d;
    world_.d = pw.b * local.c + pw.d * local.d;
    world_.tx = pw.a * local.tx + pw.c * local.ty + pw.tx;
    world_.ty = pw.b * local.tx + pw.d * local.ty + pw.ty;
    world_.z = pw.z + local.z * pw.scale.z;
    // Angles are added without wrapping: 270 under 180 reads 450.
    world_.rotation = pw.rotation + local.rotation;
    world_.scale = {pw.scale.x * local.scale.x, pw.scale.y * local.scale.y, pw.scale.z * local.scale.z};
  } else {
    world_ = local;
  }
  dirty_ = false;
  return world_;
}

Vector3 Transform::position() const {
  const World& w = world();
  return {w.tx, w.ty, w.z};
}

float Transform::rotation() const { return world().rotation; }

Vector3 Transform::lossyScale() const { return world().scale; }

Vector3 Transform::TransformPoint(Vector3 p) const {
  const World& w = world();
  return {w.a * p.x + w.c * p.y + w.tx, w.b * p.x + w.d * p.y + w.ty, w.z + p.z * w.scale.z};
}

// Leaves out the translation but keeps the scale, so the result is not of unit length in general.
Vector2 Transform::TransformDirection(Vector2 v) const {
  const World& w = world();
  return {w.a * v.x + w.c * v.y, w.b * v.x + w.d * v.y};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  const World& w = world();
  float det = w.a * w.d - w.b * w.c;
  // A scale near zero flattens the plane and leaves no inverse; the result is then the local
  // origin, not a division by almost nothing.
  if (std::fabs(det) < 1e-12f) return {0, 0, 0};
  float x = p.x - w.tx, y = p.y - w.ty;
  float zs = w.scale.z != 0 ? w.scale.z : 1;
  return {(w.d * x - w.c * y) / det, (-w.b * x + w.a * y) / det, (p.z - w.z) / zs};
}

// Under an unrotated parent at x 10 with scale 2, world x 14 becomes local x (14 - 10) / 2 = 2.
void Transform::SetPosition(Vector3 p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(float degrees) {
  Transform* par = parent();
  SetLocalRotation(par ? degrees - par->rotation() : degrees);
}

}  // namespace dv
