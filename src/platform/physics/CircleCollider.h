#pragma once
#include "platform/physics/Collider.h"

namespace dv {

// A disc of `radius` around the offset; under a non-uniform scale the larger axis counts.
class CircleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  std::string ShapeProblem() const override;
  void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const override;
  static void Describe(ComponentTypeBuilder<CircleCollider>& type);

 private:
  float radius_ = 0.5f;
};

}  // namespace dv
