#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "TestSupport.h"
#include "ads/AdsManager.h"
#include "ads/Config.h"
#include "ads/GoogleAdMobController_Single.h"
#include "ads/MainThreadQueue.h"
#include "ads/MyRewardManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/PlatformServices.h"
#include "platform/prefs/TempFolder.h"

namespace {

using dv::test::TestEngine;

// The ad pieces of a scene, as the scene files hold them.
struct AdsScene {
  TestEngine t;
  GoogleAdMobController_Single* controller = nullptr;
  dv::AdNetwork& net = t.engine.Extension<dv::AdNetwork>();

  explicit AdsScene(bool connected = true, int noads = 0, int removeAds = 0) {
    dv::Prefs::DeleteAll();
    if (noads) dv::Prefs::SetInt("noads", noads);
    if (removeAds) dv::Prefs::SetInt("RemoveAds", removeAds);
    t.engine.Extension<dv::PlatformServices>().Configure(::testing::TempDir(), !connected, true);
    t.engine.CreateObject("AdsManager")->AddComponent<AdsManager>();
    NextScene();
    t.engine.CreateObject("MainThreadQueue")->AddComponent<MainThreadQueue>();
    t.engine.CreateObject("MyRewardManager")->AddComponent<MyRewardManager>();
  }
  // The controller copy each scene holds; a newer one replaces the current one.
  void NextScene() {
    controller = t.engine.CreateObject("GoogleAdMobController")->AddComponent<GoogleAdMobController_Single>();
    controller->interstitialAd_ID = "i";
    controller->_rewarded_VideoAd_ID = "r";
    controller->Right_bannerAd_ID = "b";
    controller->appOpenAd_ID = "o";
  }
  void Seconds(double s) { t.Frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST(AdsTest, ConnectionAndFlagsGateEachFormat) {
  struct Case {
    bool connected;
    int noads, removeAds;
    bool banner, interstitial, rewarded;
  };
  const Case cases[] = {
      {true, 0, 0, true, true, true},   {true, 1, 0, false, false, true}, {true, 0, 1, false, false, false},
      {true, 1, 1, false, false, false}, {false, 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    AdsScene s(c.connected, c.noads, c.removeAds);
    s.Seconds(1);
    s.controller->Right_ShowBannerAd();
    s.controller->ShowInterstitialAd();
    bool interstitialShown = s.net.showing() != nullptr;
    s.net.CloseShowing();
    s.Seconds(0.1);
    int earned = 0;
    AdsManager::Instance()->ShowReward([&] { ++earned; });
    s.Seconds(6);
    std::string label = "connected " + std::to_string(c.connected) + " noads " + std::to_string(c.noads) +
                        " RemoveAds " + std::to_string(c.removeAds);
    EXPECT_EQ(!s.net.visibleBanners().empty(), c.banner) << label;
    EXPECT_EQ(interstitialShown, c.interstitial) << label;
    // The video is loaded at start-up whatever the flags; only showing it is gated. Offline
    // its load fails, so the facade does not offer a video that would never show.
    EXPECT_EQ(s.controller->rewardedAd != nullptr, c.connected) << label;
    EXPECT_EQ(AdsManager::Instance()->IsRewardLoaded(), c.connected) << label;
    EXPECT_EQ(earned, c.rewarded ? 1 : 0) << label;
  }
}

TEST(AdsTest, WithoutAConnectionAtStartALaterShowRequestsTheBanner) {
  dv::test::LogCapture log;
  AdsScene s(false);
  s.Seconds(1);
  EXPECT_EQ(s.controller->Right_bannerView, nullptr);
  // The app-open ad and the video are still asked for, and fail as a real network's loads do.
  EXPECT_EQ(s.controller->appOpenAd, nullptr);
  EXPECT_EQ(s.controller->rewardedAd, nullptr);
  EXPECT_TRUE(log.Contains(dv::LogType::Warning, "App open ad failed to load with error: No network connection."));
  EXPECT_TRUE(log.Contains(dv::LogType::Warning, "Rewarded ad failed to load with error: No network connection."));
  s.t.engine.Extension<dv::PlatformServices>().SetReachability(dv::NetworkReachability::ReachableViaLocalAreaNetwork);
  s.controller->Right_ShowBannerAd();
  s.Seconds(1);
  ASSERT_NE(s.controller->Right_bannerView, nullptr);
  EXPECT_FALSE(s.controller->Right_bannerView->visible);  // loaded, then hidden until shown
  s.controller->Right_ShowBannerAd();
  EXPECT_TRUE(s.controller->Right_bannerView->visible);
}

TEST(AdsTest, TheBannerAndTheLoadedAdsStayWithTheAppRunAcrossScenes) {
  dv::test::LogCapture log;
  AdsScene s;
  s.Seconds(0.2);
  s.NextScene();  // while the first controller's loads are under way: they land in this one
  s.Seconds(1);
  ASSERT_NE(s.controller->Right_bannerView, nullptr);
  EXPECT_TRUE(s.net.visibleBanners().empty());  // loaded, then hidden until shown
  ASSERT_TRUE(s.controller->IsAppOpenAdAvailable());
  s.controller->ShowAppOpenAd();
  ASSERT_NE(s.net.showing(), nullptr);
  s.net.CloseShowing();
  s.Seconds(0.1);
  ASSERT_EQ(s.net.visibleBanners().size(), 1u);  // shown when the app-open ad closed
  const dv::Ad* banner = s.net.visibleBanners().front();

  dv::Ref<GoogleAdMobController_Single> older(s.controller);
  s.NextScene();
  s.Seconds(1);
  EXPECT_EQ(older.Get(), nullptr);  // the newest controller is the one
  EXPECT_EQ(GoogleAdMobController_Single::instance.Get(), s.controller);
  EXPECT_EQ(s.controller->Right_bannerView.get(), banner);
  s.controller->Right_ShowBannerAd();  // the next play scene's start
  ASSERT_EQ(s.net.visibleBanners().size(), 1u);
  EXPECT_EQ(s.net.visibleBanners().front(), banner);
  s.controller->ShowAppOpenAd();  // shown once: the banner instead
  EXPECT_EQ(s.net.showing(), nullptr);
  int earned = 0;
  AdsManager::Instance()->ShowReward([&] { ++earned; });
  s.Seconds(6);
  EXPECT_EQ(earned, 1);

  // Started and loaded once in the run, whichever controller asked.
  for (const char* line : {"Initialization complete.", "Requesting App Open ad.", "Requesting Banner ad.",
                           "Requesting Interstitial ad."})
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(), [&](const auto& l) { return l.second == line; }), 1)
        << line;
}

TEST(AdsTest, OnlyTheLatestScreenActionRunsAndEachRewardRunsIt) {
  AdsScene s;
  s.Seconds(1);
  std::vector<std::string> ran;
  AdsManager::Instance()->ShowReward([&] { ran.push_back("first"); });
  s.net.CloseShowing();  // closed before the countdown: pays nothing
  s.Seconds(1);
  AdsManager::Instance()->ShowReward([&] { ran.push_back("second"); });
  s.Seconds(6);
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
  AdsManager::Instance()->ShowReward({});  // a null action keeps the stored one
  s.Seconds(6);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "second"}));
}

