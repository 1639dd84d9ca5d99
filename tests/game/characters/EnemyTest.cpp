/*
 * Sets enemies against a hero on a small lab level and checks who sees, chases, strikes and kills
 * whom. Each test joins JSON fragments for the extra objects and hands them to the lab, which has
 * the level ready when its constructor returns. Some tests then step frames and note when a blow
 * or shot lands; others call a trigger handler directly, so that one contact is judged alone.
 * Results are read from the enemy's state, animation and velocity and from the game's kill count.
 * Arrows and destroy effects come from pools reached through a global instance, so tests that use
 * them add the pools to the scene.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/characters/EnemyBase.h"
#include "game/characters/HeadEnemy.h"
#include "game/characters/HeroLab.h"
#include "game/characters/HostageManager.h"
#include "game/characters/Sword.h"
#include "game/puzzle/ObjectPooler.h"
#include "game/puzzle/ObjectPoolerManager.h"
#include "platform/anim/SkeletonAnimation.h"

namespace {

using dv::test::HeroLab;

// An enemy of the shipped templates standing on the lab's floor (its top is at -4.3).
std::string EnemyAt(int id, const std::string& kind, float x, const std::string& fields = "", float y = -3.85f) {
  // The fragment opens with a comma because it is appended to a list of objects, and extra fields
  // land inside the enemy's own component. A monster stands 0.15 higher than the others: the
  // default y of -3.85 becomes -3.70. An unknown kind throws from at().
  static const std::map<std::string, std::string> types = {
      {"melee", "EnemyMelee"}, {"range", "EnemyRange"}, {"monster", "EnemyMonster"}};
  return R"(, { "id": )" + std::to_string(id) + R"(, "template": "templates/characters/enemy_)" + kind +
         R"(.json", "name": "Enemy)" + std::to_string(id) + R"(", "position": [)" + std::to_string(x) + ", " +
         std::to_string(kind == "monster" ? y + 0.15f : y) + R"(], "components": [ { "type": ")" + types.at(kind) +
         R"(")" + (fields.empty() ? "" : ", " + fields) + " } ] }";
}

const char* kPools = R"(, { "id": 90, "name": "Pools", "components": [ { "type": "ObjectPoolerManager",
    "arrowPrefab": { "template": "templates/puzzle/arrow.json" },
    "effectDestroyPrefab": { "template": "templates/effects/destroy.json" } } ] })";

struct EnemyLab : HeroLab {
  explicit EnemyLab(const std::string& more) : HeroLab(more) {}
  // The lookup relies on the name EnemyAt builds from the id, so ids must differ within a level.
  EnemyBase* Enemy(int id) {
    return engine.FindObject("Level/Enemy" + std::to_string(id))->GetComponent<EnemyBase>();
  }
  const std::string& Anim(EnemyBase* e) { return e->saPlayer->CurrentAnimationName(); }
  // Needs kPools in the level, since it walks the arrow pool; each active arrow adds 1.
  int ActiveArrows() {
    int n = 0;
    for (const auto& a : ObjectPoolerManager::Instance->arrowPooler->PooledObjects) n += a->activeSelf();
    return n;
  }
};

TEST(EnemyTest, WhatTheSightLinesMeetFirstDecidesTheChase) {
  struct Case {
    const char* what;
    std::string more;
    bool heroDead;
    bool targeted;
    bool chases;
  };
  // The pin stands between the enemy at x 1.0 and the hero to its left. Its box is 1.0 high around
  // y -3.8, so it reaches down to -4.3, the top of the floor, and leaves no gap for a sight line.
  const std::string pin = R"(, { "id": 70, "name": "Pin", "tag": "StickBarrie", "layer": 8, "position": [-0.5, -3.8],
                              "components": [ { "type": "BoxCollider", "size": [0.2, 1.0] } ] })";
  const std::string chan = R"(, { "id": 70, "template": "templates/props/chan.json", "name": "Chan",
                               "position": [-0.5, -3.9] })";
  for (const Case& c : {Case{"nothing between", "", false, true, true}, Case{"a pin", pin, false, false, false},
                        Case{"a blocker", chan, false, false, false},
                        Case{"a dead hero", "", true, true, false}}) {
    SCOPED_TRACE(c.what);
    EnemyLab lab(EnemyAt(80, "melee", 1.0f) + c.more);
    EnemyBase* enemy = lab.Enemy(80);
    if (c.heroDead) {  // the enemy saw him alive in the lab's first frames: start it afresh
      lab.hero->OnPlayerDie(false);
      enemy->rig->SetVelocity({0, 0});
      enemy->PlayAnim("idle", true);
      // With the old target cleared, the check below proves that the enemy finds the dead hero
      // again by sight, yet does not run at him.
      enemy->target = nullptr;
    }
    lab.Seconds(0.1);
    EXPECT_TRUE(enemy->hitDown);
    EXPECT_EQ(enemy->target.Get() == &lab.hero->object(), c.targeted);
    EXPECT_EQ(enemy->rig->velocity().x < -1.0f, c.chases) << enemy->rig->velocity().x;
    EXPECT_EQ(lab.Anim(enemy) == "run", c.chases);
  }
}

TEST(EnemyTest, WithoutGroundAnEnemyNeitherSeesNorAttacksAndKeepsItsVelocity) {
  EnemyLab lab(EnemyAt(80, "melee", -1.0f, "", -1.0f));  // in the air beside the hero's line
  EnemyBase* enemy = lab.Enemy(80);
  // A chase or an attack would change this hand-set speed. The enemy starts 3.3 units above the
  // floor, too far to land within the six frames.
  enemy->rig->SetVelocity({0.5f, 0});
  lab.Frames(6);
  EXPECT_FALSE(enemy->hitDown);
  EXPECT_FALSE(enemy->target);
  EXPECT_FALSE(enemy->hitPlayer);
  EXPECT_NEAR(enemy->rig->velocity().x, 0.5f, 1e-4);
}

TEST(EnemyTest, AMeleeEnemyClubsAnUnarmedHeroAtItsEventAndAMonsterHurtsNobody) {
  for (const std::string kind : {"melee", "monster"}) {
    SCOPED_TRACE(kind);
    EnemyLab lab(EnemyAt(80, kind, kind == "melee" ? -1.3f : -1.1f));
    EnemyBase* enemy = lab.Enemy(80);
    int died = -1;
    // Stops at the frame of the hero's death; -1 means he outlived all 90 frames. At 60 frames a
    // second the 0.3 s to the blow are 18 frames, which leaves about one for the attack to begin.
    for (int i = 1; i <= 90 && died < 0; ++i) {
      lab.Frames(1);
      if (lab.hero->pState == PlayerManager::P_STATE::DIE) died = i;
    }
    EXPECT_EQ(lab.Anim(enemy), "attack");
    EXPECT_TRUE(enemy->hitPlayer);
    EXPECT_NEAR(enemy->rig->velocity().x, 0, 1e-4);
    if (kind == "melee") {
      EXPECT_NEAR(died, 19, 2);  // the club comes down 0.3 s into the attack
      EXPECT_EQ(lab.game->gameState, GameManager::GAMESTATE::LOSE);
    } else {
      EXPECT_EQ(died, -1);
      EXPECT_EQ(lab.game->gameState, GameManager::GAMESTATE::PLAYING);
    }
    // Heard for the monster too: it goes through its attack, but the hero stays alive.
    EXPECT_GE(lab.Played("acMeleeAttack"), 1);
  }
}

TEST(EnemyTest, AnArmedHeroIsCalledToStrikeEveryStepAndTheLastDeathWinsAKillLevel) {
  EnemyLab lab(EnemyAt(80, "melee", -1.3f) + EnemyAt(81, "melee", 5.5f));
  lab.map->questType = MapLevelManager::QUEST_TYPE::KILL;
  lab.hero->isTakeSword = true;
  EnemyBase* near = lab.Enemy(80);
  EnemyBase* far = lab.Enemy(81);
  ASSERT_EQ(lab.map->lstAllEnemies.size(), 2u);
  lab.Frames(2);
  EXPECT_EQ(lab.hero->enBase.Get(), near);
  EXPECT_EQ(lab.hero->saPlayer->CurrentAnimationName(), "attack");
  // Within reach of an armed hero the enemy does not start its own attack, so the hero's blow
  // decides the fight.
  EXPECT_EQ(lab.Anim(near), "idle");
  int died = -1;
  // Counting starts at 3 because two frames have already run, so died is measured from the end of
  // the lab's setup. The blow's 0.25 s are 15 frames, plus about two before it starts.
  for (int i = 3; i <= 60 && died < 0; ++i) {
    lab.Frames(1);
    if (near->_charStage == EnemyBase::CHAR_STATE::DIE) died = i;
  }
  EXPECT_NEAR(died, 17, 2);  // the hero's blow lands 0.25 s into his attack
  EXPECT_EQ(lab.game->enemyKill, 1);
  EXPECT_FALSE(near->head->activeSelf());
  EXPECT_TRUE(near->skull->activeSelf());
  near->OnDie_();  // a second death changes nothing
  EXPECT_EQ(lab.game->enemyKill, 1);
  ASSERT_EQ(lab.map->lstAllEnemies.size(), 1u);
  // Longer than the 0.5 s between a last death and the win, so a win started too early would
  // already show here.
  lab.Seconds(0.6);
  EXPECT_NE(lab.hero->saPlayer->CurrentAnimationName(), "win");  // one enemy is left

  far->OnDie_();
  EXPECT_TRUE(lab.map->lstAllEnemies.empty());
  lab.Seconds(0.55);
  EXPECT_EQ(lab.hero->saPlayer->CurrentAnimationName(), "win");  // a plain win, 0.5 s after the last death
  EXPECT_EQ(lab.game->enemyKill, 2);
}

TEST(EnemyTest, ARangedEnemyShootsAtItsEventAndOnlyOnceWhileItsAttackStaysCurrent) {
  EnemyLab lab(EnemyAt(80, "range", 1.0f) + kPools);
  EnemyBase* enemy = lab.Enemy(80);
  int fired = -1;
  // The 0.45 s to the shot are 27 frames, and about one more passes before the attack begins.
  for (int i = 1; i <= 60 && fired < 0; ++i) {
    lab.Frames(1);
    if (lab.ActiveArrows() == 1) fired = i;
  }
  EXPECT_FALSE(enemy->hitPlayer);  // the hero is far off its attack line
  EXPECT_NEAR(fired, 28, 2);       // the string is let go 0.45 s into the attack
  dv::SceneObject* arrow = nullptr;
  for (const auto& a : ObjectPoolerManager::Instance->arrowPooler->PooledObjects)
    if (a->activeSelf()) arrow = a.Get();
  ASSERT_TRUE(arrow);
  EXPECT_NEAR(arrow->GetComponent<dv::RigidBody>()->velocity().x, -4, 1e-3);
  EXPECT_FLOAT_EQ(arrow->transform().localScale().x, 1);
  // Once the first arrow is back in its pool, counting active arrows could not tell one shot from
  // two. The attack sound's count can.
  lab.Seconds(2);
  EXPECT_EQ(lab.Anim(enemy), "attack");
  EXPECT_EQ(lab.Played("acMeleeAttack"), 1);  // no second arrow
}

TEST(EnemyTest, AnArrowKillsTheEnemyInItsWayAndGoesBackToItsPool) {
  EnemyLab lab(EnemyAt(80, "range", 2.6f) + EnemyAt(81, "melee", 0.4f) + kPools);
  EnemyBase* victim = lab.Enemy(81);
  // The shot leaves after about 0.45 s and flies at 4 units a second, so the remaining second or
  // so covers about four units, enough to reach the victim between shooter and hero.
  lab.Seconds(1.5);
  EXPECT_EQ(victim->_charStage, EnemyBase::CHAR_STATE::DIE);
  EXPECT_EQ(lab.ActiveArrows(), 0);
  EXPECT_EQ(lab.game->enemyKill, 1);
  EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::PLAYING);
}

TEST(EnemyTest, HazardsOnTheBodyAndBlowsOnTheHeadKillOnce) {
  struct Case {
    const char* tag;
    bool head;
    bool dies;
  };
  // Body and head follow different rules, so some tags appear twice: lava kills through the body
  // but not through the head, while a stone kills through the head but not through the body.
  for (const Case& c : {Case{"Trap_Lava", false, true}, Case{"Trap_Other", false, true}, Case{"Trap_Gas", false, true},
                        Case{"arrow", false, true}, Case{"Tag_Water", false, false}, Case{"Tag_Stone", false, false},
                        Case{"Tag_Stone", true, true}, Case{"Chest", true, true}, Case{"Sword", true, true},
                        Case{"Trap_Lava", true, false}}) {
    SCOPED_TRACE(std::string(c.tag) + (c.head ? " on the head" : ""));
    EnemyLab lab(EnemyAt(80, "melee", 2.0f) + kPools);
    EnemyBase* enemy = lab.Enemy(80);
    dv::Collider& thing = lab.Thing("Thing", c.tag);
    // The handlers are called directly, so each case is exactly one contact with the chosen part,
    // wherever the thing lies in the level.
    if (c.head) enemy->head->GetComponent<HeadEnemy>()->OnTriggerEnter(thing);
    else enemy->OnTriggerEnter(thing);
    EXPECT_EQ(enemy->_charStage == EnemyBase::CHAR_STATE::DIE, c.dies);
    EXPECT_EQ(lab.game->enemyKill, c.dies ? 1 : 0);
    if (std::string(c.tag) == "arrow") {
      EXPECT_FALSE(thing.object().activeSelf());
    }
    if (std::string(c.tag) == "Trap_Lava" && !c.head) {
      int effects = 0;
      // The lava death must take exactly one effect from the pool.
      for (const auto& e : ObjectPoolerManager::Instance->effectDestroyPooler->PooledObjects) effects += e->activeSelf();
      EXPECT_EQ(effects, 1);
    }
    // This contact serves both outcomes. An enemy already dead keeps the count at 1, while one
    // that survived the first contact dies now and raises it from 0 to 1. Either way the total is
    // 1.
    enemy->OnTriggerEnter(lab.Thing("More", "Trap_Other"));  // a dead enemy is not counted again
    EXPECT_EQ(lab.game->enemyKill, 1);
  }
}

TEST(EnemyTest, ADeadEnemyStaysOnTheFloorButNoLongerStandsInTheHerosWay) {
  EnemyLab lab(EnemyAt(80, "monster", 0.0f));
  EnemyBase* monster = lab.Enemy(80);
  auto x = [](EnemyBase* e) { return e->transform().position().x; };
  // Sets the hero walking to the right, towards the monster at x 0.
  lab.LastPinGone();
  lab.Seconds(3);
  EXPECT_LT(lab.hero->transform().position().x, x(monster) - 0.4f);  // alive, it is in his way
  // Taken while the monster is alive, to show later that its body has not sunk through the floor
  // after it stopped blocking the hero.
  float standing = monster->transform().position().y;
  monster->OnDie_();
  lab.Seconds(2);
  EXPECT_GT(lab.hero->transform().position().x, x(monster) + 0.4f);
  EXPECT_NEAR(monster->transform().position().y, standing, 0.05f);
}

TEST(EnemyTest, AFallingSwordKillsWhatItLandsOnAndSparesTheHostageOfAnArmedHero) {
  struct Case {
    const char* what;
    bool falling;
    bool armed;
    bool hostage;
    bool dies;
  };
  for (const Case& c : {Case{"falling on an enemy", true, false, false, true},
                        Case{"resting by an enemy", false, false, false, false},
                        Case{"falling on the hostage", true, false, true, true},
                        Case{"falling on the hostage, hero armed", true, true, true, false}}) {
    SCOPED_TRACE(c.what);
    EnemyLab lab(EnemyAt(80, "melee", 2.0f) + R"(, { "id": 85, "template": "templates/characters/hostage.json",
                 "name": "Hostage_Female", "position": [2.8, -3.85] })");
    lab.hero->isTakeSword = c.armed;
    dv::SceneObject* swordObject = lab.engine.CreateObject("Sword");
    Sword* sword = swordObject->AddComponent<Sword>();
    // A sword counts as falling while hitDown has no collider, so giving it one makes it a resting
    // sword. No frame runs before the trigger call, so the value set here is the one it sees.
    if (!c.falling) sword->hitDown.collider = &lab.Thing("Floor", "Untagged");
    dv::SceneObject* victim = lab.engine.FindObject(c.hostage ? "Level/Hostage_Female" : "Level/Enemy80");
    sword->OnTriggerEnter(*victim->GetComponent<dv::Collider>());
    if (c.hostage) {
      EXPECT_EQ(victim->GetComponent<HostageManager>()->_charStage == CharsBase::CHAR_STATE::DIE, c.dies);
      // The sword remembers whom it touched even when it spares her, so this holds in both hostage
      // cases. The same goes for the enemy beside a resting sword below.
      EXPECT_EQ(sword->_hHostage.Get(), victim->GetComponent<HostageManager>());
    } else {
      EXPECT_EQ(victim->GetComponent<EnemyBase>()->_charStage == EnemyBase::CHAR_STATE::DIE, c.dies);
      EXPECT_EQ(sword->_eEnemy.Get(), victim->GetComponent<EnemyBase>());
    }
  }
}

}  // namespace
