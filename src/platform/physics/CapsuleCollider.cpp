/*
 * Supplies the capsule shape by composing it from a box and two end circles, or from a single
 * circle when there is no straight part. Both setters go through ShapeChanged, so an attached
 * collider is rebuilt from the new values.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/engine/Reflection.h"

namespace dv {

void CapsuleCollider::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
  direction_ = direction;
  ShapeChanged();
}

std::string CapsuleCollider::ShapeProblem() const {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(size_.x > 0 && size_.y > 0) || !std::isfinite(size_.x) || !std::isfinite(size_.y))
    return "the capsule size must be above zero (is [" + std::to_string(size_.x) + ", " + std::to_string(size_.y) +
           "])";
  if (size_.x > kWorldBound || size_.y > kWorldBound)
    return "size: beyond " + std::to_string(int(kWorldBound)) + " world units";
  return {};
}

void CapsuleCollider::BuildShapes(const ShapePlacement& place, ShapeSink& sink) const {
  float w = std::fabs(size_.x * place.scale.x), h = std::fabs(size_.y * place.scale.y);
  // Along the capsule: its length and the thickness its round ends take.
  bool vertical = direction_ != Direction::Horizontal;
  // Chosen after scaling, so a non-uniform scale can turn a long capsule into a circle.
  float length = vertical ? h : w, thickness = vertical ? w : h;
  Vector2 center = place.Apply(offset());
  float radius = thickness * 0.5f;
  if (length <= thickness) {
    sink.Circle(center, radius);
    return;
  }
  // Distance from the centre to each end circle. An upright 1 by 3 capsule has radius 0.5 and
  // reach 1: a box with half extents 0.5 and 1, and circles one unit above and below, for a full
  // height of 3.
  float reach = (length - thickness) * 0.5f;
  // Only rotated, because reach already includes the scale.
  Vector2 axis = place.Rotate(vertical ? Vector2{0, 1} : Vector2{1, 0});
  sink.Box(center, vertical ? Vector2{radius, reach} : Vector2{reach, radius}, place.angle);
  sink.Circle(center + axis * reach, radius);
  sink.Circle(center - axis * reach, radius);
}

void CapsuleCollider::Describe(ComponentTypeBuilder<CapsuleCollider>& type) {
  type.Base<Collider>();
  type.Field("size", &CapsuleCollider::size_);
  type.Field("direction", &CapsuleCollider::direction_);
}

DV_COMPONENT(CapsuleCollider) { CapsuleCollider::Describe(type); }

}  // namespace dv
