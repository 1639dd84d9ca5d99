#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchPointer.h"

namespace {

using Phase = dv::TouchPointer::Phase;

// One finger is the finger: its press, drag and release are the primary pointer's;
// a second finger on the glass changes nothing.
TEST(TouchPointerTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
  dv::test::TestEngine t;
  dv::InputSystem& input = t.engine.Extension<dv::InputSystem>();
  dv::TouchPointer touch;
  struct Step {
    Phase phase;
    int64_t finger;
    dv::Vector2 at;
    bool down, held, up;
    dv::Vector2 position;
  };
  const Step steps[] = {
      {Phase::Down, 7, {100, 200}, true, true, false, {100, 200}},
      {Phase::Down, 8, {600, 900}, false, true, false, {100, 200}},   // a second finger: nothing
      {Phase::Move, 8, {650, 950}, false, true, false, {100, 200}},
      {Phase::Move, 7, {140, 260}, false, true, false, {140, 260}},
      {Phase::Up, 8, {650, 950}, false, true, false, {140, 260}},     // the second lifts: still held
      {Phase::Up, 7, {150, 270}, false, false, true, {150, 270}},
      {Phase::Move, 7, {10, 10}, false, false, false, {150, 270}},    // after the lift: no hover drag
      {Phase::Down, 8, {300, 300}, true, true, false, {300, 300}},    // now any finger is the finger
  };
  int i = 0;
  for (const Step& s : steps) {
    touch.OnFinger(s.phase, s.finger, s.at, input);
    t.Frames(1);
    EXPECT_EQ(input.GetMouseButtonDown(0), s.down) << i;
    EXPECT_EQ(input.GetMouseButton(0), s.held) << i;
    EXPECT_EQ(input.GetMouseButtonUp(0), s.up) << i;
    EXPECT_EQ(input.mousePosition().xy(), s.position) << i;
    ++i;
  }
}

}  // namespace
