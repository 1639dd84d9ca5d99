/*
 * Handles two trigger contacts of a lava unit: stone hardens it, and the hero's body dies on it.
 */
#include "game/puzzle/LavaController.h"

#include "game/characters/PlayerManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

void LavaController::OnTriggerEnter(dv::Collider& other) {
  dv::SceneObject& o = other.object();
  // An object named FallingStone touches lava without hardening it, even with the stone tag.
  if (o.tag() == "Tag_Stone" && o.name() != "FallingStone") ChangeStone();
  // A petrified unit never kills.
  if (!activeChangeStone && o.tag() == "BodyPlayer" && PlayerManager::CanDie()) PlayerManager::Instance->OnPlayerDie(true);
}

DV_COMPONENT(LavaController) { type.Base<Unit>(); }
