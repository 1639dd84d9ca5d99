/*
 * Registers the component with its one field, the link to its unit.
 */
#include "game/puzzle/ChildUnit.h"

#include "game/puzzle/Unit.h"
#include "platform/engine/Reflection.h"

DV_COMPONENT(ChildUnit) { type.Field("myUnit", &ChildUnit::myUnit); }
