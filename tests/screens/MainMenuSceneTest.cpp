#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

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

// The shipped menu scene, loaded headless past its open-app cover.
struct ShippedMenu {
  std::unique_ptr<dv::PreferenceStore> store = dv::PreferenceStore::OpenInMemory();
  dv::Engine engine{dv::EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  MenuController* menu = nullptr;
  bool once = MenuController::Once;
  bool sound = Utils::isSoundOn;

  ShippedMenu() {
    DataController::instance = nullptr;
    MenuController::instance = nullptr;
    MenuController::Once = true;  // the cover would hold every press for two seconds
    EXPECT_TRUE(engine.scenes().LoadScene("MainMenu"));
    Frames(3);
    menu = MenuController::instance.Get();
  }
  ~ShippedMenu() {
    // The statics outlive the scene; later tests start from the app's own values.
    MenuController::Once = once;
    Utils::isSoundOn = sound;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame) + 1); }
  // Presses and releases the named button where it shows, as a player would.
  bool Click(const std::string& name) {
    dv::Vector2 at;
    if (!engine.Extension<dv::UiSystem>().FindButtonPoint(name, at)) return false;
    auto& input = engine.Extension<dv::InputSystem>();
    input.PushPointerDown(0, at);
    Frames(1);
    input.PushPointerUp(0, at);
    Frames(1);
    return true;
  }
  dv::SceneObject* Named(const std::string& name) {
    for (const auto& root : engine.roots()) {
      std::vector<dv::SceneObject*> all{root.get()};
      for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->name() == name) return all[i];
        for (const auto& c : all[i]->children()) all.push_back(c.get());
      }
    }
    return nullptr;
  }
};

TEST(MainMenuSceneTest, EveryMenuButtonCallsItsHandlerAndTheClickSound) {
  ShippedMenu m;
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
  ShippedMenu m;
  ASSERT_NE(m.menu, nullptr);
  SettingPanel* settings = m.menu->_settingPanel.Get();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->object().activeSelf());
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
  ShippedMenu m;
  ASSERT_NE(m.menu, nullptr);
  dv::SceneObject* cover = m.menu->loadingPanel.Get();
  ASSERT_NE(cover, nullptr);
  EXPECT_FALSE(cover->activeSelf());
  ASSERT_TRUE(m.Click("BtnPlay"));
  m.Seconds(0.4);
  EXPECT_TRUE(cover->activeInHierarchy());
  EXPECT_EQ(m.engine.scenes().activeScene(), "MainMenu");
  m.Seconds(0.7);
  EXPECT_EQ(m.engine.scenes().activeScene(), "MainGame");
}

}  // namespace
