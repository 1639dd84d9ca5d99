/*
 * Registers EnemyRange on EnemyBase, to which its start-up simply forwards.
 */
#include "game/characters/EnemyRange.h"

#include "platform/engine/Reflection.h"

void EnemyRange::OnStart() { EnemyBase::OnStart(); }

DV_COMPONENT(EnemyRange) { type.Base<EnemyBase>(); }
