#include <gtest/gtest.h>

#include <algorithm>

#include "game/characters/PlayerManager.h"
#include "game/puzzle/PuzzleLab.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/RigidBody.h"

namespace {

using dv::test::PinAt;
using dv::test::PuzzleLab;

// A hero standing on a floor (layer 9) at x = -2, facing right, with his probe
// points; blockers are on layer 13. `more` adds objects to the level.
std::string HeroLevel(const std::string& more = "", const std::string& heroFields = "") {
  return PinAt(10, "Pin_A", {2.0f, 3.0f}, R"("key": true)") + R"(,
    { "id": 60, "name": "Floor", "layer": 9, "position": [0, -4.5],
      "components": [ { "type": "BoxCollider", "size": [12, 0.4] } ] },
    { "id": 50, "name": "Hero", "tag": "BodyPlayer", "layer": 12, "position": [-2, -3.79],
      "components": [
        { "type": "RigidBody", "bodyType": "dynamic", "mass": 1, "constraints": "freezeRotation" },
        { "type": "BoxCollider", "size": [0.5, 1], "material": "physics/hero.json" },
        { "type": "PlayerManager", "_rig2D": 50, "moveSpeed": 1.5, "lmColl": [13], "lmMapObject": [9],
          "body": 51, "ground": 52, "leftCheckStick": 53, "rightCheckStick": 54, "leftJump": 55, "rightJump": 56,
          "saPlayer": 57, "str_idle": "idle", "str_Move": "walk", "str_MoveWithSword": "walk", "str_Blink": "blink",
          "str_Win": "win", "str_Lose": "die", "str_Att": "attack")" +
         heroFields + R"( } ],
      "children": [
        { "id": 51, "name": "body", "position": [0, 0] },
        { "id": 52, "name": "ground", "position": [0, -0.45] },
        { "id": 53, "name": "leftCheckStick", "position": [-0.5, 0] },
        { "id": 54, "name": "rightCheckStick", "position": [0.5, 0] },
        { "id": 55, "name": "leftJump", "position": [-0.45, -0.45] },
        { "id": 56, "name": "rightJump", "position": [0.45, -0.45] },
        { "id": 57, "name": "Skeleton", "position": [0, -0.5],
          "components": [ { "type": "SkeletonAnimation", "skeletonDataAsset": "anim/hero.json" } ] } ] } )" +
         more;
}

struct HeroLab : PuzzleLab {
  PlayerManager* hero = nullptr;
  explicit HeroLab(const std::string& more = "", const std::string& heroFields = "")
      : PuzzleLab(HeroLevel(more, heroFields), R"(, "lstAllStick": [10])") {
    hero = PlayerManager::Instance.Get();
  }
  void LastPinGone() { map->lstAllStick.clear(); }
  dv::Vector2 velocity() { return hero->_rig2D->velocity(); }
};

TEST(PlayerManagerTest, HeStaysIdleWhileAKeyPinRemainsAndWalksAQuarterSecondAfter) {
  HeroLab lab;
  ASSERT_TRUE(lab.hero);
  ASSERT_TRUE(lab.game->playerMove);
  lab.Seconds(1);
  EXPECT_FALSE(lab.hero->beginMove);
  EXPECT_NEAR(lab.velocity().x, 0, 1e-4);
  EXPECT_EQ(lab.game->gTargetFollow.Get(), &lab.hero->object());
  lab.LastPinGone();
  lab.Seconds(0.2);
  EXPECT_FALSE(lab.hero->beginMove);
  lab.Seconds(0.15);
  EXPECT_TRUE(lab.hero->beginMove);
  EXPECT_TRUE(lab.hero->isMoveRight);
  EXPECT_FALSE(lab.hero->isMoveLeft);
  lab.Seconds(0.2);
  EXPECT_NEAR(lab.velocity().x, 1.5, 1e-3);
}

TEST(PlayerManagerTest, WithoutKeyPinsHeNeverMoves) {
  PuzzleLab lab(HeroLevel());  // the pin is not listed: the level has no key pins
  ASSERT_FALSE(lab.game->playerMove);
  lab.Seconds(2);
  PlayerManager* hero = PlayerManager::Instance.Get();
  EXPECT_FALSE(hero->beginMove);
  EXPECT_FALSE(hero->hitDown);  // not even probed
}

TEST(PlayerManagerTest, StonesAndBlockersAtFootHeightMakeHimJumpOnlyWhenTheyShould) {
  struct Case {
    const char* tag;
    const char* name;
    bool jumps;
  };
  for (const Case& c : {Case{"Tag_Stone", "Stone", true}, Case{"Tag_Stone", "FallingStone", false},
                        Case{"Chan", "Blocker", true}, Case{"Wall_Bottom", "Wall_Bottom", false},
                        Case{"Untagged", "Box", false}}) {
    SCOPED_TRACE(c.name);
    HeroLab lab(std::string(R"(, { "id": 70, "name": ")") + c.name + R"(", "tag": ")" + c.tag +
                R"(", "layer": 9, "position": [-1.0, -4.2],
                   "components": [ { "type": "BoxCollider", "size": [0.2, 0.2] } ] })");
    lab.LastPinGone();
    float highest = 0;
    int jumps = 0;
    bool wasJumping = false;
    for (int i = 0; i < 90; ++i) {
      lab.Frames(1);
      highest = std::max(highest, lab.velocity().y);
      if (lab.hero->isJump && !wasJumping) ++jumps;
      wasJumping = lab.hero->isJump;
    }
    EXPECT_EQ(highest > 3.0f, c.jumps) << highest;
    EXPECT_LE(jumps, c.jumps ? 1 : 0);
  }
}

