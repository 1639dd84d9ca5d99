#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/ui/GameUnderOverlay.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScriptedClicks.h"
#include "platform/ui/UiSystem.h"

namespace dv::test {
namespace {

struct AdScreen : GameUnderOverlay {
  void Tap(Vector2 at) {
    input.PushPointerDown(0, at);
    t.Frames(1);
    input.PushPointerUp(0, at);
    t.Frames(1);
  }
};

TEST_F(AdScreen, AScriptedClickOnAdCloseClosesTheAd) {
  ShowInterstitial();
  bool closed = false;
  const_cast<Ad*>(ads.showing())->events.closed = [&closed] { closed = true; };
  clicks.Click(t.engine.clock().time() + 0.05, "AdClose");
  t.Frames(6);
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_TRUE(closed);
  EXPECT_EQ(gameClicks, 0);  // the press did not reach the game's button below
  EXPECT_EQ(probe->downs, 0);
  EXPECT_TRUE(clicks.finished());
}

TEST_F(AdScreen, WhileAnAdShowsPressesReachNeitherTheUiNorTheGame) {
  ShowInterstitial();
  Tap({100, 1200});  // on the dimmed backdrop, not the close button
  EXPECT_NE(ads.showing(), nullptr);
  EXPECT_EQ(gameClicks, 0);
  EXPECT_EQ(probe->downs, 0);
  EXPECT_EQ(probe->ups, 0);
  Vector2 close;
  ASSERT_TRUE(ui.FindButtonPoint("AdClose", close));
  Tap(close);
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_EQ(probe->downs, 0);
  EXPECT_EQ(probe->ups, 0);  // the release that closed it is the ad's too
  // With the ad gone, the game hears presses again.
  Tap({360, 640});
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(probe->downs, 1);
}

TEST_F(AdScreen, ACanvasAboveAdsIsDrawnOverTheAdAndItsPressesAreItsAlone) {
  // A developer's strip over the top of the screen, with a button and a backdrop.
  SceneObject* tools = t.engine.CreateObject("Tools");
  tools->AddComponent<Canvas>()->aboveAds = true;
  SceneObject* strip = t.engine.CreateObject("Strip", tools);
  auto* layout = strip->AddComponent<RectLayout>();
  layout->anchorMin = {0, 0.8f};
  layout->anchorMax = {1, 1};
  strip->AddComponent<ImageWidget>()->color = {1, 0, 0, 1};
  SceneObject* b = t.engine.CreateObject("BtnTool", strip);
  auto* bl = b->AddComponent<RectLayout>();
  bl->anchorMin = bl->anchorMax = {0.5f, 0.5f};
  bl->sizeDelta = {200, 100};
  b->AddComponent<ImageWidget>()->color = {0, 0, 1, 1};
  int toolClicks = 0;
  b->AddComponent<ButtonWidget>()->onClick.AddListener([&toolClicks] { ++toolClicks; });
  ShowInterstitial();
  std::string error;
  auto backend = HeadlessBackend::Create(720, 1280, error);
  ASSERT_TRUE(backend) << error;
  RenderSystem& render = t.engine.Extension<RenderSystem>();
  render.SetBackend(backend.get());
  render.DrawFrame();
  EXPECT_GT(backend->PixelAt(20, 20).r, 200);  // the strip, not the ad's dimming
  EXPECT_GT(backend->PixelAt(360, 1280 - 1152).b, 200);
  render.SetBackend(nullptr);

  Tap({360, 1152});
  EXPECT_EQ(toolClicks, 1);
  Tap({20, 1260});  // its backdrop swallows the press: the ad stays
  EXPECT_NE(ads.showing(), nullptr);
  EXPECT_EQ(gameClicks, 0);
  EXPECT_EQ(probe->downs, 0);  // nor does the game under the ad hear either press
}

TEST_F(AdScreen, TheBackKeyClosesTheAdOnlyWhileItsCloseButtonShowsAndTheGameNeverHearsIt) {
  ads.SetCloseDelay(2);
  int rewards = 0;
  ShowAd(AdKind::Rewarded, &rewards);
  Vector2 close;
  EXPECT_FALSE(ui.FindButtonPoint("AdClose", close));
  Back();  // no close button yet: the key does nothing
  EXPECT_NE(ads.showing(), nullptr);
  Tap(ui.adOverlay().CloseRect().center() * ui.adOverlay().scale());  // nor does a press where it will be
  EXPECT_NE(ads.showing(), nullptr);
  t.Frames(120);
  ASSERT_TRUE(ui.FindButtonPoint("AdClose", close));
  Back();  // as a click on the close button: before the countdown's end, no reward
  EXPECT_EQ(ads.showing(), nullptr);
  t.Frames(300);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(probe->backs, 0);
  EXPECT_EQ(gameClicks, 0);
  // With the ad gone, the game hears the key again.
  Back();
  EXPECT_EQ(probe->backs, 1);
}

TEST_F(AdScreen, AClickOnAdCloseWithNoAdShowingIsAWarning) {
  LogCapture log;
  clicks.Click(0, "AdClose");
  t.Frames(2);
  EXPECT_TRUE(log.Contains(LogType::Warning, "click AdClose"));
}

TEST_F(AdScreen, BannersDrawWhereTheirPositionSays) {
  std::string error;
  auto backend = HeadlessBackend::Create(720, 1280, error);
  ASSERT_TRUE(backend) << error;
  RenderSystem& render = t.engine.Extension<RenderSystem>();
  render.SetBackend(backend.get());
  // The game's button would cover the screen: hide it, so the background shows around the banners.
  t.engine.FindObject("Canvas")->SetActive(false);
  auto bottom = ads.CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
  auto corner = ads.CreateBanner("unit", AdSize::MediumRectangle(), AdPosition::TopLeft);
  ads.LoadBanner(bottom);
  ads.LoadBanner(corner);
  t.Frames(40);
  render.DrawFrame();
  auto isBanner = [&](int x, int y) {
    SDL_Color c = backend->PixelAt(x, y);
    return c.r == 250 && c.g == 251 && c.b == 255;
  };
  // 320x50 dp at the bottom centre: 640x100 pixels from x 40, rows 1180..1279.
  EXPECT_TRUE(isBanner(600, 1230));
  EXPECT_FALSE(isBanner(20, 1230));
  EXPECT_FALSE(isBanner(600, 1170));
  // 300x250 dp at the top-left: 600x500 pixels.
  EXPECT_TRUE(isBanner(590, 400));
  EXPECT_FALSE(isBanner(610, 400));
  EXPECT_FALSE(isBanner(590, 510));
  ads.HideBanner(bottom);
  render.DrawFrame();
  EXPECT_FALSE(isBanner(600, 1230));
  render.SetBackend(nullptr);
}

}  // namespace
}  // namespace dv::test
