/*
 * Keeps a circle collider under the pointer while button 0 is held, and disabled otherwise. The
 * collider is looked up once in OnStart; without one the update does nothing.
 */
#include "game/puzzle/MouseColliderController.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Camera.h"

void MouseColliderController::OnStart() { col = GetComponent<dv::CircleCollider>(); }

void MouseColliderController::OnUpdate() {
  dv::CircleCollider* c = col.Get();
  if (!c) return;
  if (!dv::Input::GetMouseButton(0)) {
    c->SetEnabled(false);
    return;
  }
  c->SetEnabled(true);
  if (dv::Camera* camera = dv::Camera::main()) {
    dv::Vector3 screen = dv::Input::mousePosition();
    dv::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // The depth from the camera is dropped, so the object stays at z 0.
    transform().SetPosition({world.x, world.y, 0});
  }
}

DV_COMPONENT(MouseColliderController) {}
