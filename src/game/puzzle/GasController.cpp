#include "game/puzzle/GasController.h"

#include "platform/engine/Random.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/RigidBody.h"

void GasController::OnUpdate(float deltaTime) {
  timeFly -= deltaTime;
  if (timeFly > 0) return;
  if (dv::RigidBody* body = rid.Get()) body->SetVelocity(transform().up() * speedMove);
  transform().SetRotation(static_cast<float>(dv::Random::Range(-360, 360)));
  timeFly = 1.0f;
}

DV_COMPONENT(GasController) { type.Base<Unit>(); }
