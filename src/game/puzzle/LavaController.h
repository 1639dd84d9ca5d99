#pragma once
#include "game/puzzle/Unit.h"

// A lava unit: hardens on stone; until then it kills the hero.
class LavaController : public Unit {
 public:
  void OnTriggerEnter(dv::Collider& other) override;
};
