#pragma once
#include <string>

#include "platform/engine/Vector.h"

namespace dv {

class Engine;

// The screen point of a named object for a scripted press: the centre of its
// collider, else its position, through the main camera. By path or by name.
bool LocateObjectCentre(Engine& engine, const std::string& name, Vector2& screen);

}  // namespace dv
