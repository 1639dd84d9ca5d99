/*
 * Registers EnemyManager as a component with no fields or methods.
 */
#include "game/characters/EnemyManager.h"

#include "platform/engine/Reflection.h"

DV_COMPONENT(EnemyManager) {}
