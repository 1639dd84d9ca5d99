#pragma once
#include "game/puzzle/Unit.h"

// A water unit: meeting lava hardens both; meeting stone hardens the water.
class WaterCollison : public Unit {
 public:
  void OnTriggerEnter(dv::Collider& other) override;
};
