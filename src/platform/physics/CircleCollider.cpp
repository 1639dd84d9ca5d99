/*
 * Supplies the disc shape: checks its radius and emits one placed circle, rebuilding an attached
 * collider when the radius changes.
 */
#include "platform/physics/CircleCollider.h"

#include <cmath>

#include "platform/engine/Reflection.h"

namespace dv {

void CircleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::string CircleCollider::ShapeProblem() const {
  // The negated test refuses NaN as well as zero and below.
  if (!(radius_ > 0) || !std::isfinite(radius_))
    return "the circle radius must be above zero (is " + std::to_string(radius_) + ")";
  if (radius_ > kWorldBound) return "radius: beyond " + std::to_string(int(kWorldBound)) + " world units";
  return {};
}

void CircleCollider::BuildShapes(const ShapePlacement& place, ShapeSink& sink) const {
  // The offset scales per axis but the radius by the larger one: radius 0.5 at scale (2, -3)
  // becomes 1.5.
  sink.Circle(place.Apply(offset()), radius_ * place.MaxScale());
}

void CircleCollider::Describe(ComponentTypeBuilder<CircleCollider>& type) {
  type.Base<Collider>();
  type.Field("radius", &CircleCollider::radius_);
}

DV_COMPONENT(CircleCollider) { CircleCollider::Describe(type); }

}  // namespace dv
