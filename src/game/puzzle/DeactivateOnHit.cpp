/*
 * Switches its own object off on a solid contact, whatever it hit.
 */
#include "game/puzzle/DeactivateOnHit.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"

void DeactivateOnHit::OnCollisionEnter(const dv::Collision&) { object().SetActive(false); }

DV_COMPONENT(DeactivateOnHit) {}
