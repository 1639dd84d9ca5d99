#pragma once
#include "game/puzzle/Unit.h"

// A gas unit: every second a push along where it faces, then a new facing.
class GasController : public Unit {
 public:
  void Drive(float deltaTime) override;
  void OnTriggerEnter(dv::Collider& other) override;
};
