#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class EnemyBase;

// The trigger on an enemy's head: a stone, a chest or the sword landing on it kills.
class HeadEnemy : public dv::Component {
 public:
  dv::Ref<EnemyBase> enemyBase;

  void OnTriggerEnter(dv::Collider& other) override;
};
