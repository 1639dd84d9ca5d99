/*
 * Keeps a list of points and hands them to the shape sink as one chain, open or closed. Each
 * setter stores its value before it calls ShapeChanged.
 */
#include "platform/physics/EdgeCollider.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/ShapeGeometry.h"

namespace dv {

void EdgeCollider::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider::SetClosed(bool closed) {
  closed_ = closed;
  ShapeChanged();
}

std::string EdgeCollider::ShapeProblem() const { return shape::ChainProblem(points_, closed_); }

void EdgeCollider::BuildShapes(const ShapePlacement& place, ShapeSink& sink) const {
  std::vector<Vector2> placed;
  placed.reserve(points_.size());
  // The offset is added before the placement applies, so it is transformed along with the point.
  for (Vector2 p : points_) placed.push_back(place.Apply(p + offset()));
  sink.Chain(placed, closed_);
}

void EdgeCollider::Describe(ComponentTypeBuilder<EdgeCollider>& type) {
  type.Base<Collider>();
  type.Field("points", &EdgeCollider::points_);
  type.Field("closed", &EdgeCollider::closed_);
}

DV_COMPONENT(EdgeCollider) { EdgeCollider::Describe(type); }

}  // namespace dv
