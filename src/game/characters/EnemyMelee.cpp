#include "game/characters/EnemyMelee.h"

#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"

void EnemyMelee::OnPrepareAttack() {
  // A developer's line, once per newcomer on the attack line rather than every step.
  if (hitPlayer.collider.Get() != logged_) {
    logged_ = hitPlayer.collider.Get();
    if (logged_) dv::Log::Info(object().name() + ": " + hitPlayer.name() + " in reach");
  }
  EnemyBase::OnPrepareAttack();
}

void EnemyMelee::OnDie_() { EnemyBase::OnDie_(); }

DV_COMPONENT(EnemyMelee) { type.Base<EnemyBase>(); }
