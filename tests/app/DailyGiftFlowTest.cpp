#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRuns.h"

namespace dv {
namespace {

const std::string kPopup = "Canvas/DailyGiftPanel/Panel/";

// Scripts of one app start: open the gift (past the open-app cover), and maybe claim.
const char* kLook = R"([ { "t": 3, "click": "BtnDailyGift" } ])";
const char* kClaim = R"([ { "t": 3, "click": "BtnDailyGift" }, { "t": 4, "click": "btnClaim" } ])";
// The app-open ad is closed first; the video's countdown pays before it is closed.
const char* kVideoClaim = R"([ { "t": 3, "click": "AdClose" }, { "t": 3.5, "click": "BtnDailyGift" },
                               { "t": 4.5, "click": "btnClaimX3" }, { "t": 20, "click": "AdClose" } ])";

struct Start {
  const char* date;
  const char* script;
  bool video = false;  // ads that fill, else none
  const char* time = nullptr;
  double seconds = 5;
};

// App starts on one data folder with the clock set, as a player walking the calendar.
struct Player : test::GameRuns {
  nlohmann::json Run(const Start& start) {
    std::vector<std::string> args = {"--date", start.date, "--ads", start.video ? "fill" : "nofill", "--seconds",
                                     std::to_string(start.seconds)};
    if (start.time) args.insert(args.end(), {"--time", start.time});
    for (int day = 1; day <= 7; ++day) {
      std::string tile = kPopup + "RewardItem_" + std::to_string(day);
      args.insert(args.end(), {"--query", tile + "/ImageWidget.sprite", "--query", tile + "/Tick/active"});
    }
    for (const char* q : {"btnClaim/active", "btnClaimX3/active", "NextGift/active"})
      args.insert(args.end(), {"--query", kPopup + q});
    args.insert(args.end(), {"--query", "MenuController.warningDailyReward.active", "--query",
                             "MenuController.NoAdsPanel.active"});
    return GameRuns::Run(start.script, args);
  }
};

// The seven tiles as letters: S claimable, C claimed with its tick, c claimed without, D not yet reachable.
std::string Tiles(const nlohmann::json& report) {
  std::string tiles;
  for (int day = 1; day <= 7; ++day) {
    std::string tile = kPopup + "RewardItem_" + std::to_string(day);
    std::string sprite = report["queries"].value(tile + "/ImageWidget.sprite", "");
    bool tick = report["queries"].value(tile + "/Tick/active", false);
    char look = sprite == "art/gift/tile_selected.svg" ? 'S' : sprite == "art/gift/tile_claimed.svg" ? 'c' : 'D';
    tiles += look == 'c' && tick ? 'C' : look;
  }
  return tiles;
}

bool Shown(const nlohmann::json& report, const std::string& path) { return report["queries"].value(path, false); }

struct Calendar {
  const char* name;
  std::vector<Start> starts;
  int coins;
  int storedDay;  // 0: never stored
  const char* tiles;
  bool claim, video;
};

TEST(DailyGiftFlowTest, TheCalendarAcrossAppStarts) {
  const Calendar cases[] = {
      {"fresh install", {{"2024-03-05", kLook}}, 0, 0, "SDDDDDD", true, true},
      {"day 3 after days 1 and 2 on earlier dates",
       {{"2024-03-05", kClaim}, {"2024-03-06", kClaim}, {"2024-03-07", kClaim}}, 6000, 4, "CCCDDDD", false, false},
      {"triple claim of day 3 with a video",
       {{"2024-03-05", kClaim}, {"2024-03-06", kClaim}, {"2024-03-07", kVideoClaim, true, nullptr, 21}},
       12000, 4, "CCCDDDD", false, false},
      {"triple claim without a video", {{"2024-03-05", kVideoClaim, false, nullptr, 21}}, 0, 0, "SDDDDDD", true,
       true},
      {"restart on the day of a claim", {{"2024-03-05", kClaim}, {"2024-03-05", kLook}}, 1000, 2, "cDDDDDD", false,
       false},
      {"the next day", {{"2024-03-05", kClaim}, {"2024-03-06", kLook}}, 1000, 2, "CSDDDDD", true, true},
      {"skipped days take the next gift", {{"2024-03-05", kClaim}, {"2024-03-09", kClaim}}, 3000, 3, "CCDDDDD", false,
       false},
      // Closed after the claim and opened again two minutes later, on the next calendar day.
      {"past midnight with the app open",
       {{"2024-03-05",
         R"([ { "t": 3, "click": "BtnDailyGift" }, { "t": 4, "click": "btnClaim" }, { "t": 5, "click": "BtnClose" },
              { "t": 125, "click": "BtnDailyGift" } ])",
         false, "23:59", 127}},
       1000, 2, "CDDDDDD", false, false},
      // The year is not part of the claim date: the same day a year on still counts as claimed.
      {"the same day a year later", {{"2024-03-05", kClaim}, {"2025-03-05", kLook}}, 1000, 2, "cDDDDDD", false, false},
  };
  for (const Calendar& c : cases) {
    SCOPED_TRACE(c.name);
    Player player;
    nlohmann::json last;
    for (const Start& start : c.starts) last = player.Run(start);
    EXPECT_EQ(last["prefs"].value("totalcoin", 0), c.coins);
    EXPECT_EQ(last["prefs"].value("Drovanel.KEY_CURRENT_DAILY_GIFT", 0), c.storedDay);
    EXPECT_EQ(Tiles(last), c.tiles);
    EXPECT_EQ(Shown(last, kPopup + "btnClaim/active"), c.claim);
    EXPECT_EQ(Shown(last, kPopup + "btnClaimX3/active"), c.video);
    EXPECT_EQ(Shown(last, kPopup + "NextGift/active"), !c.claim);
  }
}

