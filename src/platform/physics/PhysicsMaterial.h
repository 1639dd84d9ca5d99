#pragma once
#include <memory>
#include <string>

#include "platform/engine/Asset.h"

namespace dv {

// The surface of a collider or a body: how much it grips and how much it bounces.
// An asset named by path (`"material": "physics/ice.json"`), loaded once and shared:
//   { "friction": 0.05, "bounciness": 0.2 }
// Two touching surfaces grip with the geometric mean of their frictions and bounce
// with the larger bounciness.
struct PhysicsMaterial : Asset {
  // The surface of colliders and bodies that name none.
  static constexpr float kDefaultFriction = 0.4f;
  static constexpr float kDefaultBounciness = 0.0f;
  // Far above any real surface, which keeps mixed contacts finite.
  static constexpr double kMaxValue = 1000;

  float friction = kDefaultFriction;
  float bounciness = kDefaultBounciness;

  // A material made in code (tests, tools); it has no path.
  static AssetRef<PhysicsMaterial> Create(float friction, float bounciness);
  // Throws LoadError naming the path and the key.
  static std::shared_ptr<PhysicsMaterial> FromText(const std::string& text, const std::string& path);
};

}  // namespace dv
