/*
 * Runs pins inside a small PuzzleLab level and checks how they slide, turn back on contact, leave
 * the level and glide between two points. A move is started by setting beginMove directly, without
 * touch input, and then frames are run until the pin should have arrived. For a free pin,
 * beginMove tells whether it is under way and moveBack at rest tells which end it rests at. The
 * map's lstAllStick is checked beside the pin, because retiring a pin changes both.
 */
#include <gtest/gtest.h>

#include "PuzzleLab.h"
#include "platform/physics/RigidBody.h"

namespace dv::test {
namespace {

TEST(PinTest, ADirectionalPinSlidesAtTwiceItsSpeed) {
  for (auto [speed, expected] : {std::pair{2.0f, 4.0f}, std::pair{3.0f, 6.0f}}) {
    PuzzleLab lab(PinAt(10, "Pin", {0, 0}, R"("moveSpeed": )" + std::to_string(speed)));
    StickBarrier* pin = lab.Pin("Pin");
    float x0 = pin->transform().position().x;
    pin->beginMove = true;
    lab.Seconds(0.5);
    // For speed 2 the pin should cover 4 × 0.5 = 2 units, give or take 4 × 0.05 = 0.2, which is
    // about three frames of travel.
    EXPECT_NEAR(pin->transform().position().x - x0, expected * 0.5f, expected * 0.05f) << speed;
  }
}

TEST(PinTest, AHeadThatMeetsAPinSendsItBackToRestWhereItStarted) {
  // Pin_A slides right into the upright Pin_B.
  PuzzleLab lab(PinAt(10, "Pin_A", {-1.0f, 0}) + "," +
                    R"({ "id": 11, "template": "templates/puzzle/pin.json", "name": "Pin_B", "position": [1.8, 0],
                         "rotation": 90 })",
                R"(, "lstAllStick": [10, 11])");
  StickBarrier* a = lab.Pin("Pin_A");
  // Taken before the move starts, as the glide back is measured against it in local coordinates.
  Vector2 start = a->transform().localPosition().xy();
  a->beginMove = true;
  lab.Seconds(0.4);
  EXPECT_TRUE(a->moveBack);
  EXPECT_EQ(lab.Played("acFoundOtherStick"), 1);
  lab.Seconds(3);
  EXPECT_FALSE(a->beginMove);
  EXPECT_FALSE(a->moveBack);
  EXPECT_LE(Vector2::Distance(a->transform().localPosition().xy(), start), 0.003f);
  // Neither the contact nor the way back may take a pin off the key list.
  EXPECT_EQ(lab.map->lstAllStick.size(), 2u);
  // Still one: coming to rest adds no second contact sound.
  EXPECT_EQ(lab.Played("acFoundOtherStick"), 1);
}

TEST(PinTest, LeavingTheViewRetiresAPinOnlyWhenPlayingAndNotGoingBack) {
  struct Case {
    const char* what;
    bool playing, goingBack, retired;
  };
  for (Case c : {Case{"pushed out while playing", true, false, true}, Case{"gliding back", true, true, false},
                 Case{"after the outcome", false, false, false}}) {
    PuzzleLab lab(PinAt(10, "Pin", {0, 0}), R"(, "lstAllStick": [10])");
    StickBarrier* pin = lab.Pin("Pin");
    if (!c.playing) lab.game->gameState = GameManager::GAMESTATE::WIN;
    pin->transform().SetPosition({9, 0, 0});  // far out of view
    pin->moveBack = c.goingBack;
    // A glide back is a move as well, so both flags are set together to stand for it.
    pin->beginMove = c.goingBack;
    lab.Frames(2);
    EXPECT_EQ(!pin->object().activeSelf(), c.retired) << c.what;
    // Retired means switched off and also taken off the key list; the other two cases must show
    // neither.
    EXPECT_EQ(lab.map->lstAllStick.empty(), c.retired) << c.what;
  }
}

// Each case makes the trip to the end and back. The case with isMove2Pos may stop ten times
// further from its target than the local ones, 0.03 against 0.003.
TEST(PinTest, FreePinsGlideWithTheirToleranceAndAClampedStep) {
  struct Case {
    bool world;
    float speed;
    float tolerance;
  };
  for (Case c : {Case{false, 2, 0.003f}, Case{true, 2, 0.03f}, Case{false, 60, 0.003f}}) {
    std::string fields = R"("_moveType": "FREE", "vStartPos": [0, 0], "vEndPos": [0, 2], "moveSpeed": )" +
                         std::to_string(c.speed) + (c.world ? R"(, "isMove2Pos": true)" : "");
    PuzzleLab lab(PinAt(10, "Pin", {0, 0}, fields));
    StickBarrier* pin = lab.Pin("Pin");
    pin->beginMove = true;
    if (c.speed >= 50) {
      lab.Frames(3);  // 0.02 s × 60 ≥ 1: on the target in one step
      EXPECT_FLOAT_EQ(pin->transform().localPosition().y, 2);
    }
    lab.Seconds(6);
    EXPECT_FALSE(pin->beginMove);
    EXPECT_TRUE(pin->moveBack);  // resting at its end
    EXPECT_LE(std::fabs(pin->transform().localPosition().y - 2), c.tolerance);
    if (c.world) {
      // The body must be left without speed, or it would drift on after arriving.
      EXPECT_EQ(pin->_rig2D->velocity(), (Vector2{0, 0}));
    }
    pin->beginMove = true;  // touched again: back to the start
    lab.Seconds(6);
    EXPECT_FALSE(pin->beginMove);
    EXPECT_FALSE(pin->moveBack);
    EXPECT_LE(std::fabs(pin->transform().localPosition().y), c.tolerance);
  }
}

TEST(PinTest, SaveEndPosSnapsBackToTheStart) {
  PuzzleLab lab(PinAt(10, "Pin", {0, 0}, R"("_moveType": "FREE")"));
  StickBarrier* pin = lab.Pin("Pin");
  pin->vStartPos = {0, 0};
  pin->transform().SetLocalPosition({1, 1, 0});
  pin->SaveEndPos();
  EXPECT_EQ(pin->vEndPos, (Vector2{1, 1}));
  EXPECT_EQ(pin->vStartPos, (Vector2{1, 1}));  // a start still at (0, 0) takes the end
  // A start other than (0, 0) is kept, and the pin is put back on it once the end is recorded.
  pin->vStartPos = {0.5f, 0};
  pin->transform().SetLocalPosition({2, 1, 0});
  pin->SaveEndPos();
  EXPECT_EQ(pin->transform().localPosition(), (Vector3{0.5f, 0, 0}));
}

}  // namespace
}  // namespace dv::test
