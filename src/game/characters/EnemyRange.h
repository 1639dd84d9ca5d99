#pragma once
#include "game/characters/EnemyBase.h"

// A ranged enemy (enemyType RANGE): stands and shoots arrows from the pool.
class EnemyRange : public EnemyBase {
 public:
  void OnStart() override;
};
