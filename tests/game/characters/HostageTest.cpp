/*
 * Checks how the hostage is rescued, killed or left alone, depending on the hero and on the game's
 * state. Most tests build a lab with hero and hostage, set the state first, then call her trigger
 * or death method directly and read the outcome from her animation, effects and sounds. The rescue
 * test also steps frames to time the celebration, and the landing test lets physics make the
 * contact. The last test uses a lab without a hero.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/characters/HeroLab.h"
#include "game/characters/HostageManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/ParticleEffect.h"

namespace {

using dv::test::HeroLab;
using dv::test::PuzzleLab;

// Opens with a comma because HeroLab appends it to its own objects; a lab that takes it as the
// first object must drop that character.
const char* kHostage = R"(, { "id": 85, "template": "templates/characters/hostage.json", "name": "Hostage_Female",
                          "position": [1.0, -3.85] })";

struct HostageLab : HeroLab {
  HostageManager* hostage = nullptr;
  HostageLab() : HeroLab(kHostage) { hostage = engine.FindObject("Level/Hostage_Female")->GetComponent<HostageManager>(); }
  const std::string& Anim() { return hostage->saPlayer->CurrentAnimationName(); }
  // The collider handed to her trigger to stand for the hero's touch.
  dv::Collider& HeroBody() { return *hero->object().GetComponent<dv::BoxCollider>(); }
  float Facing() { return hostage->saPlayer->transform().localScale().x; }
};

TEST(HostageTest, TheHerosTouchRescuesHerOnTheTimelineAndOnlyOnce) {
  HostageLab lab;
  EXPECT_EQ(lab.map->trTarget.Get(), &lab.hostage->transform());
  EXPECT_FLOAT_EQ(lab.Facing(), -1);  // the hero is on her left
  lab.Seconds(0.6);
  EXPECT_EQ(lab.Played("acPrincessApear"), 1);

  lab.hostage->OnTriggerEnter(lab.HeroBody());
  EXPECT_EQ(lab.game->gameState, GameManager::GAMESTATE::WIN);
  EXPECT_TRUE(lab.hero->win);
  dv::SceneObject& hearts = lab.hostage->pheart->object();
  int cheered = -1, looping = -1;
  // Records the first frame of each stage and stops once the second animation runs. At 60 frames a
  // second the hearts are due at frame 18 and the loop at 78, one second later.
  for (int i = 1; i <= 120 && looping < 0; ++i) {
    lab.Frames(1);
    if (cheered < 0 && hearts.activeSelf()) {
      cheered = i;
      EXPECT_EQ(lab.Anim(), "win");
    }
    if (lab.Anim() == "win2") looping = i;
  }
  EXPECT_NEAR(cheered, 18, 1);           // 0.3 s
  EXPECT_NEAR(looping, 18 + 60, 2);      // when her first win animation ends
  EXPECT_TRUE(lab.hostage->saPlayer->state().GetCurrent(0)->loop());
  EXPECT_EQ(lab.Played("acPrincessSave"), 1);
  lab.hostage->OnTriggerEnter(lab.HeroBody());  // touched again: no second celebration
  lab.Seconds(0.5);
  EXPECT_EQ(lab.Played("acPrincessSave"), 1);
  EXPECT_EQ(lab.Anim(), "win2");
}

TEST(HostageTest, AHeroWhoLandsOnHerHeadRescuesHer) {
  HostageLab lab;
  // Placed straight above her and left to physics, so the rescue has to come from a real contact
  // and not from a direct call.
  lab.hero->_rig2D->SetPosition({1.0f, -2.85f});  // his feet a hair above her head
  lab.Seconds(0.5);
  EXPECT_EQ(lab.game->gameState, GameManager::GAMESTATE::WIN);
}

TEST(HostageTest, NoRescueOnceTheLevelIsLost) {
  HostageLab lab;
  // Only the game's state changes; the hero is still alive, so it is the lost level alone that
  // stops the rescue.
  lab.game->gameState = GameManager::GAMESTATE::LOSE;
  lab.hostage->OnTriggerEnter(lab.HeroBody());
  lab.Seconds(0.5);
  EXPECT_FALSE(lab.hero->win);
  EXPECT_FALSE(lab.hostage->pheart->object().activeSelf());
}

TEST(HostageTest, HazardsKillHerOnlyWhileTheHeroCanStillLose) {
  enum class Before { Nothing, HeroDead, Won };
  struct Case {
    const char* tag;
    Before before;
    bool dies;
  };
  for (const Case& c : {Case{"Trap_Lava", Before::Nothing, true}, Case{"Trap_Other", Before::Nothing, true},
                        Case{"Trap_Gas", Before::Nothing, true}, Case{"arrow", Before::Nothing, true},
                        Case{"Tag_Water", Before::Nothing, false}, Case{"Trap_Lava", Before::HeroDead, false},
                        Case{"arrow", Before::Won, false}}) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(static_cast<int>(c.before)));
    HostageLab lab;
    if (c.before == Before::HeroDead) lab.hero->OnPlayerDie(true);
    if (c.before == Before::Won) lab.game->gameState = GameManager::GAMESTATE::WIN;
    // A hero killed beforehand may already have sounded his death, so only the sounds added by the
    // hazard are counted.
    int heroDeaths = lab.Played("acHeroDie");
    dv::Collider& thing = lab.Thing("Thing", c.tag);
    lab.hostage->OnTriggerEnter(thing);
    EXPECT_EQ(lab.hostage->skull->activeSelf(), c.dies);
    EXPECT_EQ(lab.hostage->bloodeffect->object().activeSelf(), c.dies);
    EXPECT_EQ(lab.Anim() == "die", c.dies);
    EXPECT_EQ(lab.Played("acHeroDie") - heroDeaths, c.dies ? 1 : 0);
    EXPECT_EQ(lab.hostage->_charStage, CharsBase::CHAR_STATE::PLAYING);  // the hero's death carries the loss
    if (std::string(c.tag) == "arrow") {
      // The arrow is used up only when it kills her; once the level is won it stays active.
      EXPECT_EQ(thing.object().activeSelf(), !c.dies);
    }
  }
}

TEST(HostageTest, AStrikeKillsHerAndLosesTheLevelUnlessItIsWon) {
  for (bool won : {false, true}) {
    SCOPED_TRACE(won);
    HostageLab lab;
    if (won) lab.game->gameState = GameManager::GAMESTATE::WIN;
    // Unlike a hazard, a strike marks her own state as dead and takes the hero with her. After a
    // win both stay as they were, though her death sound still plays.
    lab.hostage->OnDie_(true);
    EXPECT_EQ(lab.hostage->_charStage == CharsBase::CHAR_STATE::DIE, !won);
    EXPECT_EQ(lab.hero->pState == PlayerManager::P_STATE::DIE, !won);
    EXPECT_EQ(lab.game->gameState, won ? GameManager::GAMESTATE::WIN : GameManager::GAMESTATE::LOSE);
    EXPECT_EQ(lab.Played("acPrincessDie"), 1);
    EXPECT_FALSE(lab.hostage->skull->activeSelf());  // no skull for a strike
  }
}

TEST(HostageTest, WithoutAHeroTheCameraFollowsHerAndHazardsPassHer) {
  // Here her object comes first in the list, so substr(1) cuts the leading comma.
  PuzzleLab lab(std::string(kHostage).substr(1));
  HostageManager* hostage = lab.engine.FindObject("Level/Hostage_Female")->GetComponent<HostageManager>();
  EXPECT_EQ(lab.game->gTargetFollow.Get(), &hostage->object());
  dv::SceneObject* lava = lab.engine.CreateObject("Lava");
  lava->SetTag("Trap_Lava");
  // With no hero to lose the level, even lava leaves her unharmed.
  hostage->OnTriggerEnter(*lava->AddComponent<dv::BoxCollider>());
  EXPECT_FALSE(hostage->skull->activeSelf());
  hostage->OnDie_(true);  // a strike still kills her
  EXPECT_EQ(hostage->_charStage, CharsBase::CHAR_STATE::DIE);
}

}  // namespace
