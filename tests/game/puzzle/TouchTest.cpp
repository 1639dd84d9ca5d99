/*
 * Feeds presses, moves and releases into a PuzzleLab level and checks what they start, cut or
 * show. Where the frames fall between the events matters: a press and a move with a frame between
 * them make a drag, while a press and release before one frame make a tap. Pins react to either,
 * ropes only to a drag, and nothing reacts once the game has left play. Sounds are counted to show
 * that one gesture acts once.
 */
#include <gtest/gtest.h>

#include "PuzzleLab.h"
#include "game/puzzle/RopeManager.h"
#include "game/puzzle/TouchManager.h"
#include "platform/render/TrailRenderer.h"

namespace dv::test {
namespace {

// Two directional pins side by side, both key pins; and an optional rope.
const std::string kTwoPins = PinAt(10, "Pin_A", {0, 1}) + "," + PinAt(11, "Pin_B", {0, -1});
// Two objects, the rope and a RopeManager, without a trailing comma so that more can be joined on.
const std::string kRope =
    R"({ "id": 30, "template": "templates/puzzle/rope.json", "name": "Rope_1", "position": [1.5, 3] },
       { "id": 31, "name": "Ropes", "components": [ { "type": "RopeManager" } ] })";

TEST(TouchTest, APressOnAnIdlePinStartsItWithOneSound) {
  PuzzleLab lab(kTwoPins, R"(, "lstAllStick": [10, 11])");
  lab.Press({0.5f, 1});
  lab.Frames(1);
  lab.Release({0.5f, 1});
  lab.Frames(1);
  EXPECT_TRUE(lab.Pin("Pin_A")->beginMove);
  EXPECT_FALSE(lab.Pin("Pin_B")->beginMove);
  EXPECT_EQ(lab.Played("acMoveStick"), 1);  // the press frame's drag hits it again, to no effect
}

TEST(TouchTest, AFastSwipeAcrossTwoPinsStartsOnlyTheFirstAlongTheWay) {
  PuzzleLab lab(kTwoPins);
  lab.Press({-1.0f, 2});
  lab.Frames(1);
  // The pins lie at y 1 and -1 and the finger jumps from 2 to -2, so neither end point touches a
  // pin. Only a check along the whole path finds them, and it must stop at the first.
  lab.Move({-1.0f, -2});  // one frame's move crosses Pin_A, then Pin_B
  lab.Frames(1);
  EXPECT_TRUE(lab.Pin("Pin_A")->beginMove);
  EXPECT_FALSE(lab.Pin("Pin_B")->beginMove);
}

TEST(TouchTest, NothingActsOutsidePlay) {
  PuzzleLab lab(kTwoPins);
  lab.game->gameState = GameManager::GAMESTATE::LOSE;
  lab.Press({0.5f, 1});
  lab.Frames(1);
  EXPECT_FALSE(lab.Pin("Pin_A")->beginMove);
}

TEST(TouchTest, AFreePinLeavesTheKeyListOnItsFirstTouch) {
  PuzzleLab lab(PinAt(10, "Free", {0, 1}, R"("_moveType": "FREE", "vStartPos": [0, 1], "vEndPos": [0, 2])"),
                R"(, "lstAllStick": [10])");
  lab.Press({0.5f, 1});
  lab.Frames(1);
  lab.Release({0.5f, 1});
  lab.Frames(1);
  // The pin stands on the key list when the level starts, so an empty list shows that the touch
  // took it off.
  EXPECT_TRUE(lab.map->lstAllStick.empty());
  EXPECT_EQ(lab.Played("acMoveStickClick"), 1);
}

TEST(TouchTest, ASwipeAcrossARopeHidesTheWholeRopeAndWhatHungFalls) {
  PuzzleLab lab(kRope);
  lab.Seconds(0.5);  // the rope settles
  SceneObject* rope = lab.engine.FindObject("Level/Rope_1/Rope");
  SceneObject* stone = lab.engine.FindObject("Level/Rope_1/Stone");
  ASSERT_TRUE(rope && stone);
  // Measured after settling, so that the rope's first stretch is not mistaken for the fall.
  float hanging = stone->transform().position().y;
  lab.Press({1.0f, 2.5f});
  lab.Frames(1);
  lab.Move({2.0f, 2.5f});
  lab.Frames(1);
  // The swipe at y 2.5 crosses the rope in one place, yet each of its parts must go.
  for (const auto& child : rope->children()) EXPECT_FALSE(child->activeSelf()) << child->name();
  EXPECT_EQ(lab.Played("acCutRope"), 1);
  lab.Seconds(0.5);
  EXPECT_LT(stone->transform().position().y, hanging - 0.5f);
}

TEST(TouchTest, APressAndReleaseInOneFrameStartsAPinButNeverCutsARope) {
  PuzzleLab lab(kRope + "," + PinAt(10, "Pin_A", {-1, -2}));
  lab.Seconds(0.5);
  SceneObject* node = lab.engine.FindObject("Level/Rope_1/Rope/Node_2");
  ASSERT_NE(node, nullptr);
  Vector2 onRope = node->transform().position().xy();
  // The same tap is made on a rope node and then on the pin, so the pin shows that such a tap does
  // register.
  for (Vector2 at : {onRope, Vector2{-0.5f, -2}}) {
    lab.Press(at);
    lab.Release(at);
    lab.Frames(1);
  }
  EXPECT_TRUE(node->activeSelf());
  EXPECT_TRUE(lab.Pin("Pin_A")->beginMove);
}

TEST(TouchTest, TheTrailShowsOnlyWhileDraggingInARopeLevel) {
  for (bool ropeLevel : {false, true}) {
    PuzzleLab lab(ropeLevel ? kRope : kTwoPins);
    TouchManager* touch = lab.engine.FindComponent<TouchManager>();
    ASSERT_TRUE(touch && touch->trail);
    SceneObject& trail = touch->trail->object();
    EXPECT_FALSE(trail.activeSelf());
    // The drag stays in the lower left of the view, away from the pins at y 1 and -1, and inside
    // the edge at x -2.81.
    lab.Press({-2.5f, -3});
    lab.Frames(1);
    lab.Move({-2.0f, -3});
    lab.Frames(1);
    EXPECT_EQ(trail.activeSelf(), ropeLevel);
    lab.Release({-2.0f, -3});
    lab.Frames(1);
    EXPECT_FALSE(trail.activeSelf());
  }
}

}  // namespace
}  // namespace dv::test
