#pragma once
#include <string>

#include "platform/anim/AnimationListeners.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace dv {
class ParticleEffect;
class RigidBody;
class SkeletonAnimation;
}  // namespace dv

// A treasure chest: the hero's touch wins the level and opens it; lava reaching it
// first destroys it and loses the level. Tagged "Chest", it also kills an enemy it
// falls on.
class Chest : public dv::Component {
 public:
  bool fallingChest = false;
  dv::Ref<dv::ParticleEffect> _pOpenChest;
  dv::Ref<dv::SkeletonAnimation> saChest;
  std::string animOpen;
  dv::Ref<dv::RigidBody> rig2d;

  void PlayAnim(dv::SkeletonAnimation& saPlayer, const std::string& anim_, bool isLoop);

  void OnEnable() override;
  void OnStart() override;
  void OnTriggerEnter(dv::Collider& other) override;
  void OnDestroy() override;

 private:
  bool hasDetect = false;
  dv::Routine IEOpenChest();
  void OnAnimationComplete(dv::TrackEntry& entry);
  dv::AnimationListeners listeners_;
};
