#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "../render/RenderTestSupport.h"
#include "app/SimRunner.h"

namespace dv::test {
namespace {

bool IsGreen(SDL_Surface* s, int x, int y) {
  SDL_Color c = PixelOf(s, x, y);
  return c.r == 0 && c.g == 255 && c.b == 0;
}

// Runs a fixture scene headless and reads back its screenshot at 0.1 s.
SDL_Surface* Shot(const std::string& scene) {
  std::string file = TempFile(scene + ".png");
  std::remove(file.c_str());
  SimOptions options;
  options.scene = scene;
  options.seconds = 0.2;
  options.dataDir = TempFile(scene + "_data");
  options.screenshots.push_back({0.1, file});
  std::ostringstream out, err;
  EXPECT_EQ(SimRunner(options, std::string(DROVANEL_TEST_FIXTURES) + "/render").Run(out, err), 0) << err.str();
  SDL_Surface* png = IMG_Load(file.c_str());
  EXPECT_NE(png, nullptr) << IMG_GetError();
  return png;
}

TEST(SkeletonDrawTest, AttachmentsDrawAtTheirBonesAndFacingMirrorsThem) {
  SDL_Surface* png = Shot("SkeletonShot");
  ASSERT_NE(png, nullptr);
  // 128 pixels per unit, x from -2.8125, y down from +5: world (±1, ±2).
  EXPECT_TRUE(IsGreen(png, 232, 384));   // facing left: the arm's square at x = -1
  EXPECT_FALSE(IsGreen(png, 488, 384));
  EXPECT_TRUE(IsGreen(png, 488, 896));   // facing right: at x = +1
  EXPECT_FALSE(IsGreen(png, 232, 896));
  SDL_FreeSurface(png);
}

TEST(SkeletonDrawTest, TheWidgetStandsOnItsRectAndMirrorsLikeTheWorldSkeleton) {
  SDL_Surface* png = Shot("SkeletonWidgetShot");
  ASSERT_NE(png, nullptr);
  // Canvas units are pixels on the 720x1280 screen. A rect of 200 centred 300 above the
  // middle has its bottom edge at 840 from the bottom (image row 440): the skeleton
  // stands there, its arm's square centred 100 to the side.
  EXPECT_TRUE(IsGreen(png, 460, 440));
  EXPECT_FALSE(IsGreen(png, 260, 440));
  EXPECT_TRUE(IsGreen(png, 260, 1040));  // the flipped one, 300 below the middle
  EXPECT_FALSE(IsGreen(png, 460, 1040));
  SDL_FreeSurface(png);
}

}  // namespace
}  // namespace dv::test
