#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// Every sound of the game and the two sources that play them: effects once,
// overlapping, and the scene's music. The first one created survives scene loads.
class SoundManager : public dv::Component {
 public:
  using Clip = dv::AssetRef<dv::AudioClip>;
  static inline dv::Ref<SoundManager> Instance;

  Clip acMainMenuMusic, acGamePlayMusic, acClick, acWin, acLose, acHeroDie, acTakeSword, acOpenChest, acEnemyDie,
      acMoveStick, acMeleeAttack, acPrincessApear, acLavaOnWater, acLavaApear, acStoneApear, btnStart,
      acMoveStickClick, acFoundOtherStick, acCutRope, acPrincessSave, acPrincessDie;
  std::vector<Clip> acCoinApear;
  dv::Ref<dv::AudioSource> audioSource;
  dv::Ref<dv::AudioSource> audioSouceBG;

  void PlaySound(const Clip& clip);
  // Plays one of the clips when a sound manager exists; without one there is silence.
  static void PlayIfAny(Clip SoundManager::*clip) {
    if (SoundManager* sound = Instance.Get()) sound->PlaySound(sound->*clip);
  }
  void PlayBackgroundMusic();
  void CheckSound();
  void CheckBGMusic();

  void OnCreate() override;
};
