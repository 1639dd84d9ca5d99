/*
 * Checks how a capture is named and follows one from key press to file. A fresh engine gets a
 * temporary data folder and the component. After thirty frames one Space press arrives, and the
 * PNG it leaves is read back for its size.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "devtools/screenshot.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/services/PlatformServices.h"

namespace {

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // Zeroed, so a missing or short file reads as 0 by 0 and fails the size check.
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // PNG stores its sizes big-endian, width at byte 16 and height at byte 20: 00 00 05 A0 gives 5 *
  // 256 + 160 = 1440.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

TEST(ScreenshotTest, TheFileIsNamedAfterTheSecondsSinceStartInTheirShortestForm) {
  EXPECT_EQ(screenshot::FileName(3.5), "shot_3.5.png");
  EXPECT_EQ(screenshot::FileName(12), "shot_12.png");
  EXPECT_EQ(screenshot::FileName(0.1), "shot_0.1.png");
}

TEST(ScreenshotTest, SpaceSavesTheScreenAtTwiceItsSizeInTheDataFolder) {
  char pattern[] = "/tmp/drovanel-shot-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string data = pattern;
  dv::test::TestEngine t;
  t.engine.Extension<dv::PlatformServices>().Configure(data, false, true);
  t.engine.CreateObject("Shots")->AddComponent<screenshot>();
  t.Frames(30);
  dv::test::LogCapture log;
  t.engine.Extension<dv::InputSystem>().PushKeyDown(dv::Key::Space);
  t.Frames(1);
  // The name comes from the clock, so it is rebuilt before another frame moves the time on.
  std::string file = data + "/screenshots/" + screenshot::FileName(t.engine.clock().unscaledTime());
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(PngSize(file), std::make_pair(1440, 2560));
  EXPECT_TRUE(log.Contains(dv::LogType::Info, "screenshot written: " + file));
  // Nothing is written where the game was started from.
  EXPECT_FALSE(std::filesystem::exists(screenshot::FileName(t.engine.clock().unscaledTime())));
  std::filesystem::remove_all(data);
}

}  // namespace