TEST(DailyGiftFlowTest, TheBadgeComesBackWhenThePopupClosesUnclaimedAndNoVideoSaysSo) {
  Player player;
  nlohmann::json closed =
      player.Run({"2024-03-05", R"([ { "t": 3, "click": "BtnDailyGift" }, { "t": 4, "click": "BtnClose" } ])"});
  EXPECT_TRUE(Shown(closed, "MenuController.warningDailyReward.active"));
  EXPECT_FALSE(Shown(closed, "Canvas/DailyGiftPanel/active"));

  nlohmann::json noVideo = player.Run({"2024-03-05", kVideoClaim, false, nullptr, 21});
  EXPECT_TRUE(Shown(noVideo, "MenuController.NoAdsPanel.active"));

  nlohmann::json claimed = player.Run(
      {"2024-03-05", R"([ { "t": 3, "click": "BtnDailyGift" }, { "t": 4, "click": "btnClaim" },
                         { "t": 4.5, "click": "BtnClose" } ])"});
  EXPECT_FALSE(Shown(claimed, "MenuController.warningDailyReward.active"));
  EXPECT_EQ(claimed["prefs"]["Drovanel.KEY_DAILY_REWARD"], "5_3");
}

// The whole week, the prize, and the start of the next week.
TEST(DailyGiftFlowTest, TheLastDayGivesTheHeroAndASameDayRestartHasNothingToClaim) {
  Player player;
  for (int day = 1; day <= 6; ++day) player.Run({("2024-03-0" + std::to_string(day)).c_str(), kClaim});

  nlohmann::json prizeDay = player.Run({"2024-03-07", kLook});
  EXPECT_EQ(Tiles(prizeDay), "CCCCCCS");
  EXPECT_TRUE(Shown(prizeDay, kPopup + "btnClaim/active"));
  EXPECT_FALSE(Shown(prizeDay, kPopup + "btnClaimX3/active"));  // no video triples a hero

  nlohmann::json prize = player.Run({"2024-03-07", kClaim});
  EXPECT_EQ(prize["prefs"]["totalcoin"], 21000);  // days 1 to 6, no coins for the hero
  EXPECT_EQ(prize["prefs"]["Drovanel.KEY_CURRENT_DAILY_GIFT"], 8);
  nlohmann::json heroes = nlohmann::json::parse(prize["prefs"].value("savehero", "[]"));
  ASSERT_GT(heroes.size(), 5u);
  EXPECT_EQ(heroes[5]["unlock"], true);
  EXPECT_EQ(heroes[4]["unlock"], false);

  nlohmann::json sameDay = player.Run({"2024-03-07", kClaim});
  EXPECT_EQ(Tiles(sameDay), "DDDDDDD");
  EXPECT_FALSE(Shown(sameDay, kPopup + "btnClaim/active"));
  EXPECT_FALSE(Shown(sameDay, kPopup + "btnClaimX3/active"));
  EXPECT_TRUE(Shown(sameDay, kPopup + "NextGift/active"));
  EXPECT_EQ(sameDay["prefs"]["totalcoin"], 21000);

  nlohmann::json nextWeek = player.Run({"2024-03-08", kClaim});
  EXPECT_EQ(nextWeek["prefs"]["totalcoin"], 22000);
  EXPECT_EQ(nextWeek["prefs"]["Drovanel.KEY_CURRENT_DAILY_GIFT"], 2);
  EXPECT_EQ(Tiles(nextWeek), "CDDDDDD");
}

}  // namespace
}  // namespace dv
