#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace dv {

// Line segments through `points` (local space, around the offset), solid from both
// sides; `closed` joins the last point back to the first.
class EdgeCollider final : public Collider {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  bool closed() const { return closed_; }
  void SetClosed(bool closed);

  std::string ShapeProblem() const override;
  void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const override;
  static void Describe(ComponentTypeBuilder<EdgeCollider>& type);

 private:
  std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  bool closed_ = false;
};

}  // namespace dv