TEST(AdsTest, TheAppOpenAdExpiresFourHoursAfterLoading) {
  dv::LocalClock::SetOverride(dv::LocalDateTime{2026, 12, 23, 9, 0, 0});
  AdsScene s;
  s.Seconds(1);
  EXPECT_TRUE(s.controller->IsAppOpenAdAvailable());
  dv::LocalClock::SetOverride(dv::LocalDateTime{2026, 12, 23, 13, 1, 0});
  EXPECT_FALSE(s.controller->IsAppOpenAdAvailable());
  s.controller->ShowAppOpenAd();
  EXPECT_EQ(s.net.showing(), nullptr);
  EXPECT_TRUE(s.controller->Right_bannerView->visible);  // the banner instead
  dv::LocalClock::ClearOverride();
}

TEST(AdsTest, FirstInstallIsReportedOnceAcrossRuns) {
  dv::test::TempFolder folder;
  const std::string& dir = folder.path;
  dv::Prefs::DeleteAll();
  for (int run = 0; run < 2; ++run) {
    TestEngine t;
    t.engine.Extension<dv::PlatformServices>().Configure(dir, false, true);
    t.engine.CreateObject("C")->AddComponent<GoogleAdMobController_Single>();
    t.Frames(2);
  }
  std::ifstream in(dir + "/analytics.jsonl");
  int lines = 0;
  for (std::string line; std::getline(in, line);) lines += line.find("App_First_Install") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(AdsTest, RewardAmountsAndSingletons) {
  TestEngine t;
  ASSERT_EQ(t.engine.FindObject("AdsManager"), nullptr);
  AdsManager* ads = AdsManager::Instance();  // made on demand
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->object().name(), "AdsManager");
  EXPECT_EQ(AdsManager::Instance(), ads);
  ads->AddRewardAmount(0);
  EXPECT_EQ(ads->RewardCollected(), 150);
  Config::randomReward = true;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    ads->AddRewardAmount(0);
    seen.insert(ads->RewardCollected());
  }
  Config::randomReward = false;
  EXPECT_EQ(seen, (std::set<int>{100, 150, 200, 250, 300}));
  // A second copy in a later scene removes itself; the first stays.
  t.engine.CreateObject("Another")->AddComponent<AdsManager>();
  t.Frames(1);
  EXPECT_EQ(t.engine.FindObject("Another"), nullptr);
  EXPECT_EQ(AdsManager::Instance(), ads);
}

TEST(AdsTest, JobsRunInOrderAndAJobQueuedByAJobRunsInTheSameFrame) {
  TestEngine t;
  auto* queue = t.engine.CreateObject("Q")->AddComponent<MainThreadQueue>();
  std::vector<int> ran;
  queue->AddJob([&] {
    ran.push_back(1);
    queue->AddJob([&] { ran.push_back(3); });
  });
  queue->AddJob(nullptr);
  queue->AddJob([&] { ran.push_back(2); });
  t.Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
