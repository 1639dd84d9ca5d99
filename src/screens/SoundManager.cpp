/*
 * Plays the game's effects and music, each through its own audio source, under the sound and music
 * switches in Utils. The play methods read the switch on every call, while the two check methods
 * bring a source's mute flag back in line after a switch has changed. A source that is not set
 * makes the call do nothing.
 */
#include "screens/SoundManager.h"

#include "persistence/Utils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

void SoundManager::OnCreate() {
  // A second sound manager (a reloaded menu) stays in its scene, unused.
  if (Instance) return;
  // Only the first manager gets this far, so the object kept across scene loads is the one
  // Instance refers to.
  Instance = this;
  object().KeepAlive();
}

void SoundManager::PlaySound(const Clip& clip) {
  dv::AudioSource* effects = audioSource.Get();
  if (!effects) return;
  if (Utils::isSoundOn) {
    effects->mute = false;
    effects->PlayOneShot(clip);
  } else {
    // Muting, rather than just skipping the clip, also silences effects that are still sounding.
    effects->mute = true;
  }
}

void SoundManager::PlayBackgroundMusic() {
  dv::AudioSource* music = audioSouceBG.Get();
  if (!music) return;
  dv::Engine* engine = object().engine();
  // A scene with any other name, or no engine at all, gets the gameplay music.
  bool menu = engine && engine->scenes().activeScene() == "MainMenu";
  if (Utils::isMusicOn) {
    music->mute = false;
    music->clip = menu ? acMainMenuMusic : acGamePlayMusic;
    music->Play();
  } else {
    music->mute = true;
  }
}

void SoundManager::CheckSound() {
  if (dv::AudioSource* effects = audioSource.Get()) effects->mute = !Utils::isSoundOn;
}

// Changes the mute flag only. Music that was off when PlayBackgroundMusic ran has had no clip
// chosen or started by it, so that method must run again to start it.
void SoundManager::CheckBGMusic() {
  if (dv::AudioSource* music = audioSouceBG.Get()) music->mute = !Utils::isMusicOn;
}

// The registered methods are the ones without parameters; PlaySound needs a clip and is not among
// them.
DV_COMPONENT(SoundManager) {
  type.Field("acMainMenuMusic", &SoundManager::acMainMenuMusic);
  type.Field("acGamePlayMusic", &SoundManager::acGamePlayMusic);
  type.Field("acClick", &SoundManager::acClick);
  type.Field("acWin", &SoundManager::acWin);
  type.Field("acLose", &SoundManager::acLose);
  type.Field("acHeroDie", &SoundManager::acHeroDie);
  type.Field("acTakeSword", &SoundManager::acTakeSword);
  type.Field("acOpenChest", &SoundManager::acOpenChest);
  type.Field("acEnemyDie", &SoundManager::acEnemyDie);
  type.Field("acMoveStick", &SoundManager::acMoveStick);
  type.Field("acMeleeAttack", &SoundManager::acMeleeAttack);
  type.Field("acPrincessApear", &SoundManager::acPrincessApear);
  type.Field("acLavaOnWater", &SoundManager::acLavaOnWater);
  type.Field("acLavaApear", &SoundManager::acLavaApear);
  type.Field("acStoneApear", &SoundManager::acStoneApear);
  type.Field("btnStart", &SoundManager::btnStart);
  type.Field("acMoveStickClick", &SoundManager::acMoveStickClick);
  type.Field("acFoundOtherStick", &SoundManager::acFoundOtherStick);
  type.Field("acCutRope", &SoundManager::acCutRope);
  type.Field("acPrincessSave", &SoundManager::acPrincessSave);
  type.Field("acPrincessDie", &SoundManager::acPrincessDie);
  type.Field("acCoinApear", &SoundManager::acCoinApear);
  type.Field("audioSource", &SoundManager::audioSource);
  type.Field("audioSouceBG", &SoundManager::audioSouceBG);
  type.Method("PlayBackgroundMusic", &SoundManager::PlayBackgroundMusic);
  type.Method("CheckSound", &SoundManager::CheckSound);
  type.Method("CheckBGMusic", &SoundManager::CheckBGMusic);
}
