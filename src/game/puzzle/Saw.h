#pragma once
#include "platform/engine/Component.h"

// A spinning blade: `RotationSpeed` × 10 degrees per second.
class Saw : public dv::Component {
 public:
  float RotationSpeed = 0;
  void OnUpdate() override;
  void OnTriggerEnter(dv::Collider& other) override;
};
