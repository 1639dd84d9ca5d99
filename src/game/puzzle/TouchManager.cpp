/*
 * Follows a pointer stroke from press to release and acts on whatever it crosses. While the game
 * is PLAYING, each frame of a stroke casts a ray from oldMouse to currentMouse, and the tag of the
 * object hit decides what happens. The press sets cutOn and both points; release or disabling
 * clears cutOn. A rope node is cut here, while a pin is only flagged through StartPin. The trail
 * is a separate object made in OnStart that only shows the stroke and takes no part in the hit
 * tests.
 */
#include "game/puzzle/TouchManager.h"

#include <algorithm>

#include "game/levelplay/GameManager.h"
#include "game/puzzle/RopeManager.h"
#include "game/puzzle/RopeNode.h"
#include "game/puzzle/StickBarrier.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/TrailRenderer.h"
#include "screens/SoundManager.h"

void TouchManager::OnStart() {
  dv::SceneObject* made = object().engine()->CreateObject("Mouse Trail");
  trailTransform = &made->transform();
  dv::TrailRenderer* t = made->AddComponent<dv::TrailRenderer>();
  trail = t;
  // A negative time keeps no points, so the jump to the pointer draws nothing.
  t->SetTime(-1);
  MoveTrailToCursor(dv::Input::mousePosition());
  t->SetTime(trailTime);
  t->startWidth = startWidth;
  t->endWidth = endWidth;
  t->color = trailColor;
  t->endColor = trailColor;
  t->Clear();
  // Stays hidden until a stroke switches it on in OnUpdate, which happens only where canUseTrail
  // is set.
  made->SetActive(false);
}

// A camera assigned in thisCamera wins over the main one. With no camera, or before OnStart has
// made the trail, nothing moves.
void TouchManager::MoveTrailToCursor(dv::Vector3 screenPosition) {
  dv::Camera* camera = thisCamera.Get() ? thisCamera.Get() : dv::Camera::main();
  dv::Transform* t = trailTransform.Get();
  if (!camera || !t) return;
  t->SetPosition(camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, distanceFromCamera}));
}

// Works through the main camera even when thisCamera is set, and flattens z to 0 so that stroke
// points differ only in the plane of the puzzle. Without a camera the raw screen position is used.
dv::Vector3 TouchManager::PointerInWorld() {
  dv::Camera* camera = dv::Camera::main();
  dv::Vector3 screen = dv::Input::mousePosition();
  dv::Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : screen;
  return {world.x, world.y, 0};
}

void TouchManager::OnUpdate() {
  GameManager* game = GameManager::Instance.Get();
  if (!game || game->gameState != GameManager::GAMESTATE::PLAYING) return;

  if (dv::Input::GetMouseButtonDown(0)) {
    if (dv::TrailRenderer* t = trail.Get()) t->Clear();
    cutOn = true;
    oldMouse = currentMouse = PointerInWorld();
    // A press has no path yet, so a ray of length 0 tests the point under the pointer. The same
    // frame then runs on into the swipe test, which may meet the same pin again; beginMove makes
    // that second StartPin return at once.
    dv::PhysicsHit hit = dv::Physics::Raycast(oldMouse.xy(), {0, 0}, 0, lmTouch);
    if (hit && hit.object()->CompareTag("StickBarrie")) StartPin(*hit.object());
  }
  // Handled before the swipe test, so the frame of the release tests no path.
  if (dv::Input::GetMouseButtonUp(0)) {
    if (game->canUseTrail) {
      if (dv::TrailRenderer* t = trail.Get()) {
        t->Clear();
        t->object().SetActive(false);
      }
    }
    cutOn = false;
    return;
  }
  if (!cutOn) return;
  currentMouse = PointerInWorld();
  dv::Vector2 path = (currentMouse - oldMouse).xy();
  dv::PhysicsHit hit = dv::Physics::Raycast(oldMouse.xy(), path.Normalized(), path.Magnitude(), lmTouch);
  // Moved on before the hit is handled, so the next ray starts where this one ended. A move from
  // (0,0) to (3,4) casts along (0.6,0.8) for 5 units, and the next frame starts at (3,4).
  oldMouse = currentMouse;
  if (hit) {
    dv::SceneObject* hitObject = hit.object();
    if (hitObject->CompareTag("Rope")) {
      if (RopeNode* node = hitObject->GetComponent<RopeNode>()) {
        // Switching the joint off parts the rope at this node. A node without a joint still sounds
        // and is still reported to RopeManager.
        if (dv::HingeJoint* joint = node->hingeJoin2D.Get()) joint->SetEnabled(false);
        SoundManager::PlayIfAny(&SoundManager::acCutRope);
        if (RopeManager* ropes = RopeManager::Instance.Get()) ropes->UnUseRope(*node);
      }
    } else if (hitObject->CompareTag("StickBarrie")) {
      StartPin(*hitObject);
    }
  }
  if (game->canUseTrail) {
    if (dv::TrailRenderer* t = trail.Get()) {
      t->object().SetActive(true);
      MoveTrailToCursor(dv::Input::mousePosition());
    }
  }
}

void TouchManager::OnDisable() {
  cutOn = false;
  if (dv::TrailRenderer* t = trail.Get()) {
    t->Clear();
    t->object().SetActive(false);
  }
}

void TouchManager::StartPin(dv::SceneObject& hit) {
  StickBarrier* pin = hit.GetComponent<StickBarrier>();
  // beginMove is both the start signal and the guard: a pin already started is left alone, so its
  // sound is not played again while the stroke stays on it.
  if (!pin || pin->beginMove) return;
  if (SoundManager* sound = SoundManager::Instance.Get()) {
    if (pin->_moveType == StickBarrier::MOVETYPE::FREE) {
      sound->PlaySound(sound->acMoveStickClick);
      if (GameManager* game = GameManager::Instance.Get())
        if (MapLevelManager* map = game->mapLevel.Get())
          std::erase_if(map->lstAllStick, [pin](const dv::Ref<StickBarrier>& p) { return p == pin; });
    } else {
      sound->PlaySound(sound->acMoveStick);
    }
  }
  pin->beginMove = true;
}

// Only the designers' settings are listed; the trail references and the stroke state are filled in
// at run time.
DV_COMPONENT(TouchManager) {
  type.Field("trailColor", &TouchManager::trailColor);
  type.Field("distanceFromCamera", &TouchManager::distanceFromCamera);
  type.Field("startWidth", &TouchManager::startWidth);
  type.Field("endWidth", &TouchManager::endWidth);
  type.Field("trailTime", &TouchManager::trailTime);
  type.Field("lmTouch", &TouchManager::lmTouch);
  type.Field("thisCamera", &TouchManager::thisCamera);
}
