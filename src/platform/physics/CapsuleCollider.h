#pragma once
#include <cstdint>

#include "platform/engine/FieldTypes.h"
#include "platform/physics/Collider.h"

namespace dv {

// A rectangle with round ends: `size` is the full width and height, and `direction`
// says which way the ends point. A capsule no longer than it is wide is a circle.
class CapsuleCollider final : public Collider {
 public:
  enum class Direction : int32_t { Vertical = 0, Horizontal = 1 };

  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  std::string ShapeProblem() const override;
  void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const override;
  static void Describe(ComponentTypeBuilder<CapsuleCollider>& type);

 private:
  Vector2 size_{0.5f, 1.0f};
  Direction direction_ = Direction::Vertical;
};

}  // namespace dv

DV_ENUM(dv::CapsuleCollider::Direction, {"vertical", 0}, {"horizontal", 1});
