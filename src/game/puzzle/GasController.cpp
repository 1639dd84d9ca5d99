/*
 * Pushes a gas unit on a countdown and kills the hero on touch; SpawnObject calls Drive each frame
 * for a gas batch.
 */
#include "game/puzzle/GasController.h"

#include "game/characters/PlayerManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/RigidBody.h"

void GasController::Drive(float deltaTime) {
  timeFly -= deltaTime;
  if (timeFly > 0) return;
  if (dv::RigidBody* body = rid.Get()) body->SetVelocity(transform().up() * speedMove);
  // Turned after the push, so this facing steers the next push, not the one just given.
  transform().SetRotation(static_cast<float>(dv::Random::Range(-360, 360)));
  timeFly = 1.0f;
}

void GasController::OnTriggerEnter(dv::Collider& other) {
  if (other.object().tag() == "BodyPlayer" && PlayerManager::CanDie()) PlayerManager::Instance->OnPlayerDie(true);
}

DV_COMPONENT(GasController) { type.Base<Unit>(); }
