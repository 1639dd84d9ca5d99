#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector.h"
#include "platform/physics/LayerMask.h"

namespace dv {
class Camera;
class TrailRenderer;
}  // namespace dv

// Turns the finger into the puzzle's two actions: a press on a pin or a swipe
// across it starts the pin; a swipe across a rope node cuts the rope. In rope
// levels a short trail follows the finger.
class TouchManager : public dv::Component {
 public:
  dv::Color trailColor{1, 0, 0.38f, 1};
  float distanceFromCamera = 5.0f;
  float startWidth = 0.01f;
  float endWidth = 0.0f;
  float trailTime = 0.14f;
  dv::LayerMask lmTouch;
  dv::Ref<dv::Transform> trailTransform;
  dv::Ref<dv::Camera> thisCamera;
  dv::Ref<dv::TrailRenderer> trail;
  bool cutOn = false;
  dv::Vector3 oldMouse;
  dv::Vector3 currentMouse;

  void MoveTrailToCursor(dv::Vector3 screenPosition);

  void OnStart() override;
  void OnUpdate() override;
  // A stroke under way ends: after a pause only a new press acts.
  void OnDisable() override;

 private:
  void StartPin(dv::SceneObject& hit);
  static dv::Vector3 PointerInWorld();
};
