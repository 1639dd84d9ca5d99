/*
 * Checks how a chest reacts to the hero and to lava by calling its trigger handler directly,
 * without moving bodies into contact. ChestLab builds a level with the hero, one chest and an
 * object pool manager. The tests set the game's or the hero's state before the touch, because the
 * outcome depends on it, and step frames only where the reaction takes time.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/characters/Chest.h"
#include "game/characters/HeroLab.h"
#include "game/puzzle/ObjectPooler.h"
#include "game/puzzle/ObjectPoolerManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/ParticleEffect.h"

namespace {

using dv::test::HeroLab;

// The text starts with a comma because it is spliced into the lab's JSON after earlier objects.
// The pool manager comes along because the lava test counts destroy effects in its pool.
std::string ChestAt(bool falling) {
  return std::string(R"(, { "id": 86, "template": "templates/characters/chest.json", "name": "Chest",
           "position": [1.0, -4.08], "components": [ { "type": "Chest", "fallingChest": )") +
         (falling ? "true" : "false") + R"( } ] },
         { "id": 90, "name": "Pools", "components": [ { "type": "ObjectPoolerManager",
           "effectDestroyPrefab": { "template": "templates/effects/destroy.json" } } ] })";
}

struct ChestLab : HeroLab {
  Chest* chest = nullptr;
  // The quest type goes in as level JSON, so it is already set when the level loads. Any value
  // other than OPEN_CHEST is written as COLLECT.
  ChestLab(bool falling = false, MapLevelManager::QUEST_TYPE quest = MapLevelManager::QUEST_TYPE::OPEN_CHEST)
      : HeroLab(ChestAt(falling), "", std::string(R"(, "questType": ")") +
                                      (quest == MapLevelManager::QUEST_TYPE::OPEN_CHEST ? "OPEN_CHEST" : "COLLECT") +
                                      R"(")") {
    chest = engine.FindObject("Level/Chest")->GetComponent<Chest>();
  }
  dv::Collider& HeroBody() { return *hero->object().GetComponent<dv::BoxCollider>(); }
};

TEST(ChestTest, TheHerosTouchWinsFreezesTheChestAndOpensIt) {
  for (bool falling : {false, true}) {
    SCOPED_TRACE(falling);
    ChestLab lab(falling);
    // A chest that falls is not the map's target at the start; a resting one is.
    EXPECT_EQ(lab.map->trTarget.Get() == &lab.chest->transform(), !falling);
    lab.chest->OnTriggerEnter(lab.HeroBody());
    EXPECT_EQ(lab.game->gameState, GameManager::GAMESTATE::WIN);
    EXPECT_EQ(lab.chest->rig2d->constraints(), dv::kFreezePosition);
    EXPECT_TRUE(lab.hero->win);
    EXPECT_EQ(lab.Played("acOpenChest"), 1);
    dv::SkeletonAnimation& sa = *lab.chest->saChest;
    // Both stay -1 if the event never comes within the 90 frames (1.5 s), and the checks below
    // then fail.
    int opens = -1, sparkles = -1;
    for (int i = 1; i <= 90 && sparkles < 0; ++i) {
      lab.Frames(1);
      if (opens < 0 && sa.CurrentAnimationName() == "open") opens = i;
      if (lab.chest->_pOpenChest->object().activeSelf()) sparkles = i;
    }
    EXPECT_NEAR(opens, 12, 1);          // 0.2 s
    EXPECT_NEAR(sparkles, 12 + 36, 2);  // when the 0.6 s opening ends
    lab.chest->OnTriggerEnter(lab.HeroBody());  // each new touch repeats the reaction
    EXPECT_EQ(lab.Played("acOpenChest"), 2);
  }
}

// Lava destroys the chest and kills the hero under either quest type, but not once the hero is
// dead or the game is won. The first lava touch settles this for good.
TEST(ChestTest, TheFirstLavaDecidesWhetherTheChestAndTheHeroGo) {
  enum class Before { Nothing, HeroDead, Won };
  struct Case {
    Before before;
    MapLevelManager::QUEST_TYPE quest;
    bool destroyed;
  };
  using Q = MapLevelManager::QUEST_TYPE;
  for (const Case& c : {Case{Before::Nothing, Q::OPEN_CHEST, true}, Case{Before::Nothing, Q::COLLECT, true},
                        Case{Before::HeroDead, Q::OPEN_CHEST, false}, Case{Before::Won, Q::OPEN_CHEST, false}}) {
    // The tens digit of the trace is the earlier state and the rest is the quest, so a won game
    // shows as 20 plus the quest's value.
    SCOPED_TRACE(static_cast<int>(c.before) * 10 + static_cast<int>(c.quest));
    ChestLab lab(false, c.quest);
    if (c.before == Before::HeroDead) lab.hero->OnPlayerDie(true);
    if (c.before == Before::Won) lab.game->gameState = GameManager::GAMESTATE::WIN;
    dv::Collider& lava = lab.Thing("Lava", "Trap_Lava");
    lava.transform().SetPosition({1.3f, -3.9f, 0});
    lab.chest->OnTriggerEnter(lava);
    EXPECT_EQ(!lab.chest->object().activeSelf(), c.destroyed);
    // In the HeroDead case he is dead before the lava comes, so his state says nothing about the
    // chest there.
    EXPECT_EQ(lab.hero->pState == PlayerManager::P_STATE::DIE, c.destroyed || c.before == Before::HeroDead);
    int effects = 0;
    for (const auto& e : ObjectPoolerManager::Instance->effectDestroyPooler->PooledObjects)
      if (e->activeSelf()) {
        ++effects;
        EXPECT_NEAR(e->transform().position().x, 1.3f, 1e-4);  // where the lava touched
      }
    EXPECT_EQ(effects, c.destroyed ? 1 : 0);
    if (c.before == Before::Won) {  // the latch holds even once lava could kill again
      lab.game->gameState = GameManager::GAMESTATE::PLAYING;
      lab.chest->OnTriggerEnter(lava);
      EXPECT_TRUE(lab.chest->object().activeSelf());
      EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::PLAYING);
    }
  }
}

// One second is well past the 0.2 s after which a winning touch starts the opening, so a delayed
// reaction would show too.
TEST(ChestTest, TheHerosTouchAfterALossOpensNothing) {
  ChestLab lab;
  lab.game->gameState = GameManager::GAMESTATE::LOSE;
  lab.chest->OnTriggerEnter(lab.HeroBody());
  lab.Seconds(1);
  EXPECT_FALSE(lab.hero->win);
  EXPECT_NE(lab.chest->saChest->CurrentAnimationName(), "open");
}

}  // namespace
