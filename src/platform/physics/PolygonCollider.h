#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace dv {

// Any simple outline (its points in the object's local space, around the offset), in
// either winding; a concave outline is split into convex pieces.
class PolygonCollider final : public Collider {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  std::string ShapeProblem() const override;
  void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const override;
  static void Describe(ComponentTypeBuilder<PolygonCollider>& type);

 private:
  // The convex pieces, in local space, made once per outline.
  const std::vector<std::vector<Vector2>>& Pieces() const;

  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  mutable std::vector<std::vector<Vector2>> pieces_;
  mutable std::vector<Vector2> piecesOf_;
  mutable std::string problem_;
  mutable std::vector<Vector2> problemOf_;
  mutable bool problemKnown_ = false;
};

}  // namespace dv
