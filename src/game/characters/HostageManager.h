#pragma once
#include "game/characters/CharsBase.h"
#include "platform/anim/AnimationListeners.h"
#include "platform/engine/Routine.h"

namespace dv {
class ParticleEffect;
}

// The hostage ("Hostage_Female"): the hero's touch rescues her and wins the level;
// lava, gas, traps and arrows kill her and lose it.
class HostageManager : public CharsBase {
 public:
  dv::Ref<dv::ParticleEffect> pheart;
  dv::Ref<dv::ParticleEffect> bloodeffect;
  bool isMeetPlayer = false;

  void PlayWin();
  void PlayDie();

  void OnStart() override;
  void OnTriggerEnter(dv::Collider& other) override;
  void OnDestroy() override;

 private:
  bool win = false;
  dv::Routine PlaySoundApear();
  dv::Routine IEWaitToIdle();
  void OnAnimationComplete(dv::TrackEntry& entry);
  void FaceHero();
  dv::AnimationListeners listeners_;
};
