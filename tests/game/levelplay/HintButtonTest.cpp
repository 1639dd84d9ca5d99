#include <gtest/gtest.h>

#include <string>

#include "app/GameRuns.h"

namespace {

// The play screen's hint on a level whose winning script pulls Pin_Water (at 0, -1.5),
// then Pin_Gate (at -2.6, -3.36): each run starts afresh, so its first hint is free.
TEST(HintButtonTest, TheHandShowsTheNextMoveFreeOnceThenForAVideo) {
  struct Case {
    const char* what;
    const char* script;
    const char* ads;
    double seconds;
    bool hand;
    double x, y;  // where the hand points, when it shows
    bool noVideo;
  };
  const Case cases[] = {
      {"the first hint is free", R"([{"t":1.6,"click":"BtnHint"}])", "nofill", 1.8, true, 0, -1.5, false},
      {"the hand goes once its pin moves", R"([{"t":1.6,"click":"BtnHint"},{"t":1.9,"pull":"Pin_Water"}])", "nofill",
       2.2, false, 0, 0, false},
      {"a second hint without a video", R"([{"t":1.6,"click":"BtnHint"},{"t":1.9,"pull":"Pin_Water"},
                                            {"t":2.4,"click":"BtnHint"}])",
       "nofill", 2.6, false, 0, 0, true},
      {"a second hint after a video shows the next pin", R"([{"t":1.6,"click":"BtnHint"},{"t":1.9,"pull":"Pin_Water"},
                                                             {"t":2.4,"click":"BtnHint"}])",
       "fill", 8.5, true, -2.6, -3.36, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dv::test::GameRuns runs;
    nlohmann::json r = runs.Run(c.script, {"--level-file", std::string(DROVANEL_TEST_FIXTURES) + "/hint/Hinted.json",
                                           "--ads", c.ads, "--seconds", std::to_string(c.seconds), "--query",
                                           "HintButton.hand.active", "--query", "HintButton.hand.position", "--query",
                                           "HintButton.noVideo.active", "--query", "HintButton.videoBadge.active"});
    const auto& q = r["queries"];
    EXPECT_EQ(q["HintButton.hand.active"], c.hand);
    if (c.hand) {
      EXPECT_NEAR(q["HintButton.hand.position"][0].get<double>(), c.x, 0.01);
      EXPECT_NEAR(q["HintButton.hand.position"][1].get<double>(), c.y, 0.01);
    }
    EXPECT_EQ(q["HintButton.noVideo.active"], c.noVideo);
    EXPECT_EQ(q["HintButton.videoBadge.active"], true);  // the free hint is spent in every case
  }
}

}  // namespace
