#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "RenderTestSupport.h"
#include "app/App.h"
#include "platform/input/InputSystem.h"
#include "platform/render/SdlWindowBackend.h"

namespace dv::test {
namespace {

TEST(Letterbox, KeepsThePortraitFieldCentred) {
  SDL_Rect r = RenderBackend::Letterbox(540, 960);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.w, 540);
  EXPECT_EQ(r.h, 960);
  r = RenderBackend::Letterbox(1280, 720);  // landscape: bars left and right
  EXPECT_EQ(r.h, 720);
  EXPECT_EQ(r.w, 405);
  EXPECT_EQ(r.x, (1280 - 405) / 2);
  EXPECT_EQ(r.y, 0);
  r = RenderBackend::Letterbox(800, 2000);  // tall: bars above and below
  EXPECT_EQ(r.w, 800);
  EXPECT_EQ(r.h, 1422);
  EXPECT_EQ(r.y, (2000 - 1422) / 2);
}

// SDL's dummy video driver gives a window without a display.
TEST(SdlWindowBackend, DrawsAFrameIntoAWindow) {
  std::string error;
  SdlWindowBackend::Options options;
  options.placement.width = 600;
  options.placement.height = 800;
  auto window = SdlWindowBackend::Open(options, error);
  if (!window) GTEST_SKIP() << "no video driver here: " << error;
  TestEngine t;
  InputSystem& input = t.engine.Extension<InputSystem>();
  RenderSystem& render = t.engine.Extension<RenderSystem>();
  render.SetBackend(window.get());
  AddCamera(t.engine, 5);
  AddBox(t.engine, "Box", {0, 0}, {1, 1}, {1, 0, 0, 1});
  SdlWindowBackend::Events events = window->Poll(input);
  EXPECT_FALSE(events.quit);
  t.Frames(2);  // draws and presents in the render step
  EXPECT_EQ(render.drawnLastFrame(), 1u);
  // The field is the letterboxed 9:16 part of the window, and the screen the game sees.
  EXPECT_EQ(render.screenSize(), (Vector2{450, 800}));
  EXPECT_EQ(window->field().x, 75);
  render.SetBackend(nullptr);
}

// F11 and Alt+Enter go to borderless full screen and back to the window as it was;
// neither key reaches the game.
TEST(SdlWindowBackend, TheFullScreenKeysGoThereAndBackAndTheWindowKeepsItsSize) {
  std::string error;
  SdlWindowBackend::Options options;
  options.placement.width = 600;
  options.placement.height = 800;
  auto window = SdlWindowBackend::Open(options, error);
  if (!window) GTEST_SKIP() << "no video driver here: " << error;
  TestEngine t;
  InputSystem& input = t.engine.Extension<InputSystem>();
  auto press = [&](SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    window->Poll(input);
    t.Frames(1);
  };
  struct Step {
    SDL_Keycode key;
    Uint16 mod;
    bool fullscreen;
  };
  for (const Step& step : {Step{SDLK_F11, 0, true}, Step{SDLK_F11, 0, false}, Step{SDLK_RETURN, KMOD_LALT, true},
                           Step{SDLK_RETURN, KMOD_LALT, false}}) {
    press(step.key, step.mod);
    EXPECT_EQ(window->fullscreen(), step.fullscreen);
    SdlWindowBackend::Placement kept = window->placement();
    EXPECT_EQ(kept.fullscreen, step.fullscreen);
    EXPECT_EQ(kept.width, 600);  // the window's own size, also while full screen
    EXPECT_EQ(kept.height, 800);
    EXPECT_FALSE(input.GetKeyDown(Key::F11));
    EXPECT_FALSE(input.GetKeyDown(Key::Return));
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window->window(), &w, &h);
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 800);
}

// A finger lands where it touches the picture; SDL's mouse copy of the touch is not a second press.
TEST(SdlWindowBackend, AFingerOnTheWindowPressesThePointerWhereItTouches) {
  std::string error;
  SdlWindowBackend::Options options;
  options.placement.width = 600;
  options.placement.height = 800;
  auto window = SdlWindowBackend::Open(options, error);
  if (!window) GTEST_SKIP() << "no video driver here: " << error;
  TestEngine t;
  InputSystem& input = t.engine.Extension<InputSystem>();
  // After a drawn frame: SDL measures fingers against the renderer's viewport as it
  // is when the touch arrives, which in a browser is between two frames.
  RenderSystem& render = t.engine.Extension<RenderSystem>();
  render.SetBackend(window.get());
  AddCamera(t.engine, 5);
  t.Frames(1);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONDOWN;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  copy.button.x = 10;
  copy.button.y = 10;
  SDL_PushEvent(&copy);
  window->Poll(input);
  t.Frames(1);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // The 450x800 field sits 75 pixels in: a quarter across the window is 75 into the
  // field, a quarter down is 600 from its bottom.
  EXPECT_EQ(input.mousePosition().xy(), (Vector2{75, 600}));
  finger.type = SDL_FINGERUP;
  SDL_PushEvent(&finger);
  window->Poll(input);
  t.Frames(1);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  render.SetBackend(nullptr);
}

// Unsets environment variables while it lives.
struct Unset {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  explicit Unset(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~Unset() {
    for (const auto& [name, value] : saved)
      if (value) setenv(name.c_str(), value->c_str(), 1);
  }
};

// With no display SDL would quietly draw into memory: play must say so and end, not run unseen.
TEST(SdlWindowBackend, WithoutADisplayPlayEndsAtOnceAndPointsToSim) {
  Unset none({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
  std::string error;
  auto window = SdlWindowBackend::Open({}, error);
  if (window) GTEST_SKIP() << "a display was found: " << SDL_GetCurrentVideoDriver();
  EXPECT_EQ(error.rfind("cannot open a window", 0), 0u) << error;

  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"play"}, out, err), 1);  // before the fix: never returned
  std::string said = err.str();
  EXPECT_EQ(said.rfind("drovanel: cannot open a window", 0), 0u) << said;
  EXPECT_NE(said.find("drovanel sim"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace dv::test
