#include "game/puzzle/Saw.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void Saw::OnUpdate() {
  transform().SetLocalRotation(transform().localRotation() + RotationSpeed * 10 * dv::Time::deltaTime());
}

DV_COMPONENT(Saw) { type.Field("RotationSpeed", &Saw::RotationSpeed); }
