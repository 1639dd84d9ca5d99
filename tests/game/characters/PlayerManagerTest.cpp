/*
 * Checks the hero's whole course: waiting for the key pins, walking, jumping, being stopped,
 * taking a sword, dying and winning. A test builds a fresh lab, sets a state or clears the pin
 * list, then calls a handler directly or lets physics run, and compares flags, animations, sounds
 * and velocity. Outcomes unfold over time, so tests step frames at 60 a second: a death or win
 * first changes the hero, then is reported, and the panel opens half a second after the report.
 * Table-driven tests build a new lab for each row, so no state carries over to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/characters/HeadPlayer.h"
#include "game/characters/PlayerManager.h"
#include "game/characters/Sword.h"
#include "game/puzzle/GasController.h"
#include "game/puzzle/Gems.h"
#include "game/puzzle/LavaController.h"
#include "game/puzzle/Saw.h"
#include "game/characters/HeroLab.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/ImageWidget.h"

namespace {

using dv::test::HeroLab;
using dv::test::HeroLevel;
using dv::test::PuzzleLab;

TEST(PlayerManagerTest, HeStaysIdleWhileAKeyPinRemainsAndWalksAQuarterSecondAfter) {
  HeroLab lab;
  ASSERT_TRUE(lab.hero);
  ASSERT_TRUE(lab.game->playerMove);
  lab.Seconds(1);
  // A whole second is four times the start delay, so it is the listed pin that holds him back.
  EXPECT_FALSE(lab.hero->beginMove);
  EXPECT_NEAR(lab.velocity().x, 0, 1e-4);
  EXPECT_EQ(lab.game->gTargetFollow.Get(), &lab.hero->object());
  lab.LastPinGone();
  // 0.2 s is short of the 0.25 s delay and 0.35 s is past it, so the start is caught between the
  // two checks.
  lab.Seconds(0.2);
  EXPECT_FALSE(lab.hero->beginMove);
  lab.Seconds(0.15);
  EXPECT_TRUE(lab.hero->beginMove);
  EXPECT_TRUE(lab.hero->isMoveRight);
  EXPECT_FALSE(lab.hero->isMoveLeft);
  lab.Seconds(0.2);
  EXPECT_NEAR(lab.velocity().x, 1.5, 1e-3);
}

TEST(PlayerManagerTest, HeDoesNotStartWhileAirborneButAQuarterSecondAfterLanding) {
  HeroLab lab;
  lab.hero->object().transform().SetPosition({-2, -2.2f, 0});  // 1.6 above the floor: 0.57 s of fall
  lab.LastPinGone();
  // 0.45 s is longer than the quarter-second delay yet short of the landing, so a delay that ran
  // in the air would already have started him.
  lab.Seconds(0.45);
  EXPECT_FALSE(lab.hero->hitDown);
  EXPECT_FALSE(lab.hero->beginMove);
  int landed = -1, started = -1;
  for (int i = 1; i <= 60 && started < 0; ++i) {
    lab.Frames(1);
    if (landed < 0 && lab.hero->hitDown) landed = i;
    if (lab.hero->beginMove) started = i;
  }
  ASSERT_GT(landed, 0);
  EXPECT_NEAR(started - landed, 15, 1);  // 0.25 s at 60 frames a second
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
  // The name counts as well as the tag: two rows share Tag_Stone, and only the one named Stone
  // makes him jump.
  for (const Case& c : {Case{"Tag_Stone", "Stone", true}, Case{"Tag_Stone", "FallingStone", false},
                        Case{"Chan", "Blocker", true}, Case{"Wall_Bottom", "Wall_Bottom", false},
                        Case{"Untagged", "Box", false}}) {
    SCOPED_TRACE(c.name);
    // The block spans -4.3 to -4.1 in height, resting on the floor, so the jump probes at -3.79 -
    // 0.45 = -4.24 are level with it while the stick probes at -3.79 are above it. Its near side
    // is 0.65 from his body, under half a second of walking at 1.5.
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
      // Counts the changes from false to true, since the flag may hold for several frames of one
      // jump.
      if (lab.hero->isJump && !wasJumping) ++jumps;
      wasJumping = lab.hero->isJump;
    }
    EXPECT_EQ(highest > 3.0f, c.jumps) << highest;
    EXPECT_LE(jumps, c.jumps ? 1 : 0);
  }
}

TEST(PlayerManagerTest, ABlockerStopsHimUnarmedAndNotArmed) {
  // Layer 13 is in his lmColl. The wall is a trigger and cannot push him, so a stop has to come
  // from his own probe. Its near side is at -1.3, 0.45 from his body.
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
    // At 1.5 for the 1.25 s left after the delay he would cover about 1.9, well past the wall, if
    // nothing stopped him.
    lab.Seconds(1.5);
    // Being blocked takes his speed but not his walking state: the flag stays set in both cases.
    EXPECT_TRUE(lab.hero->beginMove);
    if (armed) {
      EXPECT_NEAR(lab.velocity().x, 1.5, 1e-3);
      EXPECT_EQ(lab.hero->saPlayer->state().GetCurrent(0)->animationName(), "walk_sword");
    } else {
      EXPECT_TRUE(lab.hero->hit2D);
      EXPECT_NEAR(lab.velocity().x, 0, 1e-4);
      EXPECT_EQ(lab.hero->saPlayer->state().GetCurrent(0)->animationName(), "idle");
    }
  }
}

TEST(PlayerManagerTest, AChangeDirZoneTurnsHimAndStartsHimOnlyWhenArmed) {
  for (bool armed : {false, true}) {
    SCOPED_TRACE(armed);
    HeroLab lab;
    lab.hero->isTakeSword = armed;
    dv::SceneObject* zone = lab.engine.CreateObject("ChangeDir");
    // The sign of the zone's x scale carries the direction, and -1 is left.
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
  // A blink that starts anew shows as a track time lower than in the frame before. With the track
  // empty, `last` is set to a huge value, so the next entry counts as a blink whatever its time.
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
  // Blinks at 2 and 4 s leave the timer a second short of the next one after 5 s, so the quarter
  // second still to be idled cannot set it off and reset the value.
  float kept = lab.hero->timeBlink;
  lab.LastPinGone();
  lab.Seconds(1);
  ASSERT_EQ(state.GetCurrent(0)->animationName(), "walk");
  EXPECT_NEAR(lab.hero->timeBlink, kept, 0.3f);  // only the quarter second before he starts counts
}

TEST(PlayerManagerTest, PlayingTheCurrentAnimationDoesNotRestartIt) {
  HeroLab lab;
  // Lets the track time move off zero; otherwise a restart would look the same as no restart.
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

TEST(PlayerManagerTest, AnArrowKillsAWalkingHeroAndTheLossIsReportedATenthLater) {
  HeroLab lab;
  dv::SceneObject* panel = lab.Panel();
  lab.LastPinGone();
  // He is walking by now, so the zero speed at the end shows that death stopped him.
  lab.Seconds(1);
  dv::Collider& arrow = lab.Thing("Arrow", "arrow");
  lab.hero->OnTriggerEnter(arrow);
  EXPECT_FALSE(arrow.object().activeSelf());
  EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::DIE);
  EXPECT_EQ(lab.game->gameState, GameManager::GAMESTATE::LOSE);
  EXPECT_EQ(lab.hero->saPlayer->state().GetCurrent(0)->animationName(), "die");
  EXPECT_NEAR(lab.FramesUntilOpen(panel, 120), 36, 1);  // 0.1 s to the report, 0.5 s to the panel
  lab.Seconds(1);
  EXPECT_NEAR(lab.velocity().x, 0, 1e-4);
}

TEST(PlayerManagerTest, HazardsAfterTheOutcomeChangeNothing) {
  {  // an arrow once the level is won: it goes, he stays
    HeroLab lab;
    lab.game->gameState = GameManager::GAMESTATE::WIN;
    dv::Collider& arrow = lab.Thing("Arrow", "arrow");
    lab.hero->OnTriggerEnter(arrow);
    EXPECT_FALSE(arrow.object().activeSelf());
    EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::PLAYING);
  }
  {  // lava on the head of a hero a trap has killed
    HeroLab lab;
    lab.hero->OnTriggerEnter(lab.Thing("Spikes", "Trap_Other"));
    ASSERT_EQ(lab.hero->pState, PlayerManager::P_STATE::DIE);
    // A second head at the root of the scene, tied to the hero by hand; his own is found under
    // Level/Hero.
    lab.engine.CreateObject("Head")->AddComponent<HeadPlayer>()->pPlayer = lab.hero;
    // The trap's death may already have played the sound, so the check compares with this count
    // instead of zero.
    int before = lab.Played("acHeroDie");
    HeadPlayer* head = lab.engine.FindObject("Head")->GetComponent<HeadPlayer>();
    head->OnTriggerEnter(lab.Thing("Lava", "Trap_Lava"));
    EXPECT_EQ(lab.Played("acHeroDie"), before);
  }
}

TEST(PlayerManagerTest, AStoneOnTheHeadKills) {
  HeroLab lab;
  HeadPlayer* head = lab.engine.CreateObject("Head")->AddComponent<HeadPlayer>();
  head->pPlayer = lab.hero;
  head->OnTriggerEnter(lab.Thing("Stone", "Tag_Stone"));
  EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::DIE);
}

TEST(PlayerManagerTest, APlainWinCelebratesAtHalfASecondAndReportsAtOne) {
  HeroLab lab;
  dv::SceneObject* panel = lab.Panel();
  lab.hero->OnWin(false);
  lab.Seconds(0.45);
  EXPECT_NE(lab.hero->saPlayer->state().GetCurrent(0)->animationName(), "win");
  lab.Seconds(0.1);
  EXPECT_EQ(lab.hero->saPlayer->state().GetCurrent(0)->animationName(), "win");
  // 0.55 s has passed since the win, so the panel due at 1.5 s is 0.95 s away, or 57 frames.
  EXPECT_NEAR(lab.FramesUntilOpen(panel, 120), 57, 2);  // report at 1.0 s, panel 0.5 s later
  // A win without an opening reports the result but sets neither the game's state nor his own.
  EXPECT_EQ(lab.game->gameState, GameManager::GAMESTATE::PLAYING);
  EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::PLAYING);
}

TEST(PlayerManagerTest, AnOpeningWinSetsTheStateAtOneSecondAndCelebratesAfterTheOpening) {
  HeroLab lab;
  dv::SceneObject* panel = lab.Panel();
  lab.LastPinGone();
  lab.Seconds(1);
  lab.hero->OnWin(true);
  EXPECT_FALSE(lab.hero->beginMove);
  EXPECT_TRUE(lab.hero->win);
  EXPECT_EQ(lab.hero->saPlayer->state().GetCurrent(0)->animationName(), "open");
  lab.hero->OnWin(true);  // a repeat: nothing more
  // 0.95 s and then 1.05 s bracket the second at which both states change.
  lab.Seconds(0.95);
  EXPECT_EQ(lab.game->gameState, GameManager::GAMESTATE::PLAYING);
  lab.Seconds(0.1);
  EXPECT_EQ(lab.game->gameState, GameManager::GAMESTATE::WIN);
  EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::WIN);
  EXPECT_NE(lab.FramesUntilOpen(panel, 600), -1);
  EXPECT_EQ(lab.hero->saPlayer->state().GetCurrent(0)->animationName(), "win");
  // Once won, death calls are ignored.
  lab.hero->OnPlayerDie(true);
  EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::WIN);
}

TEST(PlayerManagerTest, TakingTheSwordInTestModeWearsTheKiemSkinAndStopsHim) {
  HeroLab lab;
  lab.LastPinGone();
  lab.Seconds(1);
  dv::SceneObject* sword = lab.engine.CreateObject("Sword");
  lab.hero->OnTakeSword(sword->transform());
  EXPECT_TRUE(lab.hero->isTakeSword);
  EXPECT_FALSE(sword->activeSelf());
  EXPECT_FALSE(lab.hero->beginMove);
  EXPECT_FALSE(lab.hero->isMoveRight);
  ASSERT_TRUE(lab.hero->saPlayer->skeleton().skin());
  EXPECT_EQ(lab.hero->saPlayer->skeleton().skin()->name(), "new-skin");
  // The pin list is still empty, so an unarmed hero would set off well before this second is over.
  lab.Seconds(1);
  EXPECT_FALSE(lab.hero->beginMove);  // the delayed start no longer applies
}

TEST(PlayerManagerTest, MatterKillsOrWinsByTheHazardRules) {
  enum class Thing { Lava, PetrifiedLava, Gas, Saw, Gem };
  struct Case {
    Thing thing;
    bool levelWon;
    PlayerManager::P_STATE expected;
    // Compared with the hero's `win` flag, which an opening win sets at once while his state stays
    // PLAYING until a second later.
    bool opening;
  };
  using S = PlayerManager::P_STATE;
  for (const Case& c : {Case{Thing::Lava, false, S::DIE, false}, Case{Thing::PetrifiedLava, false, S::PLAYING, false},
                        Case{Thing::Gas, false, S::DIE, false}, Case{Thing::Gas, true, S::PLAYING, false},
                        Case{Thing::Saw, false, S::DIE, false}, Case{Thing::Saw, true, S::PLAYING, false},
                        Case{Thing::Gem, false, S::PLAYING, true}}) {
    // Puts both parts of the row in one number: gas in a won level, thing 2, shows as 21.
    SCOPED_TRACE(static_cast<int>(c.thing) * 10 + c.levelWon);
    HeroLab lab;
    if (c.levelWon) lab.game->gameState = GameManager::GAMESTATE::WIN;
    dv::Collider& heroBody = *lab.hero->object().GetComponent<dv::BoxCollider>();
    dv::SceneObject* o = lab.engine.CreateObject("Matter");
    // Here the thing's own handler gets the hero's body, the reverse of the arrow tests, where the
    // hero's handler gets the thing.
    switch (c.thing) {
      case Thing::Lava: o->AddComponent<LavaController>()->OnTriggerEnter(heroBody); break;
      case Thing::PetrifiedLava: {
        auto* lava = o->AddComponent<LavaController>();
        lava->activeChangeStone = true;
        lava->OnTriggerEnter(heroBody);
        break;
      }
      case Thing::Gas: o->AddComponent<GasController>()->OnTriggerEnter(heroBody); break;
      case Thing::Saw: o->AddComponent<Saw>()->OnTriggerEnter(heroBody); break;
      case Thing::Gem: o->AddComponent<Gems>()->OnTriggerEnter(heroBody); break;
    }
    EXPECT_EQ(lab.hero->pState, c.expected);
    EXPECT_EQ(lab.hero->win, c.opening);
  }
}

TEST(PlayerManagerTest, BurningTheLastGemOfTheBudgetKillsWithoutEffect) {
  HeroLab lab;
  dv::SceneObject* effect = lab.engine.CreateObject("EffectDie");
  lab.hero->effectDie = effect;
  // With a budget of two, the first burnt gem leaves him alive and the second, which uses it up,
  // kills him.
  lab.game->totalGems = 2;
  dv::Collider& lava = lab.Thing("Lava", "Trap_Lava");
  lab.engine.CreateObject("Gem1")->AddComponent<Gems>()->OnTriggerEnter(lava);
  EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::PLAYING);
  lab.engine.CreateObject("Gem2")->AddComponent<Gems>()->OnTriggerEnter(lava);
  EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::DIE);
  EXPECT_FALSE(effect->activeSelf());
}

TEST(PlayerManagerTest, BothOpeningWinsFollowTheTimelineAndARepeatOnlyStopsHimAgain) {
  struct Case {
    bool armed;
    const char* opening;
    MapLevelManager::QUEST_TYPE quest;
    const char* celebration;
  };
  // An unarmed win with the map's quest left as loaded ends in "win", as an earlier test shows, so
  // it is the quest and not the missing sword that brings "win2".
  for (const Case& c : {Case{false, "open", MapLevelManager::QUEST_TYPE::SAVE_HOSTAGE, "win2"},
                        Case{true, "open_sword", MapLevelManager::QUEST_TYPE::OPEN_CHEST, "win"}}) {
    SCOPED_TRACE(c.opening);
    HeroLab lab;
    dv::SceneObject* panel = lab.Panel();
    lab.map->questType = c.quest;
    lab.hero->isTakeSword = c.armed;
    lab.Seconds(1);
    lab.hero->OnWin(true);
    dv::TrackEntry* opening = lab.hero->saPlayer->state().GetCurrent(0);
    ASSERT_EQ(opening->animationName(), c.opening);
    lab.Frames(6);
    // Disturbs him in the middle of the opening so that the repeat has something to undo: sideways
    // speed and tilt are cleared, while the upward speed of 2 is kept.
    lab.hero->_rig2D->SetVelocity({0.7f, 2.0f});
    lab.hero->object().transform().SetRotation(30);
    lab.hero->OnWin(true);  // as a hostage's or chest's completion callback repeats it
    EXPECT_NEAR(lab.velocity().x, 0, 1e-5);
    EXPECT_NEAR(lab.velocity().y, 2.0, 1e-5);
    EXPECT_NEAR(lab.hero->object().transform().rotation(), 0, 1e-4);
    EXPECT_EQ(lab.hero->saPlayer->state().GetCurrent(0), opening);  // not restarted
    int won = -1, celebrates = -1, opens = -1;
    // Six frames have run since the first call, so counting goes on from 7. Had the repeat begun
    // the timeline again, the celebration would come at 6 + 42 + 30 = 78 instead of 72 and fall
    // outside the tolerance.
    for (int i = 7; i <= 200 && opens < 0; ++i) {
      lab.Frames(1);
      if (won < 0 && lab.game->gameState == GameManager::GAMESTATE::WIN) won = i;
      if (celebrates < 0 && lab.hero->saPlayer->state().GetCurrent(0)->animationName() == c.celebration) celebrates = i;
      if (panel->activeSelf()) opens = i;
    }
    EXPECT_NEAR(won, 60, 1);          // 1.0 s
    EXPECT_NEAR(celebrates, 72, 2);   // the 0.7 s opening, then 0.5 s
    EXPECT_NEAR(opens, 132, 2);       // report 1.0 s after the opening ends, panel 0.5 s later
    EXPECT_EQ(lab.hero->pState, PlayerManager::P_STATE::WIN);
  }
}

TEST(PlayerManagerTest, TheHeadDiesOfStonesSwordsAndLavaUnlessTheLevelIsDecided) {
  using G = GameManager::GAMESTATE;
  struct Case {
    const char* name;
    const char* tag;
    G state;
    bool dies;
  };
  // The Sword row is Untagged, so its name is what makes it deadly, whereas Rock is deadly by its
  // tag.
  for (const Case& c : {Case{"Rock", "Tag_Stone", G::PLAYING, true}, Case{"Sword", "Untagged", G::PLAYING, true},
                        Case{"Lava", "Trap_Lava", G::PLAYING, true}, Case{"Water", "Tag_Water", G::PLAYING, false},
                        Case{"Rock", "Tag_Stone", G::LOSE, false}, Case{"Sword", "Untagged", G::WIN, false}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(c.state)));
    HeroLab lab;
    // Set without touching the hero, who is alive in all six rows; in the last two it is the
    // game's state alone that spares him.
    lab.game->gameState = c.state;
    int before = lab.Played("acHeroDie");
    lab.engine.FindObject("Level/Hero/Head")->GetComponent<HeadPlayer>()->OnTriggerEnter(lab.Thing(c.name, c.tag));
    EXPECT_EQ(lab.hero->pState == PlayerManager::P_STATE::DIE, c.dies);
    EXPECT_EQ(lab.Played("acHeroDie") - before, c.dies ? 1 : 0);
  }
}

TEST(PlayerManagerTest, ASwordLyingAheadIsTakenAndOneFallingOnTheHeadKills) {
  struct Case {
    const char* what;
    dv::Vector2 at;  // the sword's origin; its blade rests 2.3 below it
    bool taken;
  };
  // At -2.0 the blade ends at -4.3, the top of the floor, one unit ahead of him. At -0.4 it ends
  // at -2.7, about 0.46 above the top of his head collider at -3.16.
  for (const Case& c : {Case{"lying ahead", {-1.0f, -2.0f}, true}, Case{"falling on the head", {-2.0f, -0.4f}, false}}) {
    SCOPED_TRACE(c.what);
    HeroLab lab(std::string(R"(, { "id": 80, "template": "templates/props/sword.json", "name": "Sword", "position": [)") +
                std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + "] }");
    dv::SceneObject* swordObject = lab.engine.FindObject("Level/Sword");
    Sword* sword = swordObject->GetComponent<Sword>();
    if (c.taken) {
      lab.Seconds(0.3);
      EXPECT_TRUE(sword->hitDown);  // resting: it cannot kill
      // He may walk only now, once the sword is at rest; in the other case the pin stays listed
      // and he waits underneath.
      lab.LastPinGone();
    } else {
      // Three frames are 0.05 s, in which the sword drops only about 0.01 of the 0.46 to his head.
      lab.Frames(3);
      EXPECT_FALSE(sword->hitDown);  // falling: it can
    }
    lab.Seconds(2);
    EXPECT_EQ(lab.hero->isTakeSword, c.taken);
    EXPECT_EQ(!swordObject->activeSelf(), c.taken);
    EXPECT_EQ(lab.hero->pState == PlayerManager::P_STATE::DIE, !c.taken);
    if (c.taken) {
      EXPECT_EQ(sword->rig2d->bodyType(), dv::RigidBodyType::Kinematic);
      EXPECT_FALSE(lab.hero->beginMove);
      EXPECT_EQ(lab.hero->saPlayer->skeleton().skin()->name(), "new-skin");
    }
  }
}

TEST(PlayerManagerTest, ADeadHeroTakesNoSword) {
  HeroLab lab;
  lab.hero->OnPlayerDie(false);
  dv::SceneObject* o = lab.engine.CreateObject("Sword");
  // The sword gets the same body collider as a living hero's, so only his death keeps it from
  // being taken.
  o->AddComponent<Sword>()->OnTriggerEnter(*lab.hero->object().GetComponent<dv::BoxCollider>());
  EXPECT_TRUE(o->activeSelf());
  EXPECT_FALSE(lab.hero->isTakeSword);
}

// The shipped hero, idle behind a key pin on a floor, with one thing placed on or over him:
// his body alone carries "BodyPlayer", so each thing reacts to him once, and it still
// meets gems and gas, whose bodies are solid, through their contact triggers.
TEST(PlayerManagerTest, WhatTouchesTheShippedHeroMeetsHisBodyOnce) {
  struct Case {
    const char* what;
    const char* thing;  // a template, placed at (0, y)
    float y;
  };
  for (const Case& c : {Case{"landing on a chest", "templates/characters/chest.json", -4.0f},
                        Case{"a falling gem", "templates/units/gem.json", -2.6f},
                        Case{"gas drifting down", "templates/units/gas.json", -3.0f}}) {
    SCOPED_TRACE(c.what);
    bool chest = std::string(c.thing).find("chest") != std::string::npos;
    // Over the chest he starts higher and falls onto it; for the gem and the gas he starts near
    // the floor and they come down on him.
    float heroY = chest ? -3.0f : -3.69f;
    // The key pin is listed and not pulled, so he stays at x = 0, in line with the thing placed
    // there.
    PuzzleLab lab(dv::test::PinAt(10, "Pin_A", {2, 3}, R"("key": true)") + R"(,
      { "id": 60, "template": "templates/level/wall.json", "name": "Floor", "position": [0, -4.5],
        "components": [ { "type": "BoxCollider", "size": [6, 0.4] } ] },
      { "id": 61, "template": "templates/characters/hero.json", "name": "Hero", "position": [0, )" +
                      std::to_string(heroY) + R"(] },
      { "id": 62, "template": ")" + c.thing + R"(", "name": "Thing", "position": [0, )" + std::to_string(c.y) + "] }",
                  R"(, "lstAllStick": [10])");
    PlayerManager* hero = PlayerManager::Instance.Get();
    ASSERT_NE(hero, nullptr);
    lab.Seconds(1.5);
    if (chest) {
      // A count of exactly one would fail if a second collider of his also set off the chest.
      EXPECT_EQ(lab.Played("acOpenChest"), 1);
      EXPECT_TRUE(hero->win);
    } else if (std::string(c.thing).find("gem") != std::string::npos) {
      EXPECT_TRUE(hero->win);
    } else {
      EXPECT_EQ(hero->pState, PlayerManager::P_STATE::DIE);
      EXPECT_EQ(lab.Played("acHeroDie"), 1);
    }
  }
}

}  // namespace
