/*
 * Follows a level from its win or loss to the next scene. An outcome waits half a second, then
 * shows the panel in its win or loss look, updates coins, achievements and ad counters and brings
 * up an interstitial; the buttons then go on through a rewarded video or straight to a scene. Time
 * passes only when a test steps frames, so each check sits at a chosen moment. The level indices,
 * the pass counter and the menu flags are static, so SetUp sets them for each test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ads/AdsManager.h"
#include "ads/GoogleAdMobController_Single.h"
#include "ads/MainThreadQueue.h"
#include "ads/MyRewardManager.h"
#include "game/levelplay/CamFollow.h"
#include "game/levelplay/GameManager.h"
#include "game/puzzle/ObjectPooler.h"
#include "game/puzzle/ObjectPoolerManager.h"
#include "persistence/PersistenceFixture.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextWidget.h"
#include "screens/MenuController.h"

namespace {

// The play screen's end-of-level pieces: the panel with both looks' buttons, the
// coin fly, the no-video panel, the ad pieces and the progress holder.
class OutcomeTest : public dv::test::PersistenceFixture {
 protected:
  // The preferences are cleared before DataController is created, so that nothing an earlier test
  // stored there can reach its counters. The two level indices differ, 3 and 7, so a test can tell
  // which of them moved.
  void SetUp() override {
    PersistenceFixture::SetUp();
    dv::Prefs::DeleteAll();
    GameManager::countpasslevel = 0;
    MenuController::openAchievement = MenuController::openCastle = false;
    Utils::LEVEL_INDEX = 3;
    Utils::RealLevelIndex(7);
    t.engine.Extension<dv::PlatformServices>().Configure(::testing::TempDir(), false, true);
    t.engine.CreateObject("AdsManager")->AddComponent<AdsManager>();
    auto* ads = t.engine.CreateObject("GoogleAdMobController")->AddComponent<GoogleAdMobController_Single>();
    ads->interstitialAd_ID = "i";
    ads->_rewarded_VideoAd_ID = "r";
    t.engine.CreateObject("MainThreadQueue")->AddComponent<MainThreadQueue>();
    t.engine.CreateObject("MyRewardManager")->AddComponent<MyRewardManager>();
    data = t.engine.Instantiate(t.engine.templates().LoadTemplate("persistence/DataController.json"))
               ->GetComponent<DataController>();

    dv::SceneObject* o = t.engine.CreateObject("GameManager");
    game = o->AddComponent<GameManager>();
    game->isTest = true;
    game->txtCoin = t.engine.CreateObject("TxtCoin", o)->AddComponent<dv::TextWidget>();
    game->loseSp = dv::Sprite::Load("render/art/square.svg");
    panel = t.engine.CreateObject("PanelWin", o);
    panel->transform().SetLocalScale({1.6f, 1.6f, 1});
    game->gPanelWin = panel->AddComponent<dv::ImageWidget>();
    panel->SetActive(false);
    // Creates a child of the panel and hands it to the controller's reference. The five pieces
    // that Looks compares start as in the win look, so a loss has to switch each of them.
    auto part = [&](const char* name, dv::Ref<dv::SceneObject>& ref, bool active) {
      dv::SceneObject* p = t.engine.CreateObject(name, panel);
      p->SetActive(active);
      ref = p;
      return p;
    };
    part("BtnTabNext", game->btnTabNext, true);
    part("Btnx3Coin", game->btnx3Coin, true);
    part("Fireworks", game->phaohoa, true);
    part("BtnReplay2", game->btnReplay2, false);
    part("BtnSkipLevelLose", game->btnSkipLevelLose, false);
    coinFly = part("CoinFly", game->bouderCoinFly, false);
    game->BtnReplay = t.engine.CreateObject("BtnReplay", o);
    game->effectCamera = t.engine.CreateObject("EffectCamera", o);
    game->NoAds = t.engine.CreateObject("NoAds", o);
    game->NoAds->SetActive(false);
    game->gTargetFollow = t.engine.CreateObject("Target", o);
    game->gTargetFollow->transform().SetPosition({4, -2, 0});

    dv::SceneObject* cam = t.engine.CreateObject("Camera");
    camera = cam->AddComponent<dv::Camera>();
    camera->orthographicSize = 8;
    follow = cam->AddComponent<CamFollow>();
    follow->_myCam = camera;
    follow->PanelWin = panel;
    game->_camFollow = follow;
    t.Frames(60);  // the ads load
  }
  // Turns seconds into whole frames at 60 a second. The added half rounds to the nearest frame, so
  // a product just under a whole number does not lose one.
  void Seconds(double s) { t.Frames(static_cast<int>(s * 60 + 0.5)); }
  bool Looks(bool tabNext, bool x3, bool fireworks, bool replay2, bool skip) const {
    return game->btnTabNext->activeSelf() == tabNext && game->btnx3Coin->activeSelf() == x3 &&
           game->phaohoa->activeSelf() == fireworks && game->btnReplay2->activeSelf() == replay2 &&
           game->btnSkipLevelLose->activeSelf() == skip;
  }
  dv::AdNetwork& net() { return t.engine.Extension<dv::AdNetwork>(); }

  dv::test::TestEngine t;
  DataController* data = nullptr;
  GameManager* game = nullptr;
  dv::SceneObject *panel = nullptr, *coinFly = nullptr;
  dv::Camera* camera = nullptr;
  CamFollow* follow = nullptr;
};

// The first check comes after 27 frames, or 0.45 s, and the second after 33, or 0.55 s. The calls
// made at 0.2 s therefore do not restart the wait, which would then end at 0.7 s, and they neither
// turn the win into a loss nor pay another 100 coins.
TEST_F(OutcomeTest, OnlyTheFirstOutcomeIsShownAndPaidOnce) {
  game->ShowWinPanel();
  Seconds(0.2);
  game->ShowLosePanel();
  game->ShowWinPanel();
  Seconds(0.25);
  EXPECT_FALSE(panel->activeSelf());  // the 0.5 s wait
  Seconds(0.1);
  ASSERT_TRUE(panel->activeSelf());
  Seconds(1);
  EXPECT_EQ(Utils::currentCoin, 100);
  EXPECT_EQ(game->txtCoin->text, "100");
  // Stored at once with the counters, not only when the app pauses.
  EXPECT_EQ(dv::Prefs::GetInt(DataParam::TOTALCOIN, 0), 100);
  EXPECT_EQ(dv::Prefs::GetString(DataParam::SAVEACHIEVEMENT).rfind("[{\"currentLevel\":0,\"currentNumber\":1,", 0), 0u);
  EXPECT_TRUE(Looks(true, true, true, false, false));
  EXPECT_NE(game->gPanelWin->sprite.art(), game->loseSp.art());
  EXPECT_FALSE(game->BtnReplay->activeSelf());
  EXPECT_FALSE(game->effectCamera->activeSelf());
  EXPECT_EQ(data->saveDataAchievement[0].currentNumber, 1);
  EXPECT_NE(net().showing(), nullptr);  // the interstitial
}

// Three seconds cover the wait and the whole glide, so a coin fly would have started by the last
// check. The panel still shrinks to 1, as after a win.
TEST_F(OutcomeTest, TheLossLookKeepsTheCoinsAndNeverFliesThem) {
  game->ShowLosePanel();
  Seconds(3);
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_TRUE(Looks(false, false, false, true, true));
  EXPECT_EQ(game->gPanelWin->sprite.art(), game->loseSp.art());
  EXPECT_EQ(Utils::currentCoin, 0);
  EXPECT_EQ(data->saveDataAchievement[0].currentNumber, 0);
  EXPECT_NE(net().showing(), nullptr);
  EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 0.01f);
  EXPECT_FALSE(coinFly->activeSelf());
}

// Achievement 0 grows by one for the win itself. For a KILL quest achievement 4 also grows by the
// number of enemies killed, here 3.
TEST_F(OutcomeTest, WinsCountTowardsTheirQuestsAchievements) {
  dv::SceneObject* map = t.engine.CreateObject("Level_Kill");
  game->mapLevel = map->AddComponent<MapLevelManager>();
  game->mapLevel->questType = MapLevelManager::QUEST_TYPE::KILL;
  game->enemyKill = 3;
  game->ShowWinPanel();
  Seconds(0.6);
  EXPECT_EQ(data->saveDataAchievement[0].currentNumber, 1);
  EXPECT_EQ(data->saveDataAchievement[4].currentNumber, 3);
  for (int i : {1, 2, 3}) EXPECT_EQ(data->saveDataAchievement[i].currentNumber, 0) << i;
}

// Level index 4 changes nothing; index 5 raises firsttime to 1 but leaves that win uncounted. Once
// firsttime is 1 a win takes the count from 0 to 1. When the count is already 1, the next win sets
// it back to 0 if 100 seconds have passed since oldTimeShowAds, but with only 10 seconds gone it
// rises to 2.
TEST_F(OutcomeTest, InterstitialBookkeepingFollowsTheLevelAndTheClock) {
  dv::LocalClock::SetOverride("2026-03-01", "10:00");
  // Before the first-time threshold nothing counts; at it, counting begins with the next win.
  struct Case {
    int firsttime, levelIndex, countBefore;
    double secondsSinceLast;
    int firsttimeAfter, countAfter;
  };
  for (const Case& c : {Case{0, 4, 0, 100, 0, 0}, Case{0, 5, 0, 100, 1, 0}, Case{1, 9, 0, 100, 1, 1},
                        Case{1, 9, 1, 100, 1, 0}, Case{1, 9, 1, 10, 1, 2}}) {
    SCOPED_TRACE(std::to_string(c.levelIndex) + "/" + std::to_string(c.countBefore) + "/" +
                 std::to_string(c.secondsSinceLast));
    DataParam::firsttime = c.firsttime;
    Utils::LEVEL_INDEX = c.levelIndex;
    GameManager::countpasslevel = c.countBefore;
    DataParam::oldTimeShowAds = dv::LocalClock::Now().AddSeconds(-static_cast<int64_t>(c.secondsSinceLast));
    panel->SetActive(false);
    game->ShowWinPanel();
    Seconds(0.6);
    EXPECT_EQ(DataParam::firsttime, c.firsttimeAfter);
    EXPECT_EQ(GameManager::countpasslevel, c.countAfter);
  }
}

// The win pays 100 and the watched video 500 more, which gives 600. Coins and level index are
// checked in the stored preferences as well as in memory.
TEST_F(OutcomeTest, TheCoinVideoPaysFiveHundredAndMovesOn) {
  game->ShowWinPanel();
  Seconds(0.6);
  net().CloseShowing();  // the interstitial
  Seconds(1);            // the next one loads
  game->OnX2Coin();
  Seconds(6);  // the video plays to its end
  EXPECT_EQ(Utils::currentCoin, 600);
  EXPECT_EQ(Utils::LEVEL_INDEX, 4);
  EXPECT_EQ(dv::Prefs::GetInt(Utils::LEVEL_KEY, 0), 4);
  EXPECT_EQ(dv::Prefs::GetInt(DataParam::TOTALCOIN, 0), 600);
  EXPECT_EQ(t.engine.scenes().activeScene(), "MainGame");
}

// A plain int sum of INT_MAX - 50 and 100 would overflow, which C++ leaves undefined, so the coins
// stop at INT_MAX; the win counter and the level index do the same. The shown number is one above
// the index and needs a wider type than a 32-bit int.
TEST_F(OutcomeTest, CoinsCountersAndTheLevelStopAtTheLargestValue) {
  Utils::currentCoin = INT_MAX - 50;
  Utils::LEVEL_INDEX = INT_MAX;
  data->saveDataAchievement[0].currentNumber = INT_MAX;
  game->ShowWinPanel();
  Seconds(0.6);
  EXPECT_EQ(Utils::currentCoin, INT_MAX);
  EXPECT_EQ(dv::Prefs::GetInt(DataParam::TOTALCOIN, 0), INT_MAX);
  EXPECT_EQ(data->saveDataAchievement[0].currentNumber, INT_MAX);
  EXPECT_EQ(GameManager::LevelLabel(INT_MAX), "LEVEL 2147483648");
  EXPECT_EQ(GameManager::QuestLine(INT_MAX, "x"), "<color=#FFBC01> LEVEL 2147483648</color> X");
  game->OnNextLevel();
  EXPECT_EQ(Utils::LEVEL_INDEX, INT_MAX);
}

// The video after a loss pays nothing: the coins stay at 0 while the level index goes from 3 to 4
// and the play scene loads.
TEST_F(OutcomeTest, SkipByVideoMovesOnWithoutCoinsAndNoVideoOpensThePanel) {
  game->ShowLosePanel();
  Seconds(0.6);
  net().CloseShowing();
  Seconds(1);
  game->OnSkipByVideo();
  Seconds(6);
  EXPECT_EQ(Utils::currentCoin, 0);
  EXPECT_EQ(Utils::LEVEL_INDEX, 4);
  EXPECT_EQ(t.engine.scenes().activeScene(), "MainGame");
}

TEST_F(OutcomeTest, WithoutAVideoTheNoVideoPanelOpensAndNothingIsPaid) {
  AdsManager::Instance()->ShowReward([] {});  // uses up the loaded video
  net().CloseShowing();
  // From here on requests bring no ad, so no video is ready when the button is pressed. The level
  // index then stays at 3, since moving on depends on a watched video.
  net().SetFill(dv::AdNetwork::Fill::NoFill);
  Seconds(1);
  game->OnX2Coin();
  Seconds(1);
  EXPECT_TRUE(game->NoAds->activeSelf());
  EXPECT_EQ(Utils::LEVEL_INDEX, 3);
  game->NoAdsPanelClose();
  EXPECT_FALSE(game->NoAds->activeSelf());
}

// Leaving by these four buttons is not progress, so both indices stay as they were. The two static
// flags tell the menu scene which part to open, and they are cleared in each round so that one
// case cannot inherit another's flag.
TEST_F(OutcomeTest, ReplayAndTheMenuButtonsKeepTheIndices) {
  struct Case {
    void (GameManager::*press)();
    std::string scene;
    bool achievement, castle;
  };
  for (const Case& c : {Case{&GameManager::OnReplay, "MainGame", false, false},
                        Case{&GameManager::GoToMenu, "MainMenu", false, false},
                        Case{&GameManager::BtnAchievement, "MainMenu", true, false},
                        Case{&GameManager::BtnCastle, "MainMenu", false, true}}) {
    SCOPED_TRACE(c.scene);
    MenuController::openAchievement = MenuController::openCastle = false;
    // The load made in the previous round replaces the play screen, so the controller is looked up
    // again each time instead of through the fixture's pointer.
    GameManager* g = GameManager::Instance.Get();
    ASSERT_TRUE(g);
    (g->*c.press)();
    t.Frames(1);
    EXPECT_EQ(t.engine.scenes().activeScene(), c.scene);
    EXPECT_EQ(Utils::LEVEL_INDEX, 3);
    EXPECT_EQ(Utils::RealLevelIndex(), 7);
    EXPECT_EQ(MenuController::openAchievement, c.achievement);
    EXPECT_EQ(MenuController::openCastle, c.castle);
    // The next press needs a play screen again.
    dv::SceneObject* o = t.engine.CreateObject("GameManager");
    o->AddComponent<GameManager>()->isTest = true;
    t.Frames(1);
  }
}

// After 31 frames the half-second wait, 30 frames long, is just over and the glide has begun: the
// panel is still well above its final scale of 1, and the coin fly holds back until the camera
// arrives.
TEST_F(OutcomeTest, TheCameraGlidesToTheTargetAndALongFrameLandsAtOnce) {
  game->ShowWinPanel();
  t.Frames(31);
  ASSERT_TRUE(follow->beginFollow);
  float half = panel->transform().localScale().x;
  EXPECT_GT(half, 1.1f);
  EXPECT_FALSE(coinFly->activeSelf());
  // A long frame: the engine caps it at 1/3 s, so at speed 3 interpolation reaches 1.
  follow->speed = 3;
  t.Frames(1, 0.5);
  EXPECT_FLOAT_EQ(camera->orthographicSize, follow->camSize);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
  dv::Vector3 at = follow->transform().position();
  EXPECT_FLOAT_EQ(at.x, 4);
  EXPECT_FLOAT_EQ(at.y, -2);
  EXPECT_TRUE(coinFly->activeSelf());
}

// GoToMenu asks for a scene this engine does not have. The pools may be cleared only once a load
// really goes ahead; otherwise the level would stay in play with its steam switched off.
TEST(OutcomeLeaveTest, ASceneThatCannotLoadLeavesThePoolsInPlay) {
  dv::Engine engine{dv::EngineOptions{::testing::TempDir(), 1}};  // no scenes at all
  dv::test::LogCapture log;
  dv::SceneObject* managers = engine.CreateObject("Pools");
  auto* pools = managers->AddComponent<ObjectPoolerManager>();
  dv::SceneObject* poolObject = engine.CreateObject("SteamPool", managers);
  pools->AllPool.push_back(dv::Ref<ObjectPooler>(poolObject->AddComponent<ObjectPooler>()));
  dv::SceneObject* steam = engine.CreateObject("Steam", poolObject);
  ObjectPoolerManager::Instance = pools;
  auto* game = engine.CreateObject("GameManager")->AddComponent<GameManager>();
  game->isTest = true;
  engine.Frame(dv::test::kFrame);
  game->GoToMenu();
  engine.Frame(dv::test::kFrame);
  EXPECT_TRUE(steam->activeSelf());
  EXPECT_TRUE(log.Contains(dv::LogType::Error, "MainMenu"));
  pools->ClearAllPool();  // what a load that goes ahead does
  EXPECT_FALSE(steam->activeSelf());
}

}  // namespace
