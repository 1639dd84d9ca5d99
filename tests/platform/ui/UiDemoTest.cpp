/*
 * Runs the whole program's sim command in process on the UiDemo scene and checks it from outside,
 * through its JSON report and a PNG. A script file presses two objects by name, the report tells
 * which sound played, what the toggle holds and whether errors were logged, and SDL_image reads
 * the picture back for three pixel probes.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../render/RenderTestSupport.h"
#include "app/App.h"

namespace dv {
namespace {

using test::PixelOf;

// The demo screen through the sim command: scripted clicks reach its button and
// toggle by name, and its screenshot shows the panel.
TEST(UiDemoTest, ClicksByNamePlayTheSoundFlipTheToggleAndTheScreenshotShowsThePanel) {
  std::string dir = ::testing::TempDir();
  std::string script = dir + "ui_demo_script.json";
  std::string shot = dir + "ui_demo.png";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the command opens it.
  std::ofstream(script) << R"([ { "t": 0.5, "click": "BtnSound" }, { "t": 0.7, "click": "ToggleMusic" } ])";
  // A picture left by an earlier run would let IMG_Load succeed even if this run wrote none.
  std::remove(shot.c_str());
  std::ostringstream out, err;
  int status = RunCommandLine({"sim", "--scene", "UiDemo", "--seconds", "1", "--script", script, "--data-dir",
                               dir + "ui_demo_data", "--query", "Canvas/Panel/ToggleMusic/ToggleWidget.isOn",
                               "--screenshot", "0.9:" + shot},
                              out, err);
  ASSERT_EQ(status, 0) << err.str();
  auto report = nlohmann::json::parse(out.str());
  ASSERT_EQ(report["sounds"].size(), 1u) << report["sounds"].dump();
  EXPECT_EQ(report["sounds"][0]["clip"], "acClick");
  EXPECT_NEAR(report["sounds"][0]["t"].get<double>(), 0.5, 0.02);
  // One click has to leave the toggle off, so the scene must ship it switched on.
  EXPECT_EQ(report["queries"]["Canvas/Panel/ToggleMusic/ToggleWidget.isOn"], false);
  for (const auto& line : report["log"]) EXPECT_NE(line["type"], "error") << line.dump();

  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Color panel = PixelOf(png, 90, 640);    // the white card
  SDL_Color button = PixelOf(png, 200, 600);  // the blue button
  SDL_Color sky = PixelOf(png, 10, 10);       // the camera's background
  // The channels add up as ints, at most 765, so over 740 means nearly pure white.
  EXPECT_GT(panel.r + panel.g + panel.b, 740);
  EXPECT_LT(button.r, 90);
  EXPECT_GT(button.b, 200);
  EXPECT_LT(sky.r, 160);
  EXPECT_GT(sky.b, 240);
  SDL_FreeSurface(png);
  std::remove(shot.c_str());
}

}  // namespace
}  // namespace dv
