/*
 * Registers EnemyMonster on top of EnemyBase, adding no fields.
 */
#include "game/characters/EnemyMonster.h"

#include "platform/engine/Reflection.h"

DV_COMPONENT(EnemyMonster) { type.Base<EnemyBase>(); }
