#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/App.h"
#include "platform/prefs/TempFolder.h"

namespace {

// The whole road of a rewarded video in a headless run: a click on the demo's
// button, the ad's countdown, the reward reaching the screen's action.
TEST(RewardDemoTest, AClickThenSixSecondsPaysTheReward) {
  dv::test::TempFolder folder;
  std::string script = folder / "watch.json";
  std::ofstream(script) << R"([ { "t": 1.0, "click": "BtnWatch" } ])";
  for (double seconds : {5.5, 7.5}) {
    std::ostringstream out, err;
    std::string data = folder / ("data_" + std::to_string(seconds));
    int status = dv::RunCommandLine({"sim", "--scene", "AdsDemo", "--seconds", std::to_string(seconds), "--script",
                                     script, "--data-dir", data, "--query", "Utils.currentCoin"},
                                    out, err);
    ASSERT_EQ(status, 0) << err.str();
    auto report = nlohmann::json::parse(out.str());
    // The countdown of 5 s starts at the click: nothing before it runs out.
    EXPECT_EQ(report["queries"]["Utils.currentCoin"], seconds > 6.0 ? 500 : 0) << seconds;
  }
}

}  // namespace
