/*
 * Drives the ad network through a headless engine whose frames stand in for time, so delays are
 * crossed by stepping frames and not by waiting. An ad is loaded, handed to a callback once its
 * delay has passed, then shown, and it reports back through its own events and a reward callback.
 * The tests check when each of these steps happens, what a failed load reports, and what the
 * network keeps once the caller has dropped its handle. Load callbacks write to locals by
 * reference, so frames must run before those locals are read.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/PlatformServices.h"

namespace dv::test {
namespace {

struct AdNetworkTest : ::testing::Test {
  TestEngine t;
  AdNetwork& net = t.engine.Extension<AdNetwork>();
  // Rounds to the nearest frame at 60 a second, so 0.6 gives 36 frames. A bare cast would lose a
  // frame whenever the product fell just below a whole number.
  void Seconds(double s) { t.Frames(static_cast<int>(s * 60 + 0.5)); }
  // The callback writes to this method's locals, so the 36 frames have to outlast the half-second
  // load before it returns. A failed load gives back null, with the reason in error if the caller
  // asked for it.
  std::shared_ptr<Ad> LoadRewarded(std::string* error = nullptr) {
    std::shared_ptr<Ad> loaded;
    net.Load(AdKind::Rewarded, "unit-rewarded", [&](std::shared_ptr<Ad> ad, const std::string& e) {
      loaded = ad;
      if (error) *error = e;
    });
    Seconds(0.6);
    return loaded;
  }
};

TEST_F(AdNetworkTest, LoadsFinishAfterTheirDelayAndFillOrFailAsConfigured) {
  struct Case {
    AdNetwork::Fill fill;
    std::string unit;
    bool offline;
    double after;
    bool filled;
    std::string error;
  };
  const Case cases[] = {{AdNetwork::Fill::Fill, "unit", false, 0.5, true, ""},
                        {AdNetwork::Fill::NoFill, "unit", false, 0.5, false, "No fill."},
                        {AdNetwork::Fill::Slow, "unit", false, 5.0, true, ""},
                        {AdNetwork::Fill::Fill, "", false, 0.5, false, "Invalid ad unit id."},
                        {AdNetwork::Fill::Fill, "unit", true, 0.5, false, "No network connection."}};
  for (const Case& c : cases) {
    // A new engine for each case keeps one case's fill mode and reachability out of the next.
    TestEngine local;
    auto& n = local.engine.Extension<AdNetwork>();
    n.SetFill(c.fill);
    if (c.offline) local.engine.Extension<PlatformServices>().SetReachability(NetworkReachability::NotReachable);
    bool done = false;
    std::shared_ptr<Ad> ad;
    std::string error;
    n.Load(AdKind::Interstitial, c.unit, [&](std::shared_ptr<Ad> a, const std::string& e) {
      done = true;
      ad = a;
      error = e;
    });
    // Brackets the delay two frames either side: 0.5 s is 30 frames, so nothing may arrive by
    // frame 28 and the answer must be in by frame 32. For the slow fill the bounds are 298 and
    // 302.
    local.Frames(static_cast<int>(c.after * 60) - 2);
    EXPECT_FALSE(done) << c.unit;
    local.Frames(4);
    ASSERT_TRUE(done);
    EXPECT_EQ(ad != nullptr, c.filled);
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(AdNetworkTest, ARewardedAdPaysOnlyWhenItsCountdownRunsOut) {
  for (bool watchToTheEnd : {true, false}) {
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad && ad->CanShowAd());
    int rewards = 0, opened = 0, closed = 0;
    ad->events.opened = [&] { ++opened; };
    ad->events.closed = [&] { ++closed; };
    net.Show(ad, [&](const Reward&) { ++rewards; });
    EXPECT_FALSE(ad->CanShowAd());  // once only
    Seconds(2);
    EXPECT_EQ(opened, 1);
    ASSERT_NE(net.showing(), nullptr);
    // The ad is still up after 2 s. Another 3.1 s lets the countdown end, and the ad then closes
    // with no call from here; the other pass closes it early and earns nothing.
    if (watchToTheEnd)
      Seconds(3.1);
    else
      net.CloseShowing();
    Seconds(0.1);
    EXPECT_EQ(rewards, watchToTheEnd ? 1 : 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(net.showing(), nullptr);
  }
}

TEST_F(AdNetworkTest, ASecondShowWhileOneIsOnScreenIsIgnored) {
  auto first = LoadRewarded();
  auto second = LoadRewarded();
  LogCapture log;
  net.Show(first);
  net.Show(second);
  EXPECT_EQ(net.showing(), first.get());
  EXPECT_TRUE(second->CanShowAd());
  EXPECT_TRUE(log.Contains(LogType::Info, "while another is on screen; ignored"));
  std::string failure;
  // Attached only after both earlier shows, so the text can come only from the attempt below.
  // Closing an ad does not make it showable again.
  first->events.failedToShow = [&](const std::string& e) { failure = e; };
  net.CloseShowing();
  net.Show(first);
  EXPECT_EQ(failure, "The ad has already been shown.");
}

TEST_F(AdNetworkTest, QueuedEventsWaitForTheNextDelivery) {
  net.SetRaiseAdEventsOnMainThread(true);
  auto banner = net.CreateBanner("unit-banner", AdSize::Banner(), AdPosition::Bottom);
  int loaded = 0;
  banner->events.loaded = [&] { ++loaded; };
  net.LoadBanner(banner);
  EXPECT_EQ(loaded, 0);
  Seconds(0.6);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(net.visibleBanners().size(), 1u);
  net.HideBanner(banner);
  EXPECT_TRUE(net.visibleBanners().empty());
  EXPECT_EQ(net.Inspect(), (std::vector<std::string>{"banner unit-banner: loaded"}));
}

TEST_F(AdNetworkTest, ItHoldsBannerViewsAndUnshownAdsWhenTheAskerLetsGo) {
  net.LoadBanner(net.CreateBanner("unit-banner", AdSize::Banner(), AdPosition::Bottom));
  LoadRewarded();  // the handle is dropped at once
  // An empty callback is accepted: the finished ad is kept by the network and found by kind and
  // unit id.
  net.Load(AdKind::Interstitial, "unit-i", {});
  EXPECT_TRUE(net.Loading(AdKind::Interstitial, "unit-i"));
  Seconds(0.6);
  EXPECT_FALSE(net.Loading(AdKind::Interstitial, "unit-i"));
  ASSERT_EQ(net.visibleBanners().size(), 1u);
  auto banner = net.FindBanner("unit-banner", AdSize::Banner(), AdPosition::Bottom);
  EXPECT_EQ(banner.get(), net.visibleBanners().front());
  // The size is part of the match, so the same unit and position with another size finds nothing.
  EXPECT_EQ(net.FindBanner("unit-banner", AdSize::MediumRectangle(), AdPosition::Bottom), nullptr);
  EXPECT_NE(net.FindLoaded(AdKind::Interstitial, "unit-i"), nullptr);
  auto video = net.FindLoaded(AdKind::Rewarded, "unit-rewarded");
  ASSERT_NE(video, nullptr);
  net.Show(video);
  EXPECT_EQ(net.FindLoaded(AdKind::Rewarded, "unit-rewarded"), nullptr);  // shown: its shower keeps it
  net.Destroy(banner);
  EXPECT_EQ(net.FindBanner("unit-banner", AdSize::Banner(), AdPosition::Bottom), nullptr);
  EXPECT_TRUE(net.visibleBanners().empty());
}

}  // namespace
}  // namespace dv::test
