#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/GameRuns.h"
#include "game/levelplay/GameManager.h"
#include "persistence/Utils.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/Prefs.h"

namespace {

TEST(LevelSelectTest, TheHighestLevelReachedIsKeptAndNeverGoesDown) {
  dv::Prefs::DeleteAll();
  for (auto [level, reached] : {std::pair{4, 4}, std::pair{2, 4}, std::pair{9, 9}}) {
    Utils::LEVEL_INDEX = level;
    Utils::SaveLevel();
    EXPECT_EQ(dv::Prefs::GetInt(Utils::KEY_LEVEL_REACHED, -1), reached) << level;
    EXPECT_EQ(Utils::ReachedLevelIndex(), reached) << level;
  }
  // A save from before the key existed: the current level counts as reached.
  dv::Prefs::DeleteKey(Utils::KEY_LEVEL_REACHED);
  Utils::LEVEL_INDEX = 6;
  EXPECT_EQ(Utils::ReachedLevelIndex(), 6);
  Utils::LEVEL_INDEX = 0;
  dv::Prefs::DeleteAll();
}

// From the menu of a player at LEVEL 7: level 3 is played again, level 9 is locked.
TEST(LevelSelectTest, AReachedLevelIsPlayedAgainWithoutMovingTheProgressAndALockedOneIsNot) {
  dv::test::GameRuns runs;
  runs.Run("[]", {"--level", "7", "--seconds", "0.1"});
  nlohmann::json replay = runs.Run(R"([{"t":2.5,"click":"BtnLevels"},{"t":3.2,"click":"BtnLevel_3"}])",
                                   {"--seconds", "7", "--ads", "nofill", "--query", "Utils.LEVEL_INDEX", "--query",
                                    "GameManager.txtLevel.text", "--query", "GameManager.txtQuestText.text"});
  EXPECT_EQ(replay["scene"], "MainGame");
  EXPECT_EQ(replay["queries"]["Utils.LEVEL_INDEX"], 6);
  EXPECT_EQ(replay["queries"]["GameManager.txtLevel.text"], "LEVEL 3");
  // Level 3's own map: its quest line.
  EXPECT_EQ(replay["queries"]["GameManager.txtQuestText.text"], "<color=#FFBC01> LEVEL 03</color> OPEN THE CHEST");
  EXPECT_EQ(replay["prefs"]["Drovanel.level"], 6);

  nlohmann::json locked = runs.Run(R"([{"t":2.5,"click":"BtnLevels"},{"t":3.2,"click":"BtnLevel_9"}])",
                                   {"--seconds", "5", "--ads", "nofill"});
  EXPECT_EQ(locked["scene"], "MainMenu");
}

// NEXT after a replay goes back to where the player is; the menu forgets the replay.
TEST(LevelSelectTest, NextAfterAReplayPlaysTheCurrentLevel) {
  dv::test::TestEngine t;
  GameManager* game = t.engine.CreateObject("GameManager")->AddComponent<GameManager>();
  game->isTest = true;
  t.Frames(1);
  Utils::LEVEL_INDEX = 6;
  Utils::replayLevelIndex = 2;
  EXPECT_EQ(GameManager::ShownLevelIndex(), 2);
  game->OnNextLevel();
  t.Frames(1);
  EXPECT_EQ(Utils::LEVEL_INDEX, 6);
  EXPECT_EQ(Utils::replayLevelIndex, -1);
  EXPECT_EQ(t.engine.scenes().activeScene(), "MainGame");
  Utils::LEVEL_INDEX = 0;
}

}  // namespace
