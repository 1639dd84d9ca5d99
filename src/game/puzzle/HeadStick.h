#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class StickBarrier;

// The leading end of a pin: meeting another pin stops its pin and sends it back.
class HeadStick : public dv::Component {
 public:
  dv::Ref<StickBarrier> stickBarrier;

  void OnTriggerEnter(dv::Collider& other) override;
};
