/*
 * Feeds scripted or pushed input to the engine and checks what a component reads through the
 * static Input calls in its OnUpdate. PointerLog adds one text and one pointer position per frame,
 * so index i in either vector is frame i + 1. The Scripted fixture plays timed swipes, taps and
 * keys at 60 frames a second, while the live tests push events straight into InputSystem. The last
 * tests cover an engine with no input system and the names of keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/engine/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace dv::test {
namespace {

// Writes down what game code sees each frame, the way a touch handler reads it.
struct PointerLog : Component {
  std::vector<std::string> frames;
  std::vector<Vector3> positions;
  void OnUpdate() override {
    // Parts are added in a fixed order, each with a trailing space: a press reads "down held " and
    // a quiet frame is an empty string. The expected texts depend on both.
    std::string s;
    if (Input::GetMouseButtonDown(0)) s += "down ";
    if (Input::GetMouseButton(0)) s += "held ";
    if (Input::GetMouseButtonUp(0)) s += "up ";
    if (Input::GetKeyDown(Key::Escape)) s += "escape ";
    if (Input::GetKeyDown(Key::Space)) s += "space ";
    frames.push_back(s);
    positions.push_back(Input::mousePosition());
  }
};

struct Scripted : ::testing::Test {
  TestEngine t;
  InputSystem& input = t.engine.Extension<InputSystem>();
  // 100 screen pixels per world unit, for easy reading.
  ScriptedInput script{[](Vector2 w) { return Vector2{w.x * 100, w.y * 100}; }};
  PointerLog* log = t.engine.CreateObject("Probe")->AddComponent<PointerLog>();
  void SetUp() override { input.SetScript(&script); }
  // The script is declared after the engine and so is destroyed before it. Clearing the pointer
  // here keeps the input system from holding a dead script while the engine shuts down.
  void TearDown() override { input.SetScript(nullptr); }
};

TEST_F(Scripted, SwipeIsDownThenHeldFramesThenUp) {
  script.Swipe(0.05, {0, 0}, {2, 1}, 0.1);
  // Fourteen frames reach about 0.233 s, past the swipe's end at 0.05 + 0.1 = 0.15 s, so the
  // release and some quiet frames are in the log.
  t.Frames(14);
  // Frames end at n/60 s: the swipe presses in frame 3 (0.05 s).
  EXPECT_EQ(log->frames[2], "down held ");
  size_t firstUp = 0;
  // The scan ends on the last "up " frame. An earlier one would fail the held check below, and if
  // there is none the index stays 0 and the assertion stops the test.
  for (size_t i = 0; i < log->frames.size(); ++i)
    if (log->frames[i] == "up ") firstUp = i;
  ASSERT_GT(firstUp, 3u);
  for (size_t i = 3; i < firstUp; ++i) EXPECT_EQ(log->frames[i], "held ") << i;
  for (size_t i = firstUp + 1; i < log->frames.size(); ++i) EXPECT_EQ(log->frames[i], "") << i;
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(log->frames[i], "") << i;
  // The pointer starts at the start point, moves steadily, and ends at the end point.
  EXPECT_EQ(log->positions[2], (Vector3{0, 0, 0}));
  for (size_t i = 3; i < firstUp; ++i) EXPECT_GE(log->positions[i].x, log->positions[i - 1].x);
  // The end point (2, 1) maps to (200, 100) pixels and must be reached while the button is still
  // held, not just on release.
  EXPECT_NEAR(log->positions[firstUp - 1].x, 200, 1e-3);
  EXPECT_NEAR(log->positions[firstUp - 1].y, 100, 1e-3);
  EXPECT_NEAR(log->positions[firstUp].x, 200, 1e-3);
  EXPECT_TRUE(script.finished());
}

TEST_F(Scripted, TapPressesForOneFrameAndKeysGoDownOnce) {
  script.Tap(0.1, {1.2f, 3.4f});
  script.PressKey(0.1, Key::Escape);
  script.PressKey(0.2, Key::Space);
  t.Frames(16);
  std::vector<std::string> seen;
  for (const auto& f : log->frames)
    if (!f.empty()) seen.push_back(f);
  // The tap and Escape share the time 0.1 s, so their texts land in one frame. Quiet frames were
  // dropped, so this checks order, not spacing.
  EXPECT_EQ(seen, (std::vector<std::string>{"down held escape ", "up ", "space "}));
  // 0.1 s is frame 6, index 5; index 6 is the frame after the press. The pointer still stands at
  // 1.2 x 100 and 3.4 x 100.
  EXPECT_NEAR(log->positions[6].x, 120, 1e-3);
  EXPECT_NEAR(log->positions[6].y, 340, 1e-3);
}

TEST_F(Scripted, StepsKeepTheirTimesWhileGameTimeIsStopped) {
  // A paused game's script must still reach the step that ends the pause.
  t.engine.clock().SetTimeScale(0);
  script.PressKey(0.1, Key::Escape);
  t.Frames(8);
  EXPECT_EQ(log->frames[5], "escape ");
  // Game time has not moved although the key came in frame 6, so script steps do not wait on
  // scaled time.
  EXPECT_EQ(t.engine.clock().time(), 0);
}

TEST_F(Scripted, VeryShortSwipeStillHoldsOneFrameAtItsEnd) {
  script.Swipe(0, {0, 0}, {1, 0}, 0.001);
  t.Frames(4);
  // The swipe is over long before the first frame of 1/60 s ends, yet press, hold and release each
  // get a frame, so a drag handler sees the end point while held.
  EXPECT_EQ(log->frames, (std::vector<std::string>{"down held ", "held ", "up ", ""}));
  EXPECT_NEAR(log->positions[1].x, 100, 1e-3);
}

TEST(Input, LiveEventsOfOneFrameAreAllSeen) {
  TestEngine t;
  InputSystem& input = t.engine.Extension<InputSystem>();
  PointerLog* log = t.engine.CreateObject("Probe")->AddComponent<PointerLog>();
  input.PushPointerDown(0, {10, 20});
  input.PushPointerUp(0, {12, 22});  // a quick click inside one frame
  t.Frames(2);
  // Both edges are seen in one frame but "held " is not, as the button is already up when the
  // hooks run. The position is that of the later event.
  EXPECT_EQ(log->frames, (std::vector<std::string>{"down up ", ""}));
  EXPECT_EQ(log->positions[0], (Vector3{12, 22, 0}));
  input.PushPointerDown(0, {1, 1});
  input.PushKeyDown(Key::Escape);
  t.Frames(1);
  input.PushKeyDown(Key::Escape);  // a repeat while held is not a new press
  input.ReleaseAll();              // focus lost
  t.Frames(2);
  EXPECT_EQ(log->frames[2], "down held escape ");
  EXPECT_EQ(log->frames[3], "up ");
  EXPECT_EQ(log->frames[4], "");
  EXPECT_FALSE(input.GetKey(Key::Escape));
  EXPECT_FALSE(input.GetMouseButtonDown(7));
}

TEST(Input, AKeyTakenByAnOverlayIsNotSeenByGameCodeThatFrameOnly) {
  TestEngine t;
  InputSystem& input = t.engine.Extension<InputSystem>();
  // Joins after input, as an overlay's layer does: it takes the key between sampling and the hooks.
  struct Taker : EngineSystem {
    InputSystem* input = nullptr;
    bool take = true;
    void SampleInput() override {
      if (take && input->GetKeyDown(Key::Escape)) input->TakeKey(Key::Escape);
    }
  } taker;
  taker.input = &input;
  t.engine.AddSystem(&taker);
  PointerLog* log = t.engine.CreateObject("Probe")->AddComponent<PointerLog>();
  input.PushKeyDown(Key::Escape);
  input.PushKeyDown(Key::Space);
  t.Frames(1);
  EXPECT_EQ(log->frames.back(), "space ");
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));  // the raw state is the overlay's to read
  // The key has to go up first, since another down while it is held counts as a repeat. With
  // taking switched off, the new press reaches game code.
  input.PushKeyUp(Key::Escape);
  taker.take = false;
  t.Frames(1);
  input.PushKeyDown(Key::Escape);
  t.Frames(1);
  EXPECT_EQ(log->frames.back(), "escape ");
  // The taker is destroyed before the engine at the end of the scope, so the engine must let go of
  // it first.
  t.engine.RemoveSystem(&taker);
}

TEST(Input, NoInputLayerReadsAsNoInput) {
  TestEngine t;
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{}));
  // The static reads above return defaults and do not create an input system as a side effect.
  EXPECT_EQ(t.engine.FindExtension<InputSystem>(), nullptr);
}

TEST(Key, NamesRoundTrip) {
  EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("Space"), Key::Space);
  EXPECT_EQ(KeyFromName("A"), Key::A);
  EXPECT_EQ(KeyFromName("7"), Key::Alpha7);
  EXPECT_EQ(KeyFromName("Alpha7"), Key::Alpha7);
  EXPECT_EQ(KeyFromName("F12"), Key::F12);
  // Unknown names give None, and so does "escape", because matching is case-sensitive.
  EXPECT_EQ(KeyFromName("F13"), Key::None);
  EXPECT_EQ(KeyFromName("escape"), Key::None);
  // Walks every number from 1 up to Count, so each needs a name of its own; two keys sharing one
  // would fail here.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << k;
  int value = 0;
  EXPECT_TRUE(EnumTraits<Key>::Info().ValueOf("BackQuote", value));
  EXPECT_EQ(value, static_cast<int>(Key::BackQuote));
}

}  // namespace
}  // namespace dv::test
