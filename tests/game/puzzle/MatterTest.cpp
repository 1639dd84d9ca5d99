/*
 * Builds small levels from JSON text, runs them for a set time and checks how units, gems, gas, a
 * saw and an arrow behave. PuzzleLab takes the level's objects as list items, and the tests find
 * them by a path under "Level". Frames or Seconds moves time on, then component state is read.
 * Where a result lags its cause, state is read at the change and again after the delay, so the
 * order of the waits matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PuzzleLab.h"
#include "TestSupport.h"
#include "game/puzzle/GasController.h"
#include "game/puzzle/Saw.h"
#include "game/puzzle/SpawnObject.h"
#include "game/puzzle/Unit.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LiquidDrop.h"
#include "platform/render/LiquidSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace dv::test {
namespace {

// Returns one JSON object with no comma around it, so callers join several themselves. An empty
// name leaves the field out.
std::string UnitAt(int id, const char* kind, Vector2 at, const std::string& name = "") {
  return R"({ "id": )" + std::to_string(id) + R"(, "template": "templates/units/)" + kind + R"(.json", "position": [)" +
         std::to_string(at.x) + ", " + std::to_string(at.y) + "]" +
         (name.empty() ? "" : R"(, "name": ")" + name + "\"") + " }";
}

Unit* UnitOf(PuzzleLab& lab, const std::string& path) {
  SceneObject* o = lab.engine.FindObject("Level/" + path);
  return o ? o->GetComponent<Unit>() : nullptr;
}

TEST(MatterTest, LavaOnWaterHardensBothAndTheWaterTouchingTheNewStone) {
  // A lava unit drops on a water unit resting on a shelf, another water unit beside it.
  PuzzleLab lab(R"({ "id": 9, "name": "Shelf", "position": [0, -1], "components": [ { "type": "BoxCollider", "size": [3, 0.2] } ] },)" +
                    UnitAt(10, "water", {0, -0.75f}, "W1") + "," + UnitAt(11, "water", {0.26f, -0.75f}, "W2") + "," +
                    UnitAt(12, "water", {2.5f, -0.75f}, "Far") + "," + UnitAt(20, "lava", {0, 0.5f}, "L1"),
                R"(, "waterObj": null)");
  lab.game->matStone = lab.engine.assets().Load<PhysicsMaterial>("physics/stone.json");
  Unit* water = UnitOf(lab, "W1");
  Unit* lava = UnitOf(lab, "L1");
  ASSERT_TRUE(water && lava);
  auto* drop = dynamic_cast<LiquidDrop*>(water->sp.Get());
  ASSERT_TRUE(drop && drop->liquid);
  LiquidSystem& liquids = lab.engine.Extension<LiquidSystem>();
  // The three water units share one liquid and the lava's drop is not in it. Counted before the
  // contact, as a base for the later comparison.
  const size_t waterDrops = liquids.DropsOf(drop->liquid.Get());
  EXPECT_EQ(waterDrops, 3u);
  // Stops at the frame of the contact, so that the 0.1 s delay below is measured from the
  // hardening itself; 60 frames is the limit if it does not happen.
  for (int i = 0; i < 60 && !water->activeChangeStone; ++i) lab.Frames(1);
  ASSERT_TRUE(water->activeChangeStone);
  EXPECT_TRUE(lava->activeChangeStone);
  // Layer and surface at once; the stone look 0.1 s later.
  EXPECT_EQ(water->object().layer(), 9);
  EXPECT_EQ(water->colliderBegin->material().Get(), lab.game->matStone.Get());
  EXPECT_FALSE(water->stone->activeSelf());
  // Past the 0.1 s delay, but early enough that W2's drop is still in the liquid: the count of
  // exactly one less depends on that.
  lab.Seconds(0.15);
  EXPECT_TRUE(water->stone->activeSelf());
  EXPECT_FALSE(water->sp->object().activeSelf());
  EXPECT_EQ(liquids.DropsOf(drop->liquid.Get()), waterDrops - 1);  // the stone is no longer liquid
  EXPECT_FALSE(lava->check->activeSelf());  // the lava contact is gone with the heat
  lab.Seconds(0.3);
  EXPECT_TRUE(UnitOf(lab, "W2")->activeChangeStone);  // it touched the new stone
  EXPECT_FALSE(UnitOf(lab, "Far")->activeChangeStone);
}

TEST(MatterTest, AFallingStoneDoesNotHardenLava) {
  for (bool falling : {true, false}) {
    // The two stones share tag, shape and place, and neither has a RigidBody. The name alone
    // decides: "Rock" hardens the lava and "FallingStone" does not.
    std::string stone = std::string(R"({ "id": 9, "name": ")") + (falling ? "FallingStone" : "Rock") +
                        R"(", "tag": "Tag_Stone", "position": [0, -1],
        "components": [ { "type": "BoxCollider", "size": [3, 0.2] } ] })";
    PuzzleLab lab(stone + "," + UnitAt(20, "lava", {0, -0.5f}, "L1"));
    lab.Seconds(0.5);
    EXPECT_EQ(UnitOf(lab, "L1")->activeChangeStone, !falling) << falling;
  }
}

TEST(MatterTest, TheGemBudgetIsWhatMayBurnBeforeTheLevelIsLost) {
  // The pairs agree with seven tenths of the gems, rounded up: 5 gives 3.5 and so 4, 3 gives 2.1
  // and so 3.
  for (auto [gems, budget] : {std::pair{10, 7}, std::pair{5, 4}, std::pair{3, 3}, std::pair{1, 1}, std::pair{0, 0}}) {
    std::string ids, units;
    for (int i = 0; i < gems; ++i) {
      ids += (i ? "," : "") + std::to_string(100 + i);
      units += R"(, { "id": )" + std::to_string(100 + i) + R"(, "name": "Gem", "components": [ { "type": "Gems" } ] })";
    }
    // "Spare" comes first among the children because each gem's text starts with a comma; with 0
    // gems the list is still valid JSON.
    PuzzleLab lab(R"({ "id": 50, "name": "Gems", "components": [ { "type": "SpawnObject", "_spawnType": "GEMS",
                     "gGems": [)" + ids + R"(] } ], "children": [ { "id": 99, "name": "Spare" })" + units + " ] }");
    EXPECT_EQ(lab.game->totalGems, budget) << gems;
  }
}

TEST(MatterTest, GasIsPushedAtItsFirstFrameThenOnceASecond) {
  PuzzleLab lab(R"({ "id": 50, "name": "Gas", "components": [ { "type": "SpawnObject", "_spawnType": "GAS", "gGems": [60] } ],
                     "children": [ { "id": 60, "name": "Puff", "components": [
                       { "type": "RigidBody", "bodyType": "dynamic", "gravityScale": 0 },
                       { "type": "CircleCollider", "radius": 0.2 },
                       { "type": "GasController", "rid": 60, "speedMove": 1.2 } ] } ] })");
  auto* gas = lab.engine.FindObject("Level/Gas/Puff")->GetComponent<GasController>();
  // Already pushed on the lab's first frames: a fresh second to wait, and a new heading.
  EXPECT_NEAR(gas->timeFly, 1.0f, 0.05f);
  EXPECT_NEAR(gas->rid->velocity().Magnitude(), 1.2f, 0.05f);
  int pushes = 0;
  float last = gas->timeFly;
  for (int i = 0; i < 200; ++i) {  // 3.3 s
    lab.Frames(1);
    // The timer runs down between pushes and is set back at a push, so a rise marks one. At 60
    // frames a second, 200 frames leave room for three.
    if (gas->timeFly > last) ++pushes;
    last = gas->timeFly;
  }
  EXPECT_EQ(pushes, 3);
}

// A kind of unit with engine hooks of its own.
class SteppingUnit : public Unit {
 public:
  int steps = 0, frames = 0;
  void OnFixedStep() override { ++steps; }
  void OnUpdate() override { ++frames; }
};

TEST(MatterTest, AKindOfUnitGetsTheEngineHooksItOverrides) {
  TestEngine t;
  auto* unit = t.engine.CreateObject("Unit")->AddComponent<SteppingUnit>();
  // A frame of 0.02 s is as long as one fixed step, so three frames give three calls of both
  // hooks.
  t.Frames(3, 0.02);
  EXPECT_EQ(unit->steps, 3);
  EXPECT_EQ(unit->frames, 3);
}

TEST(MatterTest, ASawTurnsTenDegreesASecondPerSpeed) {
  PuzzleLab lab(R"({ "id": 70, "name": "Saw", "components": [ { "type": "Saw", "RotationSpeed": 18 } ] })");
  auto* saw = lab.engine.FindObject("Level/Saw")->GetComponent<Saw>();
  float start = saw->transform().localRotation();
  lab.Seconds(1);
  // 18 times ten degrees is 180 in one second; the tolerance of 3 is one frame's turn at 60 frames
  // a second.
  EXPECT_NEAR(saw->transform().localRotation() - start, 180, 3);
}

TEST(MatterTest, AnArrowThatHitsAWallGoesBackToItsPool) {
  PuzzleLab lab(R"({ "id": 9, "name": "Wall", "position": [-2, 0], "components": [ { "type": "BoxCollider", "size": [0.3, 4] } ] },
                   { "id": 10, "template": "templates/puzzle/arrow.json", "position": [1, 0] })");
  SceneObject* arrow = lab.engine.FindObject("Level/Arrow");
  ASSERT_NE(arrow, nullptr);
  // At 4 units a second the arrow is near x = -1 after 0.5 s, short of the wall's face at -1.85.
  // After a full second it would be at -3, well past it.
  arrow->GetComponent<RigidBody>()->SetVelocity({-4, 0});
  lab.Seconds(0.5);
  EXPECT_TRUE(arrow->activeSelf());  // still on its way
  lab.Seconds(0.5);
  EXPECT_FALSE(arrow->activeSelf());
}

TEST(MatterTest, PetrifyingTwiceChangesOnce) {
  PuzzleLab lab(UnitAt(10, "water", {0, 0}, "W"));
  Unit* w = UnitOf(lab, "W");
  size_t before = lab.engine.routines().count();
  w->ChangeStone();
  w->ChangeStone();
  // One hardening starts one routine. No frame runs between the two counts, so a second routine
  // from the repeated call would still be there to see.
  EXPECT_EQ(lab.engine.routines().count(), before + 1);
}

}  // namespace
}  // namespace dv::test
