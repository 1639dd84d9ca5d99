#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector.h"

namespace dv {
class Camera;
}

// At the end of a level: the camera glides to the target and zooms in while the
// outcome panel shrinks into place; a win panel then starts its coin fly.
class CamFollow : public dv::Component {
 public:
  dv::Ref<dv::SceneObject> objectToFollow;
  dv::Ref<dv::Camera> _myCam;
  float speed = 2.0f;
  float camSize = 2.5f;
  bool beginFollow = false;
  dv::Vector3 position;
  float interpolation = 0;
  dv::Ref<dv::SceneObject> PanelWin;

  void OnUpdate() override;
};
