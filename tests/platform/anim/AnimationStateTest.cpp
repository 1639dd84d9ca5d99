/*
 * Plays small animations on a figure built from JSON text and checks what listeners hear and where
 * the bones end up. AnimationState advances time on numbered tracks and fires completion and event
 * callbacks from Update. For a pose, the bones are reset, the state is applied to the Skeleton and
 * the world transform is computed, in that order. Skins decide which attachment a slot shows, and
 * SkeletonAnimation ties skeleton and state together as an engine component.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/LoadError.h"

namespace dv::test {
namespace {

// The numbers below come from here. "idle" turns the body to 10 at 0.5 s and back by 1 s, "attack"
// has events at 0.2 and 0.25 s, and "win" lifts the arm by 2. Only the "kiem" skin has a "fist",
// and "red" replaces just the torso.
const char* kFigure = R"({
  "defaultMix": 0.2,
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "y": 1 },
             { "name": "arm", "parent": "body", "x": 0.5 } ],
  "slots": [ { "name": "body", "bone": "body", "attachment": "torso" },
             { "name": "hand", "bone": "arm", "attachment": "fist" } ],
  "skins": {
    "default": { "body": { "torso": { "art": "art/torso.svg", "width": 1, "height": 1.2 } } },
    "red":     { "body": { "torso": { "art": "art/torso_red.svg" } } },
    "kiem":    { "hand": { "fist": { "art": "art/sword.svg" } } }
  },
  "animations": {
    "idle":   { "duration": 1, "bones": { "body": { "rotate": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 10 },
                                                                { "time": 1, "value": 0 } ] } } },
    "attack": { "duration": 0.6, "events": [ { "time": 0.2, "name": "Bua dap", "int": 1 },
                                              { "time": 0.25, "name": "swing" } ] },
    "win":    { "duration": 0.5, "bones": { "arm": { "translate": [ { "time": 0.5, "x": 0, "y": 2 } ] } } }
  }
})";

// Parses the text anew on each call, so tests share no skeleton data.
std::shared_ptr<const SkeletonData> Figure() { return SkeletonData::FromText(kFigure, "anim/figure.json"); }

// Steps the state in frames of `dt` until `seconds`, as the engine would.
void Play(AnimationState& s, double seconds, double dt = 1.0 / 60) {
  // Time moves in whole frames, so the last one may run past `seconds`. The small slack stops
  // rounding in the sum from adding a frame: 1.2 s in steps of 0.3 is four updates.
  for (double t = 0; t < seconds - 1e-9; t += dt) s.Update(static_cast<float>(dt));
}

TEST(AnimationStateTest, CompletionFiresAtTheEndOfEveryLoopAndOnceForAOneShot) {
  AnimationState state(Figure());
  std::vector<std::string> completed;
  state.AddCompleteListener([&](TrackEntry& e) { completed.push_back(e.animationName()); });
  state.SetAnimation(0, "idle", true);
  Play(state, 0.99);
  EXPECT_TRUE(completed.empty());
  Play(state, 0.02);
  EXPECT_EQ(completed.size(), 1u);
  Play(state, 2.0);
  EXPECT_EQ(completed.size(), 3u);  // at 1, 2 and 3 s

  // Three seconds is six times the length of "win", yet it completes once and its animation time
  // stays at 0.5 instead of running on.
  completed.clear();
  state.SetAnimation(0, "win", false);
  Play(state, 3.0);
  EXPECT_EQ(completed, (std::vector<std::string>{"win"}));
  ASSERT_NE(state.GetCurrent(0), nullptr);  // a finished one-shot stays current
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "win");
  EXPECT_FLOAT_EQ(state.GetCurrent(0)->animationTime(), 0.5f);
}

// A frame must fire all keys in the span it covers, not just the latest. With 0.3 s frames the
// first update contains both 0.2 and 0.25, and the order in the list must hold.
TEST(AnimationStateTest, EventKeysFireOnceEachInOrderEvenWhenOneFrameSpansTwo) {
  for (double dt : {1.0 / 60, 0.3}) {  // 0.3 s jumps over both keys in one frame
    AnimationState state(Figure());
    std::vector<std::string> events;
    state.AddEventListener([&](TrackEntry&, const EventKey& e) { events.push_back(e.name); });
    state.SetAnimation(0, "attack", false);
    Play(state, 1.2, dt);
    EXPECT_EQ(events, (std::vector<std::string>{"Bua dap", "swing"})) << "frame " << dt;
  }
  AnimationState looping(Figure());
  int strikes = 0;
  // Sums the events' integers rather than counting calls: "swing" carries none and adds 0, so
  // three passes of "Bua dap" give 3.
  looping.AddEventListener([&](TrackEntry&, const EventKey& e) { strikes += e.intValue; });
  looping.SetAnimation(0, "attack", true);
  Play(looping, 1.5);  // passes 0.2, 0.8 and 1.4
  EXPECT_EQ(strikes, 3);
}

TEST(AnimationStateTest, TheCurrentNameLetsACallerKeepAPlayingAnimation) {
  AnimationState state(Figure());
  auto playAnim = [&](const std::string& name, bool loop) {
    // An empty track has no current entry, so the pointer is tested before the name is compared.
    // Without this guard, a caller asking for the same animation every frame would restart it each
    // time.
    TrackEntry* current = state.GetCurrent(0);
    if (current && current->animationName() == name) return;
    state.SetAnimation(0, name, loop);
  };
  playAnim("idle", true);
  Play(state, 0.4);
  playAnim("idle", true);
  EXPECT_NEAR(state.GetCurrent(0)->trackTime(), 0.4, 1e-4);  // not restarted
  playAnim("attack", false);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "attack");
}

TEST(AnimationStateTest, AFadeToEmptyEndsWithAnEmptyTrack) {
  AnimationState state(Figure());
  state.SetAnimation(1, "idle", false);
  Play(state, 0.1);
  state.SetEmptyAnimation(1, 0.2f);
  ASSERT_NE(state.GetCurrent(1), nullptr);
  Play(state, 0.1);
  EXPECT_NE(state.GetCurrent(1), nullptr);
  Play(state, 0.15);
  EXPECT_EQ(state.GetCurrent(1), nullptr);
}

// A failed SetAnimation returns null, so callers that use the entry have to check it first.
TEST(AnimationStateTest, AnUnknownNameKeepsTheTrackAsItWas) {
  LogCapture log;
  AnimationState state(Figure());
  state.SetAnimation(0, "idle", true);
  EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle");
  EXPECT_TRUE(log.Contains(LogType::Warning, "no animation \"dance\""));
}

// The listener replaces the entry whose completion is being reported, while Update is still
// running. The new animation has to survive the rest of that update.
TEST(AnimationStateTest, ACallbackMaySetAnimationsOnItsOwnTrack) {
  AnimationState state(Figure());
  state.AddCompleteListener([&](TrackEntry& e) {
    if (e.animationName() == "win") state.SetAnimation(0, "idle", true);
  });
  state.SetAnimation(0, "win", false);
  Play(state, 0.6);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle");
}

TEST(SkeletonTest, PosesFollowTheStateMixAndFacing) {
  auto data = Figure();
  Skeleton skeleton(data);
  AnimationState state(data);
  // The reset comes first because "win" keys only the arm: nothing in it would clear the rotation
  // that "idle" left on the body. World values are computed last, from the finished local pose.
  auto pose = [&] {
    skeleton.SetBonesToSetupPose();
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
  };
  state.SetAnimation(0, "idle", true);
  state.Update(0.5f);
  pose();
  EXPECT_NEAR(skeleton.bones()[1].rotation, 10, 1e-4);
  // Halfway through the 0.2 s mix into "win", the body is half way back to its set-up pose.
  state.SetAnimation(0, "win", false);
  state.Update(0.1f);
  pose();
  // The loose bounds only show that the mix is under way: neither the full 10 of "idle" nor the 0
  // of the set-up pose.
  EXPECT_LT(skeleton.bones()[1].rotation, 9.9f);
  EXPECT_GT(skeleton.bones()[1].rotation, 0.1f);
  // Now 0.6 s into "win", past both the 0.2 s mix and its own 0.5 s length, so its last key is
  // held at full strength.
  state.Update(0.5f);
  pose();
  EXPECT_NEAR(skeleton.bones()[1].rotation, 0, 1e-4);
  EXPECT_NEAR(skeleton.bones()[2].y, 1 + 2, 1e-4);  // arm lifted by 2 on a body at height 1
  EXPECT_NEAR(skeleton.bones()[2].x, 0.5, 1e-4);
  // Facing takes effect in the world transform alone; the animation need not be applied again.
  skeleton.scaleX = -1;
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(skeleton.bones()[2].x, -0.5, 1e-4);  // facing left mirrors the figure
}

TEST(SkeletonTest, ACombinedSkinShowsTheAttachmentsOfBoth) {
  auto data = Figure();
  Skeleton skeleton(data);
  ASSERT_NE(skeleton.slots()[0].attachment, nullptr);
  EXPECT_EQ(skeleton.slots()[0].attachment->art, "art/torso.svg");
  EXPECT_EQ(skeleton.slots()[1].attachment, nullptr);  // no fist in the default skin
  // The two skins fill different slots, so the result has the torso of "red" and the fist of
  // "kiem", and neither overwrites the other.
  Skin combined("new-skin");
  combined.AddSkin(*data->FindSkin("red"));
  combined.AddSkin(*data->FindSkin("kiem"));
  skeleton.SetSkin(combined);
  // Slots are reset after the skin change so that their set-up attachment names are looked up in
  // the new skin.
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(skeleton.slots()[0].attachment->art, "art/torso_red.svg");
  EXPECT_EQ(skeleton.slots()[1].attachment->art, "art/sword.svg");
  LogCapture log;
  // An unknown name reports false and leaves the combined skin in place.
  EXPECT_FALSE(skeleton.SetSkin("gold"));
  EXPECT_EQ(skeleton.skin()->name(), "new-skin");
}

// Initialize(true) rebuilds for the new data, but what callers had set up must carry over: the
// mirrored facing, the listener added to the earlier state, and the animation named in
// AnimationName.
TEST(SkeletonTest, ReinitialisingWithOtherDataKeepsFacingAndListeners) {
  TestEngine t;
  auto* anim = t.engine.CreateObject("Hero")->AddComponent<SkeletonAnimation>();
  auto figure = t.engine.assets().Load<SkeletonData>("anim/figure.json");
  anim->skeletonDataAsset = figure;
  anim->AnimationName = "idle";
  anim->Initialize(false);
  ASSERT_TRUE(anim->valid());
  int completed = 0;
  anim->state().AddCompleteListener([&](TrackEntry&) { ++completed; });
  anim->skeleton().scaleX = -1;
  // The other skeleton: the same file read again as new data.
  anim->skeletonDataAsset = AssetRef<SkeletonData>(SkeletonData::FromText(kFigure, "anim/other.json"));
  anim->Initialize(true);
  // Compares addresses, since both skeletons have equal content and only identity shows that the
  // data was swapped.
  EXPECT_NE(&anim->skeleton().data(), figure.Get());
  EXPECT_EQ(anim->skeleton().scaleX, -1);
  EXPECT_EQ(anim->state().GetCurrent(0)->animationName(), "idle");
  anim->state().SetAnimation(0, "win", false);
  // 40 frames are about 0.67 s, enough for "win" to end once at 0.5 s. The count comes from the
  // listener added before the rebuild.
  t.Frames(40);
  EXPECT_EQ(completed, 1);
}

// Messages are compared whole, in the form file, element, problem. Key indices start at 0, so
// rotate[1] is the second key, whose 0.2 follows 0.5.
TEST(SkeletonTest, MalformedDataNamesTheFileAndTheElement) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({ "bones": [ { "name": "a", "parent": "ghost" } ] })",
       "anim/bad.json: bone \"a\": unknown parent bone \"ghost\" (parents come first)"},
      {R"({ "bones": [ { "name": "a" } ], "slots": [ { "name": "s", "bone": "b" } ] })",
       "anim/bad.json: slot \"s\": on a missing bone \"b\""},
      {R"({ "bones": [ { "name": "a" } ], "animations": { "walk": { "bones": { "a": { "rotate": [
          { "time": 0.5, "value": 1 }, { "time": 0.2, "value": 2 } ] } } } } })",
       "anim/bad.json: animation \"walk\" bone \"a\" rotate[1]: key times out of order"},
      {R"({ "bones": [] })", "anim/bad.json: skeleton: needs at least one bone"},
      {R"({ "bones": [ { "name": "a" } ], "skins": { "x": { "nope": {} } } })",
       "anim/bad.json: skin \"x\": unknown slot \"nope\""},
  };
  for (const Case& c : cases) {
    try {
      SkeletonData::FromText(c.text, "anim/bad.json");
      // Reached only if the bad text was accepted. An exception of another type passes the handler
      // below and fails the test as well.
      ADD_FAILURE() << c.text;
    } catch (const LoadError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace dv::test
