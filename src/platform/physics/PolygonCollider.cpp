/*
 * Turns an authored outline into convex polygons for the physics shapes. Changing the points
 * announces a new shape; the validity check and the convex split are then recomputed lazily, each
 * comparing the outline it last worked on with the current one.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/ShapeGeometry.h"

namespace dv {

void PolygonCollider::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

std::string PolygonCollider::ShapeProblem() const {
  // Checked on every rebuild (a moving wall), so kept per outline.
  if (!problemKnown_ || problemOf_ != points_) {
    problem_ = shape::OutlineProblem(points_);
    problemOf_ = points_;
    problemKnown_ = true;
  }
  return problem_;
}

const std::vector<std::vector<Vector2>>& PolygonCollider::Pieces() const {
  // Needs no known flag: both caches start empty, and an empty outline has no pieces.
  if (piecesOf_ != points_) {
    pieces_ = shape::ConvexPieces(points_);
    piecesOf_ = points_;
  }
  return pieces_;
}

void PolygonCollider::BuildShapes(const ShapePlacement& place, ShapeSink& sink) const {
  std::vector<Vector2> corners;
  for (const auto& piece : Pieces()) {
    corners.clear();
    // The offset is added in local space, before placement.
    for (Vector2 p : piece) corners.push_back(place.Apply(p + offset()));
    sink.ConvexPolygon(corners);
  }
}

void PolygonCollider::Describe(ComponentTypeBuilder<PolygonCollider>& type) {
  type.Base<Collider>();
  type.Field("points", &PolygonCollider::points_);
}

DV_COMPONENT(PolygonCollider) { PolygonCollider::Describe(type); }

}  // namespace dv
