/*
 * Works out where on the screen a press must land to hit a named object. The engine's own lookup
 * comes first, then a search of each root's tree by plain name.
 */
#include "app/ObjectLocator.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace dv {

namespace {
SceneObject* FindByName(const SceneObject& o, const std::string& name) {
  if (o.name() == name && o.activeInHierarchy()) return const_cast<SceneObject*>(&o);
  for (const auto& child : o.children())
    if (SceneObject* found = FindByName(*child, name)) return found;
  return nullptr;
}
}  // namespace

bool LocateObjectCentre(Engine& engine, const std::string& name, Vector2& screen) {
  SceneObject* target = engine.FindObject(name);
  for (size_t i = 0; !target && i < engine.roots().size(); ++i) target = FindByName(*engine.roots()[i], name);
  // On failure screen keeps its old value, so callers must test the result.
  if (!target || !target->activeInHierarchy()) return false;
  Vector2 centre = target->transform().position().xy();
  // A collider outside the physics world is passed over for the transform's position.
  if (auto* collider = target->GetComponent<Collider>(); collider && collider->inWorld())
    centre = (collider->boundsMin() + collider->boundsMax()) * 0.5f;
  screen = Camera::MainWorldToScreen(engine, {centre.x, centre.y, 0}).xy();
  return true;
}

}  // namespace dv
