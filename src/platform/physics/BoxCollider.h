#pragma once
#include "platform/physics/Collider.h"

namespace dv {

// A rectangle of `size` centred on the offset, turned with its object.
class BoxCollider final : public Collider {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

  std::string ShapeProblem() const override;
  void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const override;
  static void Describe(ComponentTypeBuilder<BoxCollider>& type);

 private:
  Vector2 size_{1, 1};
};

}  // namespace dv
