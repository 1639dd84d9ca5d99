/*
 * Checks which widget receives a press and when a press and release add up to a click. The fixture
 * places buttons on a test canvas, each raising a counter owned by the test, and pointer events
 * are then sent at canvas points. A press belongs to the topmost target under it, and it becomes a
 * click only if the release finds that same button still under the pointer and the press not
 * dropped in between.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextWidget.h"

namespace dv::test {
namespace {

struct Routing : ::testing::Test {
  UiScene s;
  // The listener holds a reference to clicks, so the counter must live as long as the button can
  // still be clicked. Creation order matters too: a later sibling lies on top.
  ButtonWidget* Button(const std::string& name, Vector2 centre, Vector2 size, int& clicks, SceneObject* parent = nullptr) {
    SceneObject* o = s.Box(name, centre, size, parent);
    o->AddComponent<ImageWidget>();
    auto* b = o->AddComponent<ButtonWidget>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
};

TEST_F(Routing, ThePressGoesToTheTopmostButtonOnly) {
  int below = 0, above = 0;
  Button("Below", {300, 600}, {200, 200}, below);
  Button("Above", {350, 600}, {200, 200}, above);  // later sibling: drawn and hit on top
  // Below covers x 200 to 400 and Above 250 to 450, so 380 lies in both and 220 only in Below.
  s.Click({380, 600});  // where both overlap
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  s.Click({220, 600});  // only the lower one
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1);
}

TEST_F(Routing, ALabelOnAButtonPassesThePressToItsButton) {
  int clicks = 0;
  ButtonWidget* b = Button("Btn", {360, 640}, {300, 100}, clicks);
  SceneObject* label = s.t.engine.CreateObject("Label", &b->object());
  label->AddComponent<RectLayout>()->Stretch();
  auto* text = label->AddComponent<TextWidget>();
  text->text = "PLAY";
  // Makes the label a target itself, so the press lands on the text first and has to be passed up
  // to the button.
  text->raycastTarget = true;
  s.Click({360, 640});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, WhatIsUnderAnInactiveOrDisabledObjectIsNotHit) {
  int clicks = 0;
  SceneObject* popup = s.Box("Popup", {360, 640}, {400, 400});
  // The popup's lower left corner is at (160, 440), so local (200, 200) is (360, 640) on the
  // canvas, where the clicks go.
  Button("Inside", {200, 200}, {100, 100}, clicks, popup);  // popup-local: centred on the popup
  popup->SetActive(false);
  s.Click({360, 640});
  EXPECT_EQ(clicks, 0);
  popup->SetActive(true);
  s.Click({360, 640});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, APlainImageOrANonInteractableButtonOnTopSwallowsThePress) {
  int below = 0, disabled = 0;
  Button("Below", {360, 640}, {200, 200}, below);
  SceneObject* cover = s.Box("Cover", {360, 640}, {100, 100});
  cover->AddComponent<ImageWidget>();
  s.Click({360, 640});
  EXPECT_EQ(below, 0);
  // An image stops presses only while it is a raycast target; with this off the same click reaches
  // the button below.
  cover->GetComponent<ImageWidget>()->raycastTarget = false;
  s.Click({360, 640});
  EXPECT_EQ(below, 1);

  ButtonWidget* off = Button("Off", {360, 640}, {100, 100}, disabled);
  // A button that is not interactable still takes the press, so below stays at 1.
  off->interactable = false;
  s.Click({360, 640});
  EXPECT_EQ(disabled, 0);
  EXPECT_EQ(below, 1);
}

TEST_F(Routing, AReleaseOutsideTheButtonCancelsTheClick) {
  int clicks = 0;
  ButtonWidget* b = Button("Btn", {360, 640}, {200, 100}, clicks);
  s.Press({360, 640});
  EXPECT_TRUE(b->pressed());
  // The button ends at y 690, so 900 is well outside it.
  s.Drag({360, 900});
  s.Release({360, 900});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->pressed());
  // Pressed outside, released inside: not a click either.
  s.Press({360, 900});
  s.Release({360, 640});
  EXPECT_EQ(clicks, 0);
  // Leaving and coming back before the release still clicks.
  s.Press({360, 640});
  s.Drag({360, 900});
  s.Release({360, 640});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, APressAndReleaseInOneFrameIsAClick) {
  int clicks = 0;
  Button("Btn", {360, 640}, {200, 100}, clicks);
  // Both events are queued before the one frame runs, so a tap shorter than a frame must not be
  // lost.
  s.input.PushPointerDown(0, {360, 640});
  s.input.PushPointerUp(0, {360, 640});
  s.t.Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, ListenersRemovedInCodeAreNotCalledAndTheRawPointerStaysReadable) {
  int clicks = 0, second = 0;
  ButtonWidget* b = Button("Btn", {360, 640}, {200, 100}, clicks);
  int handle = b->onClick.AddListener([&second] { ++second; });
  b->onClick.RemoveListener(handle);
  s.Press({360, 640});
  // Game code still sees the raw pointer over a widget.
  EXPECT_TRUE(s.input.GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  s.Release({360, 640});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(Routing, AButtonThatGoesInactiveWhilePressedDoesNotClick) {
  int clicks = 0;
  ButtonWidget* b = Button("Btn", {360, 640}, {200, 100}, clicks);
  s.Press({360, 640});
  b->object().SetActive(false);
  // This frame runs while the button is inactive and drops the press. Making it active again
  // before the release does not bring the press back.
  s.t.Frames(1);
  b->object().SetActive(true);
  s.Release({360, 640});
  EXPECT_EQ(clicks, 0);
}

TEST_F(Routing, AThrowingListenerIsLoggedAndTheUiGoesOn) {
  int clicks = 0;
  Button("Btn", {360, 640}, {200, 100}, clicks);
  LogCapture log;
  ButtonWidget* other = Button("Other", {360, 200}, {200, 100}, clicks);
  // Added after the counting listener, so the count goes up before the throw. The final 2 is one
  // click from each button.
  other->onClick.AddListener([] { throw std::runtime_error("boom"); });
  s.Click({360, 200});
  EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
  s.Click({360, 640});
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace dv::test
