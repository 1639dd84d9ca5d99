#pragma once
#include "game/characters/EnemyBase.h"

// A monster (enemyType MONSTER): turns to the target and roars in place.
class EnemyMonster : public EnemyBase {};
