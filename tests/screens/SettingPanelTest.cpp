/*
 * Tests the settings popup on a small hand-built scene with a sound manager and two audio sources.
 * Behind each switch stand a static flag in Utils, a stored preference and a pair of on and off
 * looks, and the tests flip it through the panel and check that these agree. The flags outlive a
 * scene, so tests that depend on them set them before building it.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "persistence/Utils.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/TextWidget.h"
#include "screens/SettingPanel.h"
#include "screens/SoundManager.h"

namespace {

using dv::test::TestEngine;

struct SettingsScene {
  TestEngine t;
  SettingPanel* panel = nullptr;
  SoundManager* sound = nullptr;

  SettingsScene() {
    dv::SceneObject* s = t.engine.CreateObject("SoundManager");
    sound = s->AddComponent<SoundManager>();
    sound->audioSource = t.engine.CreateObject("Effects", s)->AddComponent<dv::AudioSource>();
    sound->audioSouceBG = t.engine.CreateObject("Music", s)->AddComponent<dv::AudioSource>();
    dv::SceneObject* popup = t.engine.CreateObject("SettingPanel");
    // The popup stays inactive while its component and references are set up. Open then activates
    // it and runs one frame, and the looks and the version text are read only after that.
    popup->SetActive(false);
    panel = popup->AddComponent<SettingPanel>();
    panel->txtVersion = t.engine.CreateObject("Version", popup)->AddComponent<dv::TextWidget>();
    // Holding the addresses of the panel's references lets one loop assign the members themselves,
    // each with its own object.
    dv::Ref<dv::SceneObject>* looks[] = {&panel->gQualityOn, &panel->gQualityOff, &panel->gSoundOn, &panel->gSoundOff,
                                         &panel->gMusicOn,   &panel->gMusicOff,   &panel->gVibrateOn, &panel->gVibrateOff};
    for (auto* look : looks) *look = t.engine.CreateObject("Look", popup);
  }
  void Open() {
    panel->object().SetActive(true);
    t.Frames(1);
  }
};

TEST(SettingPanelTest, EachSwitchFlipsItsLookAndIsStoredAtOnce) {
  // Member pointers describe a switch, so the same checks run for all four. The key is held by
  // reference and is not copied from Utils.
  struct Case {
    const char* name;
    void (SettingPanel::*change)();
    bool* flag;
    const std::string& key;
    dv::Ref<dv::SceneObject> SettingPanel::*on;
    dv::Ref<dv::SceneObject> SettingPanel::*off;
  };
  const Case cases[] = {
      {"quality", &SettingPanel::ChangeQuality, &Utils::useMediumImage, Utils::KEY_QUALITY_IMAGE,
       &SettingPanel::gQualityOn, &SettingPanel::gQualityOff},
      {"sound", &SettingPanel::ChangeSound, &Utils::isSoundOn, Utils::KEY_SOUND, &SettingPanel::gSoundOn,
       &SettingPanel::gSoundOff},
      {"music", &SettingPanel::ChangeMusic, &Utils::isMusicOn, Utils::KEY_MUSIC, &SettingPanel::gMusicOn,
       &SettingPanel::gMusicOff},
      {"vibrate", &SettingPanel::ChangeVibrate, &Utils::isVibrateOn, Utils::KEY_VIBRATE, &SettingPanel::gVibrateOn,
       &SettingPanel::gVibrateOff},
  };
  for (const Case& c : cases) {
    dv::Prefs::DeleteAll();
    // Quality and vibrate start off, sound and music on, so the first flip is tested in both
    // directions.
    Utils::useMediumImage = Utils::isVibrateOn = false;
    Utils::isSoundOn = Utils::isMusicOn = true;
    SettingsScene s;
    s.Open();
    bool before = *c.flag;
    EXPECT_EQ(((*s.panel).*c.on)->activeSelf(), before) << c.name;
    EXPECT_EQ(((*s.panel).*c.off)->activeSelf(), !before) << c.name;
    // The second flip returns to the start. Sound begins true, so flip 1 must store 0 and flip 2
    // must store 1; the default of -1 exposes a key that was never written.
    for (int flip = 1; flip <= 2; ++flip) {
      ((*s.panel).*c.change)();
      bool now = flip == 1 ? !before : before;
      EXPECT_EQ(*c.flag, now) << c.name;
      EXPECT_EQ(dv::Prefs::GetInt(c.key, -1), now ? 1 : 0) << c.name;
      EXPECT_EQ(((*s.panel).*c.on)->activeSelf(), now) << c.name;
      EXPECT_EQ(((*s.panel).*c.off)->activeSelf(), !now) << c.name;
    }
  }
}

TEST(SettingPanelTest, SoundAndMusicSwitchesMuteTheirSourceAtOnce) {
  dv::Prefs::DeleteAll();
  Utils::isSoundOn = Utils::isMusicOn = true;
  SettingsScene s;
  s.Open();
  s.panel->ChangeSound();
  EXPECT_TRUE(s.sound->audioSource->mute);
  // The music source must still be audible here, which shows that the two switches work
  // independently.
  EXPECT_FALSE(s.sound->audioSouceBG->mute);
  s.panel->ChangeMusic();
  EXPECT_TRUE(s.sound->audioSouceBG->mute);
  s.panel->ChangeSound();
  s.panel->ChangeMusic();
  EXPECT_FALSE(s.sound->audioSource->mute);
  EXPECT_FALSE(s.sound->audioSouceBG->mute);
  EXPECT_FALSE(s.sound->audioSouceBG->isPlaying());  // unmuting starts nothing
  // The other two switches leave the sources alone.
  s.panel->ChangeQuality();
  s.panel->ChangeVibrate();
  EXPECT_FALSE(s.sound->audioSource->mute);
}

TEST(SettingPanelTest, ShowsTheAppVersion) {
  SettingsScene s;
  s.Open();
  EXPECT_EQ(s.panel->txtVersion->text, std::string("Version ") + dv::Application::version());
  // Rejects an empty version, for which the comparison above would still hold.
  EXPECT_NE(s.panel->txtVersion->text, "Version ");
}

}  // namespace
