#pragma once
#include "platform/engine/Component.h"

// Puts its object back (deactivates it) when it runs into something solid: an arrow
// that hits a wall returns to its pool.
class DeactivateOnHit : public dv::Component {
 public:
  void OnCollisionEnter(const dv::Collision& collision) override;
};
