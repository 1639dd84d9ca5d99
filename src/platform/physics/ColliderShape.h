#pragma once
#include "platform/engine/Component.h"

namespace dv {

// Draws a wall or chamber from its collider: on enable, the shape renderer of the
// object takes the outline of the object's box, circle or polygon collider, so the
// level shows exactly what the physics holds.
class ColliderShape : public Component {
 public:
  void OnEnable() override;
};

}  // namespace dv
