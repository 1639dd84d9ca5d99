/*
 * Decides by tag when a water unit hardens, and leaves the change itself to ChangeStone in Unit; a
 * stone named FallingStone has no effect.
 */
#include "game/puzzle/WaterCollison.h"

#include "game/puzzle/ChildUnit.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

void WaterCollison::OnTriggerEnter(dv::Collider& other) {
  dv::SceneObject& o = other.object();
  if (o.tag() == "Trap_Lava") {
    // The collider's object carries only a ChildUnit, whose myUnit leads to the lava unit to
    // harden.
    if (ChildUnit* child = o.GetComponent<ChildUnit>())
      if (Unit* lava = child->myUnit.Get()) lava->ChangeStone();
    ChangeStone();
  } else if (o.tag() == "Tag_Stone" && o.name() != "FallingStone") {
    ChangeStone();
  }
}

DV_COMPONENT(WaterCollison) { type.Base<Unit>(); }