TEST(PlayerManagerTest, ABlockerStopsHimUnarmedAndNotArmed) {
  const std::string wall = R"(, { "id": 70, "name": "Chamber", "layer": 13, "position": [-1.2, -3.79],
                              "components": [ { "type": "BoxCollider", "size": [0.2, 1.0], "isTrigger": true } ] })";
  for (bool armed : {false, true}) {
    SCOPED_TRACE(armed);
    HeroLab lab(wall);
    lab.LastPinGone();
    if (armed) {
      lab.hero->isTakeSword = true;
      lab.hero->beginMove = lab.hero->isMoveRight = true;  // as a zone sets him walking
    }
    lab.Seconds(1.5);
    EXPECT_TRUE(lab.hero->beginMove);
    if (armed) {
      EXPECT_NEAR(lab.velocity().x, 1.5, 1e-3);
    } else {
      EXPECT_TRUE(lab.hero->hit2D);
      EXPECT_NEAR(lab.velocity().x, 0, 1e-4);
    }
  }
}

TEST(PlayerManagerTest, AChangeDirZoneTurnsHimAndStartsHimOnlyWhenArmed) {
  for (bool armed : {false, true}) {
    SCOPED_TRACE(armed);
    HeroLab lab;
    lab.hero->isTakeSword = armed;
    dv::SceneObject* zone = lab.engine.CreateObject("ChangeDir");
    zone->transform().SetLocalScale({-1, 1, 1});
    lab.hero->OnChangeDir(*zone);
    EXPECT_TRUE(lab.hero->isMoveLeft);
    EXPECT_FALSE(lab.hero->isMoveRight);
    EXPECT_EQ(lab.hero->beginMove, armed);
  }
}

TEST(PlayerManagerTest, HeBlinksEveryTwoSecondsOfIdlingAndWalkingPausesTheTimer) {
  HeroLab lab;
  dv::AnimationState& state = lab.hero->saPlayer->state();
  std::vector<int> blinks;  // frames at which a blink was set on track 1
  dv::TrackEntry* first = state.GetCurrent(1);  // the blink of going idle
  ASSERT_TRUE(first);
  float last = first->trackTime();
  auto watch = [&](int frames, int offset) {
    for (int i = 0; i < frames; ++i) {
      lab.Frames(1);
      dv::TrackEntry* t = state.GetCurrent(1);
      if (t && t->trackTime() < last) blinks.push_back(offset + i);
      last = t ? t->trackTime() : 1e9f;
    }
  };
  watch(300, 0);  // 5 s idle
  ASSERT_EQ(blinks.size(), 2u);
  EXPECT_NEAR(blinks[0], 120, 3);
  EXPECT_NEAR(blinks[1], 240, 3);
  float kept = lab.hero->timeBlink;
  lab.LastPinGone();
  lab.Seconds(1);
  ASSERT_EQ(state.GetCurrent(0)->animationName(), "walk");
  EXPECT_NEAR(lab.hero->timeBlink, kept, 0.3f);  // only the quarter second before he starts counts
}

TEST(PlayerManagerTest, PlayingTheCurrentAnimationDoesNotRestartIt) {
  HeroLab lab;
  lab.Seconds(0.5);
  dv::TrackEntry* idle = lab.hero->saPlayer->state().GetCurrent(0);
  ASSERT_TRUE(idle);
  float time = idle->trackTime();
  lab.hero->PlayAnim("idle", true);
  EXPECT_EQ(lab.hero->saPlayer->state().GetCurrent(0), idle);
  EXPECT_FLOAT_EQ(idle->trackTime(), time);
  lab.hero->PlayAnim("walk", true);
  EXPECT_EQ(lab.hero->saPlayer->state().GetCurrent(0)->animationName(), "walk");
}

}  // namespace
