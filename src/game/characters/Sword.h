#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsHit.h"

namespace dv {
class RigidBody;
}

class EnemyBase;
class HostageManager;

// The sword pick-up: the hero takes it when it reaches his body; while it falls it
// kills what it lands on.
class Sword : public dv::Component {
 public:
  dv::LayerMask lmMapObject;
  dv::Ref<dv::RigidBody> rig2d;
  dv::PhysicsHit hitDown;
  dv::Ref<HostageManager> _hHostage;
  dv::Ref<EnemyBase> _eEnemy;

  // Falling, not resting on ground or an obstacle.
  bool IsCanKilling() const { return !hitDown; }

  void OnFixedStep() override;
  void OnTriggerEnter(dv::Collider& other) override;
};
