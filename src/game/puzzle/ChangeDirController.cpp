/*
 * Registers a component that has no fields, methods or behaviour of its own.
 */
#include "game/puzzle/ChangeDirController.h"

#include "platform/engine/Reflection.h"

DV_COMPONENT(ChangeDirController) {}
