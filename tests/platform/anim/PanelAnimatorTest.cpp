/*
 * Runs a panel template with two clip states through the engine and checks what the animator does
 * to the object, its child and the Linker components. The default state starts without a call to
 * Play and repeats, whereas the closing state runs once and holds. Linker counts the calls made by
 * clip events, so its fields show how often each pass fired.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/engine/Transform.h"
#include "../engine/TestComponents.h"

namespace dv::test {
namespace {

// Glow starts with alpha 00, so the half-opaque colour seen later can only come from the clip.
const char* kPanel = R"({ "objects": [
  { "name": "Panel", "components": [
      { "type": "Linker" },
      { "type": "PanelAnimator", "defaultState": "PopupAnim",
        "states": [ { "name": "PopupAnim", "clip": "anim/clips/pulse.json" },
                    { "name": "PopUpAnimClose", "clip": "anim/clips/close.json" } ] } ],
    "children": [ { "name": "Glow", "components": [ { "type": "Linker", "color": "#FFFFFF00" } ] } ] } ] })";

struct PanelTest : ::testing::Test {
  TestEngine t;
  SceneObject* panel = nullptr;
  void SetUp() override { panel = t.engine.Instantiate(*t.engine.templates().LoadText("panel.json", kPanel).front()); }
  PanelAnimator& animator() { return *panel->GetComponent<PanelAnimator>(); }
  Linker& linker() { return *panel->GetComponent<Linker>(); }
};

TEST_F(PanelTest, KeysDriveTheObjectAndItsChildrenAndEventsFireOncePerPass) {
  SceneObject* glow = panel->Find("Glow");
  EXPECT_FALSE(glow->activeSelf());  // the first key applies at once
  t.Frames(30);  // 0.5 s
  EXPECT_NEAR(panel->transform().localScale().x, 2, 0.05);
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_NEAR(glow->GetComponent<Linker>()->color.a, 0.5, 0.05);
  EXPECT_EQ(linker().calls, 1);
  // 30 and 90 frames add up to 120, or 2 s.
  t.Frames(90);  // 2 s in: two whole passes
  EXPECT_EQ(linker().calls, 2);
  EXPECT_EQ(linker().count, 4);  // AddCount(2) twice
}

TEST_F(PanelTest, AOneShotStateHoldsItsLastPoseAndFiresItsEndEventOnce) {
  // Replaces the default state before any frame has run, so the single call counted below belongs
  // to the closing clip.
  animator().Play("PopUpAnimClose");
  t.Frames(60);
  EXPECT_FALSE(animator().isPlaying());
  EXPECT_NEAR(panel->transform().localPosition().y, -10, 1e-4);
  EXPECT_EQ(linker().calls, 1);
}

TEST_F(PanelTest, ADisabledControllerHoldsItsPoseAndFiresNothing) {
  // A few frames in, so that the scale held is one from within a pass; the 120 frames that follow
  // would otherwise fire two events.
  t.Frames(6);
  float scale = panel->transform().localScale().x;
  animator().SetEnabled(false);
  t.Frames(120);
  EXPECT_EQ(linker().calls, 0);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, scale);
}

TEST_F(PanelTest, AnUnknownStateChangesNothing) {
  LogCapture log;
  animator().Play("Spin");
  EXPECT_EQ(animator().currentState(), "PopupAnim");
  EXPECT_TRUE(log.Contains(LogType::Warning, "no state \"Spin\""));
}

}  // namespace
}  // namespace dv::test
