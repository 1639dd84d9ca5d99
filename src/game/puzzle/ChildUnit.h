#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Unit;

// On a unit's secondary collider (a lava unit's "Trap_Lava" contact), so a contact
// with it reaches the unit.
class ChildUnit : public dv::Component {
 public:
  dv::Ref<Unit> myUnit;
};
