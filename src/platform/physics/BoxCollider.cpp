/*
 * Supplies the rectangular collider shape: checks its size and emits it as one placed box. Setting
 * the size goes through ShapeChanged, so an attached collider is rebuilt.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/engine/Reflection.h"

namespace dv {

void BoxCollider::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

std::string BoxCollider::ShapeProblem() const {
  // The negated comparison also catches NaN, which fails every comparison; infinity needs the
  // separate test.
  if (!(size_.x > 0 && size_.y > 0) || !std::isfinite(size_.x) || !std::isfinite(size_.y))
    return "the box size must be above zero (is [" + std::to_string(size_.x) + ", " + std::to_string(size_.y) + "])";
  if (size_.x > kWorldBound || size_.y > kWorldBound)
    return "size: beyond " + std::to_string(int(kWorldBound)) + " world units";
  return {};
}

void BoxCollider::BuildShapes(const ShapePlacement& place, ShapeSink& sink) const {
  // Mirroring scales are negative, hence fabs: size 2 by 1 at scale (-3, 1) gives half extents 3
  // and 0.5.
  Vector2 half{std::fabs(size_.x * place.scale.x) * 0.5f, std::fabs(size_.y * place.scale.y) * 0.5f};
  sink.Box(place.Apply(offset()), half, place.angle);
}

void BoxCollider::Describe(ComponentTypeBuilder<BoxCollider>& type) {
  type.Base<Collider>();
  type.Field("size", &BoxCollider::size_);
}

DV_COMPONENT(BoxCollider) { BoxCollider::Describe(type); }

}  // namespace dv
