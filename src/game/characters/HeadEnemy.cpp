/*
 * Kills the linked enemy through OnDie_ when an object tagged as stone, chest or sword enters this
 * trigger; with no enemy linked, nothing happens.
 */
#include "game/characters/HeadEnemy.h"

#include "game/characters/EnemyBase.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

void HeadEnemy::OnTriggerEnter(dv::Collider& other) {
  const dv::SceneObject& o = other.object();
  if (o.CompareTag("Tag_Stone") || o.CompareTag("Chest") || o.CompareTag("Sword"))
    if (EnemyBase* enemy = enemyBase.Get()) enemy->OnDie_();
}

DV_COMPONENT(HeadEnemy) { type.Field("enemyBase", &HeadEnemy::enemyBase); }
