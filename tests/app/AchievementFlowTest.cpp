#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameRuns.h"

namespace dv {
namespace {

const char* const kRow = "Canvas/AchievmentPanel/Panel/Scroll/Content/BouderAchievment_";

// A run's answers to the rows' progress texts and the popup's coins.
nlohmann::json Sim(test::GameRuns& runs, const std::string& script, std::vector<std::string> more) {
  more.insert(more.begin(), {"--ads", "nofill"});
  for (int row : {0, 1, 2})
    more.insert(more.end(), {"--query", kRow + std::to_string(row) + "/BouderAchievment.processText.text"});
  more.insert(more.end(), {"--query", "AchievmentPanel.coinText.text"});
  return runs.Run(script, more).value("queries", nlohmann::json::object());
}

// A won gem level counts toward "every win" and "gem levels"; the win panel's awards button
// opens the popup in the menu, and the next start shows the same progress.
TEST(AchievementFlowTest, AWonLevelShowsInThePopupTheAwardsButtonOpensAndTheNextStartKeepsIt) {
  test::GameRuns runs;
  nlohmann::json won =
      Sim(runs, R"([ { "t": 1.6, "pull": "Pin_Gems" }, { "t": 7, "click": "BtnAchievement" } ])",
          {"--level", "1", "--seconds", "8"});
  EXPECT_EQ(won[std::string(kRow) + "0/BouderAchievment.processText.text"], "1/5");
  EXPECT_EQ(won[std::string(kRow) + "1/BouderAchievment.processText.text"], "1/3");
  EXPECT_EQ(won[std::string(kRow) + "2/BouderAchievment.processText.text"], "0/3");
  EXPECT_EQ(won["AchievmentPanel.coinText.text"], "100");

  nlohmann::json again = Sim(runs, R"([ { "t": 3, "click": "BtnAchievement" } ])", {"--seconds", "4"});
  EXPECT_EQ(again[std::string(kRow) + "0/BouderAchievment.processText.text"], "1/5");
  EXPECT_EQ(again[std::string(kRow) + "1/BouderAchievment.processText.text"], "1/3");
  EXPECT_EQ(again["AchievmentPanel.coinText.text"], "100");
}

}  // namespace
}  // namespace dv
