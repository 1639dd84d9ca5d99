#pragma once
#include "game/puzzle/Unit.h"

// A gem unit: chimes as the level opens, burns in lava against the level's budget.
class Gems : public Unit {
 public:
  int _ranIndex = 0;

  void OnStart() override;
  void OnTriggerEnter(dv::Collider& other) override;

 private:
  dv::Routine PlayCoinSound();
};
