/*
 * Turns the blade each frame and kills the hero on contact.
 */
#include "game/puzzle/Saw.h"

#include "game/characters/PlayerManager.h"
#include "game/levelplay/GameManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void Saw::OnUpdate() {
  // Scaled by frame time, so the speed does not depend on the frame rate: at RotationSpeed 9, a
  // 0.02 s frame adds 9 × 10 × 0.02 = 1.8 degrees.
  transform().SetLocalRotation(transform().localRotation() + RotationSpeed * 10 * dv::Time::deltaTime());
}

// The hero's own state is not consulted: only a won level spares him.
void Saw::OnTriggerEnter(dv::Collider& other) {
  if (other.object().tag() != "BodyPlayer") return;
  GameManager* game = GameManager::Instance.Get();
  // Without a GameManager this check is passed over and the hero still dies.
  if (game && game->gameState == GameManager::GAMESTATE::WIN) return;
  if (PlayerManager* hero = PlayerManager::Instance.Get()) hero->OnPlayerDie(true);
}

DV_COMPONENT(Saw) { type.Field("RotationSpeed", &Saw::RotationSpeed); }
