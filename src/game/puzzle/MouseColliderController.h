#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class CircleCollider;
}

// Moves a circle collider with the finger while it is held.
class MouseColliderController : public dv::Component {
 public:
  dv::Ref<dv::CircleCollider> col;

  void OnStart() override;
  void OnUpdate() override;
};
