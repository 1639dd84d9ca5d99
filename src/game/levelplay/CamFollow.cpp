/*
 * Plays the end-of-level camera move, idle until GameManager::ActiveCamEff sets the target and
 * beginFollow. Each frame then closes a fraction of the remaining gap in zoom, panel scale and
 * position, so movement is fast at first and slows near the goal. Once the panel has nearly
 * settled, the coin fly is switched on, unless the panel carries the loss sprite.
 */
#include "game/levelplay/CamFollow.h"

#include <algorithm>

#include "game/levelplay/GameManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/ImageWidget.h"

namespace {
// The clamp keeps a long frame from overshooting: a fraction above 1 lands exactly on b.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void CamFollow::OnUpdate() {
  if (!beginFollow) return;
  // With speed 2 and a 0.02 s frame this is 0.04, so a view size of 5 heading for 2.5 becomes 4.9.
  interpolation = speed * dv::Time::deltaTime();
  if (dv::Camera* cam = _myCam.Get()) cam->orthographicSize = Lerp(cam->orthographicSize, camSize, interpolation);
  dv::SceneObject* panel = PanelWin.Get();
  if (panel) {
    dv::Vector3 scale = panel->transform().localScale();
    float s = Lerp(scale.x, 1.0f, 3 * interpolation);
    panel->transform().SetLocalScale({s, s, scale.z});
  }
  if (dv::SceneObject* target = objectToFollow.Get()) {
    position = transform().position();
    dv::Vector3 goal = target->transform().position();
    // Only x and y move; z keeps the camera's own depth.
    position.y = Lerp(position.y, goal.y, interpolation);
    position.x = Lerp(position.x, goal.x, interpolation);
    transform().SetPosition(position);
  }
  GameManager* game = GameManager::Instance.Get();
  dv::SceneObject* coinFly = game ? game->bouderCoinFly.Get() : nullptr;
  if (!coinFly || coinFly->activeSelf() || !panel) return;
  dv::ImageWidget* image = game->gPanelWin.Get();
  bool lossLook = image && game->loseSp && image->sprite.art() == game->loseSp.art();
  // The scale approaches 1 without quite arriving, hence the 1.1 margin instead of a test for
  // equality.
  if (!lossLook && panel->transform().localScale().x <= 1.1f) coinFly->SetActive(true);
}

// The fields position and interpolation are left out because OnUpdate computes them before using
// them.
DV_COMPONENT(CamFollow) {
  type.Field("objectToFollow", &CamFollow::objectToFollow);
  type.Field("_myCam", &CamFollow::_myCam);
  type.Field("speed", &CamFollow::speed);
  type.Field("camSize", &CamFollow::camSize);
  type.Field("beginFollow", &CamFollow::beginFollow);
  type.Field("PanelWin", &CamFollow::PanelWin);
}
