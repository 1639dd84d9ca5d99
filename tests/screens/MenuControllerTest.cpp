/*
 * Tests the menu controller and its helpers on a hand-built scene instead of the shipped one.
 * MenuScene wires the controller to ad objects, panels and text widgets; the tests then advance
 * frames or call handlers and read what changed. Because run-wide flags live in statics, the order
 * in the menu tests is FreshRun, then the statics or preferences a test wants, then the scene,
 * whose start-up reads them. The final tests cover the animation events that lead into the play
 * scene or close a popup.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ads/AdsManager.h"
#include "ads/GoogleAdMobController_Single.h"
#include "ads/MainThreadQueue.h"
#include "ads/MyRewardManager.h"
#include "persistence/DataParam.h"
#include "persistence/Utils.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/SliderWidget.h"
#include "platform/ui/TextWidget.h"
#include "screens/AchievmentPanel.h"
#include "screens/CastlePanel.h"
#include "screens/EventPopupDone.h"
#include "screens/ImageFillController.h"
#include "screens/MenuController.h"
#include "screens/SettingPanel.h"

namespace {

using dv::test::TestEngine;

// A menu as the scene file wires it, with a castle price list and an achievements
// popup standing in for the screens that own them.
struct MenuScene {
  // Has to stay first: members are initialised in declaration order, and net is taken from this
  // engine.
  TestEngine t;
  dv::AdNetwork& net = t.engine.Extension<dv::AdNetwork>();
  MenuController* menu = nullptr;
  dv::SceneObject* cover = nullptr;
  ImageFillController* bar = nullptr;
  dv::SceneObject* settings = nullptr;
  dv::SceneObject* castle = nullptr;
  dv::SceneObject* awards = nullptr;

  explicit MenuScene(dv::AdNetwork::Fill fill = dv::AdNetwork::Fill::Fill) {
    // Set before the ad objects exist, so that any request they make while starting already meets
    // the chosen fill.
    net.SetFill(fill);
    t.engine.Extension<dv::PlatformServices>().Configure("", false, true);
    t.engine.CreateObject("AdsManager")->AddComponent<AdsManager>();
    auto* ads = t.engine.CreateObject("GoogleAdMobController")->AddComponent<GoogleAdMobController_Single>();
    ads->_rewarded_VideoAd_ID = "r";
    ads->appOpenAd_ID = "o";
    t.engine.CreateObject("MainThreadQueue")->AddComponent<MainThreadQueue>();
    t.engine.CreateObject("MyRewardManager")->AddComponent<MyRewardManager>();

    dv::SceneObject* root = t.engine.CreateObject("MenuController");
    // The references are filled in after AddComponent, and no frame has run when the constructor
    // returns. A test must advance at least one frame before it reads the results of start-up.
    menu = root->AddComponent<MenuController>();
    menu->txtCurLevel = Child(root, "Level")->AddComponent<dv::TextWidget>();
    menu->coinTxt = Child(root, "Coins")->AddComponent<dv::TextWidget>();
    // Created inactive, so finding one of these active later means that something opened it.
    menu->msgAlert = Child(root, "msgAlert", false);
    menu->warningDailyReward = Child(root, "warningDailyReward", false);
    menu->warningAchievement = Child(root, "warningAchievement", false);
    menu->GotCoinPanel = Child(root, "GotCoinPanel", false);
    menu->NoAdsPanel = Child(root, "NoAdsPanel", false);
    menu->RewardPanel = Child(root, "RewardPanel", false);
    menu->loadingPanel = Child(root, "loadingPanel", false);
    menu->playAnimLoading = Child(root, "PlayLoading")->AddComponent<dv::PanelAnimator>();
    menu->playAnimLoading->states.push_back(
        {"loadingprocessAnim", t.engine.assets().Load<dv::PanelClip>("anim/clips/pulse.json")});
    settings = Child(root, "Settings", false);
    menu->_settingPanel = settings->AddComponent<SettingPanel>();
    castle = Child(root, "Castle", false);
    auto* panel = castle->AddComponent<CastlePanel>();
    // Three prices cover castle steps 0 to 2, so a current step of 3 means that there is nothing
    // left to buy.
    panel->prices = {200, 400, 600};
    menu->castlePanel = panel;
    awards = Child(root, "Awards", false);
    menu->achievementPanel = awards->AddComponent<AchievmentPanel>();
    cover = Child(root, "OpenAppLoadingPanel", false);
    bar = cover->AddComponent<ImageFillController>();
    bar->fillSlider = Child(cover, "Bar")->AddComponent<dv::SliderWidget>();
    menu->OpenAppLoadingPanel = cover;
  }
  dv::SceneObject* Child(dv::SceneObject* parent, const char* name, bool active = true) {
    dv::SceneObject* o = t.engine.CreateObject(name, parent);
    // The active state is set before the caller adds a component, so panels such as Settings
    // receive theirs while inactive.
    o->SetActive(active);
    return o;
  }
  // Adding 0.5 before the cast rounds to the nearest frame at 60 per second: 0.5 s gives 30.5, cut
  // to 30 frames.
  void Seconds(double s) { t.Frames(static_cast<int>(s * 60 + 0.5)); }
};

// Clears the preferences and the statics that survive from one test to the next, so it has to run
// before MenuScene is built. It leaves Once false, which makes the open-app cover appear; a test
// that does not want the cover sets Once to true afterwards.
void FreshRun() {
  dv::Prefs::DeleteAll();
  MenuController::Once = MenuController::openAchievement = MenuController::openCastle = false;
  Utils::currentCoin = 0;
  DataParam::currentLevelCastle = 0;
}

TEST(MenuControllerTest, StartUpShowsTheStoredLevelAndTheOpenAppCoverOncePerRun) {
  FreshRun();
  // The label shows the stored level plus one, so 41 must read LEVEL 42.
  dv::Prefs::SetInt(Utils::LEVEL_KEY, 41);
  {
    // The inner scope destroys this scene before the second one is built, while the statics and
    // preferences stay, as they do between two visits to the menu in one run.
    MenuScene s;
    s.t.Frames(1);
    EXPECT_EQ(s.menu->txtCurLevel->text, "LEVEL 42");
    EXPECT_TRUE(s.cover->activeSelf());
    EXPECT_TRUE(MenuController::Once);
    EXPECT_EQ(MenuController::instance.Get(), s.menu);
  }
  // Back from a level in the same run: no cover again.
  MenuScene again;
  again.t.Frames(1);
  EXPECT_FALSE(again.cover->activeSelf());
  EXPECT_EQ(again.menu->txtCurLevel->text, "LEVEL 42");
}

TEST(MenuControllerTest, RequestsFromThePlaySceneAreHonouredOnceAndCleared) {
  FreshRun();
  MenuController::Once = true;
  MenuController::openAchievement = MenuController::openCastle = true;
  {
    MenuScene s;
    s.t.Frames(1);
    EXPECT_TRUE(s.awards->activeSelf());
    EXPECT_TRUE(s.castle->activeSelf());
    // If a served request stayed set, the second menu below would open both popups again.
    EXPECT_FALSE(MenuController::openAchievement);
    EXPECT_FALSE(MenuController::openCastle);
  }
  MenuScene later;
  later.t.Frames(1);
  EXPECT_FALSE(later.awards->activeSelf());
  EXPECT_FALSE(later.castle->activeSelf());
}

TEST(MenuControllerTest, AfterPlayOnlyTheCastleStillOpens) {
  FreshRun();
  MenuController::Once = true;
  MenuScene s;
  s.t.Frames(1);
  // No frame passes between this call and the ones below, so the block on settings and
  // achievements has to take hold inside LoadScenePlay itself.
  s.menu->LoadScenePlay();
  EXPECT_EQ(s.menu->playAnimLoading->currentState(), "loadingprocessAnim");
  s.menu->ShowSetting();
  s.menu->OpenAchievement(true);
  s.menu->BtnShowCastle();
  EXPECT_FALSE(s.settings->activeSelf());
  EXPECT_FALSE(s.awards->activeSelf());
  EXPECT_TRUE(s.castle->activeSelf());
}

TEST(MenuControllerTest, CastleBadgeFollowsTheLiveBalanceAgainstTheNextPrice) {
  struct Case {
    int step, coins;
    bool badge;
  };
  // The badge needs a balance at or above the price of the current step. At step 1 the price is
  // 400, so 400 coins show it and 399 do not. Step 3 is past the last price, so even 100000 coins
  // show nothing.
  const Case cases[] = {{0, 200, true}, {0, 199, false}, {1, 400, true}, {1, 399, false}, {3, 100000, false}};
  FreshRun();
  MenuController::Once = true;
  MenuScene s;
  s.t.Frames(1);
  for (const Case& c : cases) {
    // Both statics are changed without telling the menu, and a single frame must be enough for the
    // badge and the coin text to follow.
    DataParam::currentLevelCastle = c.step;
    Utils::currentCoin = c.coins;
    s.t.Frames(1);
    EXPECT_EQ(s.menu->msgAlert->activeSelf(), c.badge) << "step " << c.step << " coins " << c.coins;
    EXPECT_EQ(s.menu->coinTxt->text, std::to_string(c.coins));
  }
}

TEST(MenuControllerTest, FreeCoinsPayOnlyForAWatchedVideo) {
  struct Case {
    dv::AdNetwork::Fill fill;
    bool closeEarly;
    int coins;
    bool got, noAds;
  };
  const Case cases[] = {
      {dv::AdNetwork::Fill::Fill, false, 1000, true, false},
      {dv::AdNetwork::Fill::Fill, true, 0, false, false},
      {dv::AdNetwork::Fill::NoFill, false, 0, false, true},
  };
  for (const Case& c : cases) {
    FreshRun();
    MenuController::Once = true;
    MenuScene s(c.fill);
    // Leaves a second for the rewarded video to load before it is asked for.
    s.Seconds(1);
    s.menu->FreeCoins();
    s.Seconds(0.5);
    if (c.closeEarly) {
      // Half a second in, the video is still on screen; closing it now must leave the balance at
      // 0.
      ASSERT_NE(s.net.showing(), nullptr);
      s.net.CloseShowing();
    }
    // Eight seconds are enough for an uninterrupted video to end and pay its 1000 coins.
    s.Seconds(8);
    std::string label = "close early " + std::to_string(c.closeEarly) + " fill " + std::to_string(int(c.fill));
    EXPECT_EQ(Utils::currentCoin, c.coins) << label;
    EXPECT_EQ(s.menu->GotCoinPanel->activeSelf(), c.got) << label;
    EXPECT_EQ(s.menu->NoAdsPanel->activeSelf(), c.noAds) << label;
    if (c.got) {
      EXPECT_EQ(s.menu->coinTxt->text, "1000");
      s.menu->GotCoinPanelClosed();
      EXPECT_FALSE(s.menu->GotCoinPanel->activeSelf());
    }
  }
}

TEST(MenuControllerTest, RewardPanelTogglesAndStoreLinksOpenWithoutAShell) {
  FreshRun();
  MenuController::Once = true;
  MenuScene s;
  s.t.Frames(1);
  s.menu->RewadPanelOpenClose();
  EXPECT_TRUE(s.menu->RewardPanel->activeSelf());
  s.menu->RewadPanelOpenClose();
  EXPECT_FALSE(s.menu->RewardPanel->activeSelf());
  s.menu->MoreApps();
  s.menu->RateApp();
  // The static_cast is unchecked, so it holds only while the services use a RecordingLinkOpener
  // here.
  auto& links = static_cast<dv::RecordingLinkOpener&>(s.t.engine.Extension<dv::PlatformServices>().links());
  ASSERT_EQ(links.opened().size(), 2u);
  // Links are recorded in call order, so index 1 belongs to RateApp. With position 0, rfind can
  // match only at the start of the string, which makes this a prefix test.
  EXPECT_EQ(links.opened()[1].rfind("https://", 0), 0u);
  EXPECT_NE(links.opened()[1].find("com.drovanel.game"), std::string::npos);
}

TEST(MenuControllerTest, TheBackKeyQuitsAtOnce) {
  FreshRun();
  MenuController::Once = true;
  MenuScene s;
  s.t.Frames(2);
  EXPECT_FALSE(s.t.engine.Extension<dv::PlatformServices>().quitRequested());
  s.t.engine.Extension<dv::InputSystem>().PushKeyDown(dv::Key::Escape);
  s.t.Frames(1);
  EXPECT_TRUE(s.t.engine.Extension<dv::PlatformServices>().quitRequested());
}

TEST(MenuControllerTest, LoadingBarFillsInTwoSecondsThenHidesAndAsksForTheAppOpenAdOnce) {
  FreshRun();
  MenuScene s;
  s.t.Frames(1);  // the cover shows on this frame; the bar starts with it
  // Times are measured from the bar's own start, since the cover appears a frame after the scene
  // is built.
  double start = s.bar->fillStartTime;
  s.Seconds(1);
  // One of two seconds gives 0.5. A frame is worth 1/120 of the bar, so the tolerance of 0.02
  // allows a little over two frames.
  EXPECT_NEAR(s.bar->fillSlider->value, 0.5f, 0.02f);
  EXPECT_TRUE(s.cover->activeSelf());
  EXPECT_EQ(s.net.showing(), nullptr);
  while (s.t.engine.clock().time() - start < 2.0) s.t.Frames(1);
  // The extra frame leaves room for what follows a full bar: hiding the cover and showing the ad.
  s.t.Frames(1);
  EXPECT_EQ(s.bar->fillSlider->value, 1.0f);
  EXPECT_FALSE(s.cover->activeSelf());
  ASSERT_NE(s.net.showing(), nullptr);
  EXPECT_EQ(s.net.showing()->kind, dv::AdKind::AppOpen);
  s.net.CloseShowing();
  s.Seconds(3);
  EXPECT_EQ(s.net.showing(), nullptr);  // no second request
}

TEST(EventPopupDoneTest, MenuLoadingShowsTheCoverThenLoadsThePlayScene) {
  FreshRun();
  MenuController::Once = true;
  MenuScene s;
  s.t.Frames(1);
  auto* events = s.t.engine.CreateObject("Anim")->AddComponent<EventPopupDone>();
  events->EventDone();
  EXPECT_TRUE(s.menu->loadingPanel->activeSelf());
  std::vector<std::string> loaded;
  // Recording each load and comparing the whole list shows that the play scene is loaded exactly
  // once.
  s.t.engine.scenes().AddLoadedListener([&](const std::string& scene) { loaded.push_back(scene); });
  events->EventLoadScene();
  s.t.Frames(1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"MainGame"}));
}

TEST(EventPopupDoneTest, ClosingAnimationDeactivatesItsPopup) {
  TestEngine t;
  dv::SceneObject* popup = t.engine.CreateObject("Popup");
  // The event is called directly and no frame runs afterwards, so the popup has to go inactive
  // within the call.
  popup->AddComponent<EventPopupDone>()->EventClosePopUp();
  EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
