#pragma once
#include "game/characters/EnemyBase.h"

// A melee enemy (enemyType MELEE): runs at the target and clubs it.
class EnemyMelee : public EnemyBase {
 public:
  void OnPrepareAttack() override;
  void OnDie_() override;

 private:
  const dv::Collider* logged_ = nullptr;
};
