#include "platform/ui/NoticeBoard.h"

#include <gtest/gtest.h>

#include <array>

#include "TestSupport.h"
#include "platform/ui/GameUnderOverlay.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScriptedClicks.h"
#include "platform/ui/UiSystem.h"

namespace dv::test {
namespace {

struct Notices : GameUnderOverlay {
  NoticeBoard& board = t.engine.Extension<NoticeBoard>();

  void Press(Vector2 at) {
    input.PushPointerDown(0, at);
    t.Frames(1);
  }
  void Release(Vector2 at) {
    input.PushPointerUp(0, at);
    t.Frames(1);
  }
};

using Texts = std::vector<std::string>;

TEST_F(Notices, AreShownOnceEachAndLoggedAsWarnings) {
  LogCapture log;
  board.Post("Progress cannot be saved");
  board.Post("Progress cannot be saved");
  board.Post("Sound is off");
  EXPECT_EQ(board.shown(), (Texts{"Progress cannot be saved", "Sound is off"}));
  EXPECT_EQ(log.Count(LogType::Warning), 2);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Progress cannot be saved"));
  // Stacked from the top of the field down, oldest first, inside the field.
  UiRect first = board.CardOnScreen(0), second = board.CardOnScreen(1);
  EXPECT_LE(first.max.y, 1280);
  EXPECT_GT(first.min.y, 1280 * 0.75f);
  EXPECT_LT(second.max.y, first.min.y);
  EXPECT_GT(first.min.x, 0);
  EXPECT_LT(first.max.x, 720);
}

TEST_F(Notices, AClickOnANoticeDismissesItAndReachesNothingBelow) {
  board.Post("first");
  board.Post("second");
  clicks.Click(t.engine.clock().time() + 0.05, NoticeBoard::kClickName);
  t.Frames(6);
  EXPECT_EQ(board.shown(), Texts{"second"});
  EXPECT_EQ(gameClicks, 0);  // the button under the notice heard nothing
  EXPECT_EQ(probe->downs, 0);
  EXPECT_EQ(probe->ups, 0);
  // A press that leaves the notice before it ends keeps it, and is still not the game's.
  Vector2 on = board.CardOnScreen(0).center();
  Press(on);
  Release({360, 400});
  EXPECT_EQ(board.shown(), Texts{"second"});
  EXPECT_EQ(gameClicks, 0);
  EXPECT_EQ(probe->ups, 0);
  // Outside the notices the game hears presses as before.
  Press({360, 400});
  Release({360, 400});
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(probe->downs, 1);
}

TEST_F(Notices, LieOverAFullScreenAdAndTakeItsPresses) {
  ShowInterstitial();
  board.Post("Progress cannot be saved");
  Vector2 on = board.CardOnScreen(0).center();
  Press(on);
  Release(on);
  EXPECT_TRUE(board.shown().empty());
  EXPECT_NE(ads.showing(), nullptr);  // the ad below is still up

  std::string error;
  auto backend = HeadlessBackend::Create(720, 1280, error);
  ASSERT_TRUE(backend) << error;
  RenderSystem& render = t.engine.Extension<RenderSystem>();
  render.SetBackend(backend.get());
  board.Post("Your progress cannot be saved: the data folder is read-only. Playing on will not keep coins or levels.");
  board.Post("Sound could not start.");
  render.DrawFrame();
  UiRect card = board.CardOnScreen(0), over = board.CardOnScreen(1);
  EXPECT_GT(card.size().y, 1.5f * over.size().y);  // the long text wraps onto more lines
  // Pixels are y down. Each card's bottom padding is its own dark colour, the second's where it
  // covers the ad's card; the warning badge at a card's left is amber.
  auto rgb = [&](float x, float y) {
    SDL_Color c = backend->PixelAt(static_cast<int>(x), 1280 - 1 - static_cast<int>(y));
    return std::array<int, 3>{c.r, c.g, c.b};
  };
  const std::array<int, 3> dark{30, 34, 46}, amber{255, 184, 28};
  EXPECT_EQ(rgb(card.center().x, card.min.y + 8), dark);
  EXPECT_EQ(rgb(over.center().x, over.min.y + 8), dark);
  ASSERT_TRUE(ui.adOverlay().CardRect().Contains(Vector2{over.center().x, over.min.y + 8} / ui.adOverlay().scale()));
  int badge = 0;
  for (float x = card.min.x; x < card.min.x + 100; ++x)
    for (float y = card.max.y - 100; y < card.max.y; ++y) badge += rgb(x, y) == amber;
  EXPECT_GT(badge, 500);
  render.SetBackend(nullptr);
}

TEST_F(Notices, AWordWiderThanTheCardIsCutToFitIt) {
  std::string error;
  auto backend = HeadlessBackend::Create(720, 1280, error);
  ASSERT_TRUE(backend) << error;
  RenderSystem& render = t.engine.Extension<RenderSystem>();
  render.SetBackend(backend.get());
  render.DrawFrame();
  // Beside the card the screen must stay as it was.
  auto strip = [&] {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 640; ++y)
      for (int x = 700; x < 720; ++x) {
        SDL_Color c = backend->PixelAt(x, y);
        pixels.push_back(static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
      }
    return pixels;
  };
  std::vector<uint32_t> before = strip();
  std::string path = "/home/player/.local/share/" + std::string(120, 'x') + "/progress.db";
  board.Post("Cannot write " + path + " now");
  render.DrawFrame();
  EXPECT_EQ(strip(), before);
  EXPECT_GT(board.CardOnScreen(0).size().y, 200);  // the path took several lines
  EXPECT_EQ(board.shown(), Texts{"Cannot write " + path + " now"});  // as posted
  render.SetBackend(nullptr);
}

}  // namespace
}  // namespace dv::test
