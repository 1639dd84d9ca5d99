/*
 * Drives the shipped main menu scene through its buttons. One test reads the wiring of the listed
 * buttons without pressing them; the others press by name, advance frames and check which panel or
 * scene is active. Closing a popup and starting play both take time to finish, so checks are
 * placed before and after that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ShippedMenu.h"
#include "TestSupport.h"
#include "persistence/DataController.h"
#include "persistence/Utils.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/UiSystem.h"
#include "screens/MenuController.h"
#include "screens/SettingPanel.h"

namespace {

using dv::test::kFrame;

// Loading in the constructor means menu is set before the test body runs, or is null if the scene
// produced no controller, which is why the tests assert it first.
struct LoadedMenu : dv::test::ShippedMenu {
  LoadedMenu() { Load(); }
};

TEST(MainMenuSceneTest, EveryMenuButtonCallsItsHandlerAndTheClickSound) {
  LoadedMenu m;
  ASSERT_NE(m.menu, nullptr);
  struct Case {
    const char* button;
    const char* method;
    bool click = true;  // Play sounds its own start instead, the achievements list its own opening
  };
  const Case cases[] = {{"BtnPlay", "LoadScenePlay", false}, {"BtnSetting", "ShowSetting"},
                        {"BtnShop", "ShowSkinShop"},          {"BtnDailyGift", "ShowDailyReward"},
                        {"BtnAchievement", "OpenAchievement", false}, {"BtnCastle", "BtnShowCastle"},
                        {"BtnFreeCoins", "FreeCoins"},         {"BtnMoreApps", "MoreApps"},
                        {"BtnRate", "RateApp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    dv::SceneObject* o = m.Named(c.button);
    ASSERT_NE(o, nullptr);
    auto* button = o->GetComponent<dv::ButtonWidget>();
    ASSERT_NE(button, nullptr);
    // Comparing the whole list in order catches a missing, doubled or swapped call: BtnShop must
    // give ShowSkinShop first and SoundClickButton second.
    std::vector<std::string> calls;
    for (const auto& call : button->onClick.calls) {
      EXPECT_EQ(call.target.Get(), &m.menu->object());
      calls.push_back(call.component + "." + call.method);
    }
    std::vector<std::string> expected{std::string("MenuController.") + c.method};
    if (c.click) expected.push_back("MenuController.SoundClickButton");
    EXPECT_EQ(calls, expected);
  }
  // The awards button opens the achievements list itself, not a reward it was sent to.
  const auto& award = m.Named("BtnAchievement")->GetComponent<dv::ButtonWidget>()->onClick.calls.front();
  EXPECT_EQ(award.argument, dv::MethodArg(true));
}

TEST(MainMenuSceneTest, SettingsOpenFlipASwitchAndCloseThroughTheirAnimation) {
  LoadedMenu m;
  ASSERT_NE(m.menu, nullptr);
  SettingPanel* settings = m.menu->_settingPanel.Get();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->object().activeSelf());
  // The sound setting is a static that may hold either value here, so the checks compare against
  // its starting value and not against a fixed one.
  bool sound = Utils::isSoundOn;

  ASSERT_TRUE(m.Click("BtnSetting"));
  EXPECT_TRUE(settings->object().activeSelf());
  m.Seconds(0.4);
  ASSERT_TRUE(m.Click("BtnSound"));
  EXPECT_EQ(Utils::isSoundOn, !sound);
  EXPECT_EQ(settings->gSoundOn->activeSelf(), !sound);
  EXPECT_EQ(settings->gSoundOff->activeSelf(), sound);

  // Several popups have a BtnClose; only the open one is found by that name.
  ASSERT_TRUE(m.Click("BtnClose"));
  EXPECT_TRUE(settings->object().activeSelf());  // its closing animation is still running
  m.Seconds(0.3);
  EXPECT_FALSE(settings->object().activeSelf());
}

TEST(MainMenuSceneTest, PlayShowsTheLoadingCoverThenLoadsThePlayScene) {
  LoadedMenu m;
  ASSERT_NE(m.menu, nullptr);
  dv::SceneObject* cover = m.menu->loadingPanel.Get();
  ASSERT_NE(cover, nullptr);
  EXPECT_FALSE(cover->activeSelf());
  ASSERT_TRUE(m.Click("BtnPlay"));
  // At 0.4 s the cover is up but MainMenu is still the active scene; roughly 1.1 s after the press
  // MainGame has replaced it.
  m.Seconds(0.4);
  EXPECT_TRUE(cover->activeInHierarchy());
  EXPECT_EQ(m.engine.scenes().activeScene(), "MainMenu");
  m.Seconds(0.7);
  EXPECT_EQ(m.engine.scenes().activeScene(), "MainGame");
}

}  // namespace
