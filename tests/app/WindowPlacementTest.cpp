/*
 * These tests drive WindowPlacement's Save and Load through the Prefs store, which outlives a
 * single test. Both therefore wipe it before loading and again at the end, so no kept placement
 * leaks into a later test.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/WindowPlacement.h"
#include "platform/prefs/Prefs.h"

namespace {

using dv::WindowPlacement;

TEST(WindowPlacementTest, TheWindowOpensAsItWasLeftUnlessTheCommandLineSaysOtherwise) {
  dv::Prefs::DeleteAll();
  dv::PlayOptions options;
  dv::SdlWindowBackend::Placement first = WindowPlacement::Load(options);
  EXPECT_EQ(first.width, 540);
  EXPECT_EQ(first.x, static_cast<int>(SDL_WINDOWPOS_CENTERED));
  EXPECT_FALSE(first.fullscreen);

  WindowPlacement::Save({120, 80, 720, 1280, true});
  dv::SdlWindowBackend::Placement kept = WindowPlacement::Load(options);
  EXPECT_EQ(kept.x, 120);
  EXPECT_EQ(kept.y, 80);
  EXPECT_EQ(kept.width, 720);
  EXPECT_EQ(kept.height, 1280);
  EXPECT_TRUE(kept.fullscreen);

  dv::PlayOptions asked;
  asked.width = 450;
  asked.height = 800;
  asked.windowGiven = true;
  // The placement saved above is still in the store, so a centred x instead of 120 shows that a
  // size from the command line sets aside the kept position too.
  dv::SdlWindowBackend::Placement given = WindowPlacement::Load(asked);
  EXPECT_EQ(given.width, 450);
  EXPECT_EQ(given.x, static_cast<int>(SDL_WINDOWPOS_CENTERED));
  dv::Prefs::DeleteAll();
}

TEST(WindowPlacementTest, AKeptSizeNoWindowCanHaveIsToldAndTheDefaultUsed) {
  // Each pair leaves the accepted range differently: too small, negative, too tall. The last two
  // have one good side, yet both sides must fall back together.
  for (auto [w, h] : {std::pair{10, 10}, std::pair{-540, 960}, std::pair{540, 99999}}) {
    dv::Prefs::DeleteAll();
    dv::Prefs::SetInt(WindowPlacement::kWidth, w);
    dv::Prefs::SetInt(WindowPlacement::kHeight, h);
    dv::test::LogCapture log;
    dv::SdlWindowBackend::Placement p = WindowPlacement::Load({});
    EXPECT_EQ(p.width, 540) << w << "x" << h;
    EXPECT_EQ(p.height, 960) << w << "x" << h;
    EXPECT_TRUE(log.Contains(dv::LogType::Warning, "kept window size")) << w << "x" << h;
  }
  dv::Prefs::DeleteAll();
}

}  // namespace
