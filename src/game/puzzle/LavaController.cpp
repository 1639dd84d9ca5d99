#include "game/puzzle/LavaController.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

void LavaController::OnTriggerEnter(dv::Collider& other) {
  dv::SceneObject& o = other.object();
  if (o.tag() == "Tag_Stone" && o.name() != "FallingStone") ChangeStone();
  // Killing the hero comes with the hero; a petrified unit never kills.
}

DV_COMPONENT(LavaController) { type.Base<Unit>(); }
