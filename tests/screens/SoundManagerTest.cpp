/*
 * Checks how SoundManager obeys the static sound and music switches in Utils, and which manager
 * becomes the shared Instance. SoundScene builds a fresh engine with a manager wired to two audio
 * sources, one for effects and one for looping music. The tests flip a switch, call the manager,
 * then compare mute flags and the play log that the engine's AudioSystem keeps.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "persistence/Utils.h"
#include "platform/audio/AudioSystem.h"
#include "screens/SoundManager.h"

namespace {

using dv::test::TestEngine;

struct SoundScene {
  TestEngine t;
  SoundManager* sound = nullptr;
  explicit SoundScene(const char* name = "SoundManager") {
    // These flags are static and outlive a scene, so they are set here to keep one test's changes
    // from reaching the next.
    Utils::isSoundOn = Utils::isMusicOn = true;
    dv::SceneObject* o = t.engine.CreateObject(name);
    auto* effects = t.engine.CreateObject("Effects", o)->AddComponent<dv::AudioSource>();
    auto* music = t.engine.CreateObject("Music", o)->AddComponent<dv::AudioSource>();
    music->loop = true;
    sound = o->AddComponent<SoundManager>();
    sound->audioSource = effects;
    sound->audioSouceBG = music;
    sound->acClick = Clip("acClick");
    sound->acGamePlayMusic = Clip("acGamePlayMusic", true);
    sound->acMainMenuMusic = Clip("acMainMenuMusic", true);
  }
  static SoundManager::Clip Clip(const char* name, bool music = false) {
    return SoundManager::Clip(dv::AudioClip::FromSamples(name, std::vector<int16_t>(4410, 1000), music));
  }
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    // A play logged while muted shows up as "acClick(muted)", so it cannot pass for an audible
    // one.
    for (const auto& p : t.engine.Extension<dv::AudioSystem>().plays()) names.push_back(p.clip + (p.muted ? "(muted)" : ""));
    return names;
  }
};

TEST(SoundManagerTest, SoundOffMutesTheEffectsAndPlaysNothingUntilSwitchedOn) {
  SoundScene s;
  Utils::isSoundOn = false;
  // No CheckSound comes between the switch and this call, so PlaySound itself has to apply the
  // mute.
  s.sound->PlaySound(s.sound->acClick);
  EXPECT_TRUE(s.sound->audioSource->mute);
  EXPECT_TRUE(s.Played().empty());
  Utils::isSoundOn = true;
  s.sound->CheckSound();
  EXPECT_FALSE(s.sound->audioSource->mute);
  s.sound->PlaySound(s.sound->acClick);
  s.sound->PlaySound(s.sound->acClick);
  EXPECT_EQ(s.Played(), (std::vector<std::string>{"acClick", "acClick"}));  // effects overlap
}

TEST(SoundManagerTest, MusicFollowsTheSceneAndTheMusicSwitch) {
  SoundScene s;
  Utils::isMusicOn = false;
  // Preset to the menu clip so that a swap to acGamePlayMusic while music is off would be noticed.
  s.sound->audioSouceBG->clip = s.sound->acMainMenuMusic;
  s.sound->PlayBackgroundMusic();
  EXPECT_TRUE(s.sound->audioSouceBG->mute);
  EXPECT_EQ(s.sound->audioSouceBG->clip, s.sound->acMainMenuMusic);  // keeps what it had
  Utils::isMusicOn = true;
  s.sound->CheckBGMusic();
  EXPECT_FALSE(s.sound->audioSouceBG->mute);
  EXPECT_TRUE(s.Played().empty());  // unmuting does not start playback
  s.sound->PlayBackgroundMusic();  // a scene other than the menu
  EXPECT_EQ(s.Played(), (std::vector<std::string>{"acGamePlayMusic"}));
  EXPECT_TRUE(s.sound->audioSouceBG->isPlaying());
}

TEST(SoundManagerTest, TheFirstSoundManagerStaysTheInstance) {
  SoundScene s;
  SoundManager* first = s.sound;
  dv::SceneObject* second = s.t.engine.CreateObject("Another");
  // Added while the first manager is alive, so it must neither replace Instance nor mark its own
  // object keepAlive.
  second->AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::Instance.Get(), first);
  EXPECT_TRUE(first->object().keepAlive());
  EXPECT_FALSE(second->keepAlive());
}

}  // namespace
