#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

const char* const kRow = "Canvas/AchievmentPanel/Panel/Scroll/Content/BouderAchievment_";

nlohmann::json Sim(test::TempFolder& folder, const std::string& name, const std::string& script,
                   std::vector<std::string> more) {
  std::string path = folder / (name + ".json");
  std::ofstream(path) << script;
  std::vector<std::string> args = {"sim", "--data-dir", folder / "data", "--script", path, "--ads", "nofill"};
  args.insert(args.end(), more.begin(), more.end());
  for (int row : {0, 1, 2})
    args.insert(args.end(), {"--query", kRow + std::to_string(row) + "/BouderAchievment.processText.text"});
  args.insert(args.end(), {"--query", "AchievmentPanel.coinText.text"});
  std::ostringstream out, err;
  int status = RunCommandLine(args, out, err);
  EXPECT_EQ(status, 0) << err.str();
  return status == 0 ? nlohmann::json::parse(out.str())["queries"] : nlohmann::json::object();
}

// A won gem level counts toward "every win" and "gem levels"; the win panel's awards button
// opens the popup in the menu, and the next start shows the same progress.
TEST(AchievementFlowTest, AWonLevelShowsInThePopupTheAwardsButtonOpensAndTheNextStartKeepsIt) {
  test::TempFolder folder;
  nlohmann::json won =
      Sim(folder, "won", R"([ { "t": 1.6, "pull": "Pin_Gems" }, { "t": 7, "click": "BtnAchievement" } ])",
          {"--level", "1", "--seconds", "8"});
  EXPECT_EQ(won[std::string(kRow) + "0/BouderAchievment.processText.text"], "1/5");
  EXPECT_EQ(won[std::string(kRow) + "1/BouderAchievment.processText.text"], "1/3");
  EXPECT_EQ(won[std::string(kRow) + "2/BouderAchievment.processText.text"], "0/3");
  EXPECT_EQ(won["AchievmentPanel.coinText.text"], "100");

  nlohmann::json again = Sim(folder, "again", R"([ { "t": 3, "click": "BtnAchievement" } ])", {"--seconds", "4"});
  EXPECT_EQ(again[std::string(kRow) + "0/BouderAchievment.processText.text"], "1/5");
  EXPECT_EQ(again[std::string(kRow) + "1/BouderAchievment.processText.text"], "1/3");
  EXPECT_EQ(again["AchievmentPanel.coinText.text"], "100");
}

}  // namespace
}  // namespace dv
