#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class PlayerManager;

// The hero's head trigger: a stone, the sword or lava landing on it kills him.
class HeadPlayer : public dv::Component {
 public:
  dv::Ref<PlayerManager> pPlayer;

  void OnTriggerEnter(dv::Collider& other) override;
};
