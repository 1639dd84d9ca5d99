/*
 * Checks how a level template is picked, how its number and quest line are written, and how
 * GameManager brings a level on screen. The picking and the strings are called directly, without a
 * scene; the rest builds a small play scene in code and steps frames, because start-up runs in
 * those frames. Level indices and coins are static state, so the scene helper sets them before it
 * creates the component. Tests that set isTest before stepping get no template placed and supply
 * their own map or call a single step.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "game/levelplay/GameManager.h"
#include "screens/EventPopupDone.h"
#include "game/levelplay/LevelConfig.h"
#include "game/puzzle/StickBarrier.h"
#include "persistence/Utils.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/TextWidget.h"
#include "screens/SoundManager.h"

namespace {

using dv::test::TestEngine;

// The paths are plain strings and the tests compare indices. The skips are indices into the same
// list.
LevelConfig Config(int templates, std::vector<int> skips = {}) {
  LevelConfig c;
  for (int i = 0; i < templates; ++i) c.lstAllLevel.push_back("levels/Level_" + std::to_string(i) + ".json");
  c.levelSkips = std::move(skips);
  return c;
}

// The index counts from zero and the shown number from one. Only the quest line pads, so index 4
// reads 5 in the label but 05 in the quest line, and index 99 gives 100 in both. The quest text
// comes out in capitals.
TEST(GameManagerTest, LabelsShowTheLevelNumberAndTheQuestLineAtLeastTwoDigits) {
  struct Case {
    int levelIndex;
    std::string label, quest;
  };
  for (const Case& c : {Case{0, "LEVEL 1", "<color=#FFBC01> LEVEL 01</color> SAVE THE GIRL"},
                        Case{4, "LEVEL 5", "<color=#FFBC01> LEVEL 05</color> SAVE THE GIRL"},
                        Case{99, "LEVEL 100", "<color=#FFBC01> LEVEL 100</color> SAVE THE GIRL"}}) {
    EXPECT_EQ(GameManager::LevelLabel(c.levelIndex), c.label);
    EXPECT_EQ(GameManager::QuestLine(c.levelIndex, "Save the girl"), c.quest);
  }
}

// A non-zero stored index inside the list wins, so 12 with level 40 plays 12. A stored 0 hands
// over to the level number: 0 with 7 plays 7, and 0 with 0 plays template 0 although it is on the
// skip list. Level 150 is past the 120 templates and leads to a random draw without a warning,
// while a stored 200 or -4 leads to one with a warning.
TEST(GameManagerTest, TheTemplateToPlayFollowsTheStoreAndStaysInTheList) {
  dv::RandomGenerator random(5);
  LevelConfig c = Config(120, {0});
  struct Case {
    int real, level, expected;  // -1: any template that is not skipped
    bool warned;                // only a stored template index outside the list is a fault
  };
  for (const Case& k : {Case{0, 7, 7, false}, Case{12, 40, 12, false}, Case{0, 0, 0, false},
                        Case{119, 500, 119, false}, Case{200, 3, -1, true}, Case{0, 150, -1, false},
                        Case{-4, 2, -1, true}}) {
    dv::test::LogCapture log;
    int chosen = c.ChooseAtStart(k.real, k.level, random);
    EXPECT_EQ(log.Count(dv::LogType::Warning), k.warned ? 1 : 0) << k.real << "/" << k.level;
    if (k.warned) {
      EXPECT_TRUE(log.Contains(dv::LogType::Warning, "stored level template " + std::to_string(k.real) +
                                                         " is not in the level list (120 templates); template " +
                                                         std::to_string(chosen) + " is played instead"));
    }
    if (k.expected >= 0) {
      EXPECT_EQ(chosen, k.expected) << k.real << "/" << k.level;
    } else {
      EXPECT_GE(chosen, 1) << k.real << "/" << k.level;  // template 0 is skipped
      EXPECT_LT(chosen, 120);
    }
  }
  EXPECT_EQ(c.ChooseAfterPass(119, random), 119);  // the last template
  // Index 120 is one past the end, so a template is drawn, and never the skipped 0.
  int past = c.ChooseAfterPass(120, random);
  EXPECT_TRUE(past >= 1 && past < 120);
}

// Each index passed is 10 or more and so outside the ten templates, which forces a draw every
// time. Comparing whole sets shows both that no skipped template is drawn and that each of the
// seven others can be.
TEST(GameManagerTest, ReplayDrawsAvoidTheSkipsAndFallBackWhenAllAreSkipped) {
  dv::RandomGenerator random(9);
  LevelConfig c = Config(10, {0, 1, 2});
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(c.ChooseAfterPass(10 + i, random));
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
  // With no template left to draw from, the skips are ignored rather than leaving nothing to play.
  LevelConfig all = Config(3, {0, 1, 2});
  std::set<int> any;
  for (int i = 0; i < 200; ++i) any.insert(all.ChooseAfterPass(5, random));
  EXPECT_EQ(any, (std::set<int>{0, 1, 2}));
}

struct PlayScene {
  TestEngine t;
  GameManager* game = nullptr;
  dv::TextWidget *txtLevel = nullptr, *txtQuest = nullptr, *txtCoin = nullptr;
  explicit PlayScene(int levelIndex, int realIndex) {
    dv::Prefs::DeleteAll();
    Utils::LEVEL_INDEX = levelIndex;
    Utils::RealLevelIndex(realIndex);
    Utils::currentCoin = 250;
    dv::SceneObject* o = t.engine.CreateObject("GameManager");
    game = o->AddComponent<GameManager>();
    txtLevel = t.engine.CreateObject("TxtLevel", o)->AddComponent<dv::TextWidget>();
    txtQuest = t.engine.CreateObject("TxtQuest", o)->AddComponent<dv::TextWidget>();
    txtCoin = t.engine.CreateObject("TxtCoin", o)->AddComponent<dv::TextWidget>();
    txtQuest->text = "authored line";
    game->txtLevel = txtLevel;
    game->txtQuestText = txtQuest;
    game->txtCoin = txtCoin;
    game->mSavePrincess.strQuest = "Save the girl";
    game->mCollect.strQuest = "Collect the gems";
    game->levelConfig = t.engine.assets().Load<LevelConfig>("levelplay/config/LevelConfig.json");
  }
};

// A stored 0 leaves the choice to level index 1, hence template Level_1 and the shown number 2.
TEST(GameManagerTest, StartUpPlacesTheChosenTemplateAndFillsTheScreen) {
  PlayScene s(1, 0);
  s.t.Frames(2);
  ASSERT_TRUE(s.game->mapLevel);
  EXPECT_EQ(s.game->mapLevel->object().name(), "Level_1");
  EXPECT_EQ(MapLevelManager::Instance.Get(), s.game->mapLevel.Get());
  EXPECT_TRUE(s.game->playerMove);  // the level has a key pin
  EXPECT_EQ(s.txtLevel->text, "LEVEL 2");
  EXPECT_EQ(s.txtCoin->text, "250");
  EXPECT_EQ(s.txtQuest->text, "<color=#FFBC01> LEVEL 02</color> SAVE THE GIRL");
  EXPECT_EQ(s.game->gameState, GameManager::GAMESTATE::BEGIN);  // until the loading cover ends
}

// The cover is hidden in each case, but it must not put a level already won or lost back into
// play.
TEST(GameManagerTest, TheEndOfTheLoadingCoverStartsPlayOnlyFromBegin) {
  using S = GameManager::GAMESTATE;
  for (S before : {S::BEGIN, S::LOSE, S::WIN}) {
    PlayScene s(0, 0);
    s.game->isTest = true;
    dv::SceneObject* cover = s.t.engine.CreateObject("Loading");
    auto* events = cover->AddComponent<EventPopupDone>();
    s.t.Frames(1);
    // Set after the first frame, so that start-up cannot overwrite the state under test.
    s.game->gameState = before;
    events->EventDisableLoading();
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_EQ(s.game->gameState, before == S::BEGIN ? S::PLAYING : before);
  }
}

TEST(GameManagerTest, QuestsWithoutADescriptorKeepTheAuthoredLine) {
  for (auto quest : {MapLevelManager::QUEST_TYPE::NONE, MapLevelManager::QUEST_TYPE::ALL}) {
    PlayScene s(0, 0);
    s.game->isTest = true;  // no template: the test calls the map's step itself
    s.t.Frames(1);
    s.game->OnInitQuestText(quest);
    EXPECT_EQ(s.txtQuest->text, "authored line");
  }
}

// With isTest set, a map found in the scene is taken over and play begins with no loading cover to
// wait for. Its key pin is what turns playerMove on.
TEST(GameManagerTest, ATestSceneMapStartsPlayingAtOnce) {
  PlayScene s(0, 0);
  s.game->isTest = true;
  dv::SceneObject* map = s.t.engine.CreateObject("Level_Test");
  auto* m = map->AddComponent<MapLevelManager>();
  m->questType = MapLevelManager::QUEST_TYPE::COLLECT;
  auto* pin = s.t.engine.CreateObject("Pin", map)->AddComponent<StickBarrier>();
  pin->key = true;
  m->FillListStick();
  m->FillListStick();  // once per template
  EXPECT_EQ(m->lstAllStick.size(), 1u);
  s.t.Frames(2);
  EXPECT_EQ(s.game->gameState, GameManager::GAMESTATE::PLAYING);
  EXPECT_EQ(s.game->mapLevel.Get(), m);
  EXPECT_TRUE(s.game->playerMove);
  EXPECT_EQ(s.txtQuest->text, "<color=#FFBC01> LEVEL 01</color> COLLECT THE GEMS");
}

// The first call sets playingSoundLava and it stays set, so the second call plays the stone clip
// alone.
TEST(GameManagerTest, LavaOnWaterPlaysTheStoneEveryTimeAndTheHissOnce) {
  PlayScene s(0, 0);
  s.game->isTest = true;
  dv::SceneObject* o = s.t.engine.CreateObject("SoundManager");
  auto* effects = s.t.engine.CreateObject("Effects", o)->AddComponent<dv::AudioSource>();
  auto* sound = o->AddComponent<SoundManager>();
  sound->audioSource = effects;
  auto clip = [](const char* n) {
    return SoundManager::Clip(dv::AudioClip::FromSamples(n, std::vector<int16_t>(100, 500)));
  };
  sound->acStoneApear = clip("acStoneApear");
  sound->acLavaOnWater = clip("acLavaOnWater");
  Utils::isSoundOn = true;
  s.game->PlaySoundLavaOnWater();
  s.game->PlaySoundLavaOnWater();
  std::vector<std::string> played;
  for (const auto& p : s.t.engine.Extension<dv::AudioSystem>().plays()) played.push_back(p.clip);
  EXPECT_EQ(played, (std::vector<std::string>{"acStoneApear", "acLavaOnWater", "acStoneApear"}));
  EXPECT_TRUE(s.game->playingSoundLava);
}

}  // namespace
