/*
 * Plays whole runs of the app from the main menu with scripted clicks and reads the JSON report of
 * each. Runs of one `Player` share a data folder, so a second run sees what the first one stored;
 * two of the tests use this to check that a setting or coins survive a restart. The small helpers
 * turn the report's event list into the scene order and a quit flag.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameRuns.h"

namespace dv {
namespace {

// Runs last 20 s unless a test gives another length.
struct Player : test::GameRuns {
  // The default length goes in front, so a test's own --seconds stands later in the argument list
  // and takes effect.
  nlohmann::json Run(const std::string& script, std::vector<std::string> more = {}) {
    more.insert(more.begin(), {"--seconds", "20"});
    return GameRuns::Run(script, more);
  }
};

// Keeps load order and repeats, so a return to the menu shows up as a second "MainMenu".
std::vector<std::string> Scenes(const nlohmann::json& report) {
  std::vector<std::string> scenes;
  for (const auto& e : report["events"])
    if (e["type"] == "scene_loaded") scenes.push_back(e["name"]);
  return scenes;
}

bool Quit(const nlohmann::json& report) {
  for (const auto& e : report["events"])
    if (e["type"] == "quit") return true;
  return false;
}

TEST(MenuFlowTest, PlayFromTheMenuComeBackAndTheMusicSwitchOutlivesTheGame) {
  Player player;
  nlohmann::json first = player.Run(R"([
    { "t": 3, "click": "BtnSetting" }, { "t": 4, "click": "BtnMusic" }, { "t": 4.5, "click": "BtnClose" },
    { "t": 5.5, "click": "BtnPlay" }, { "t": 9, "click": "BtnMenu" }, { "t": 12, "key": "Escape" } ])",
                                    {"--ads", "nofill"});
  EXPECT_EQ(Scenes(first), (std::vector<std::string>{"MainMenu", "MainGame", "MainMenu"}));
  EXPECT_TRUE(Quit(first));
  EXPECT_EQ(first["seconds"], 12.0);  // the back key ended the run there
  EXPECT_EQ(first["prefs"]["Drovanel.change.music"], 0);

  // No clicks here: whatever the queries find comes from the first run's stored preferences.
  nlohmann::json again =
      player.Run("[]", {"--ads", "nofill", "--seconds", "1", "--query", "Utils.isMusicOn", "--query",
                        "SoundManager.audioSouceBG.mute", "--query", "SettingPanel.gMusicOff.activeSelf"});
  EXPECT_EQ(again["scene"], "MainMenu");
  EXPECT_EQ(again["queries"]["Utils.isMusicOn"], false);
  EXPECT_EQ(again["queries"]["SoundManager.audioSouceBG.mute"], true);
  // Stricter than a muted source: the menu track must not be started at all.
  for (const auto& s : again["sounds"]) EXPECT_NE(s["clip"], "acMainMenuMusic");
}

TEST(MenuFlowTest, CoinsFromAVideoBeforeTheBackKeyAreThereAtTheNextStart) {
  Player player;
  // The app-open ad comes when the loading bar is full; it is closed, then the free-coins video is watched.
  nlohmann::json first = player.Run(R"([
    { "t": 3, "click": "AdClose" }, { "t": 4, "click": "BtnFreeCoins" }, { "t": 14, "click": "AdClose" },
    { "t": 15, "key": "Escape" } ])",
                                    {"--ads", "fill"});
  // Dumped to one string, so the searches do not depend on where the entries stand in the log.
  std::string log = first["log"].dump();
  EXPECT_NE(log.find("App open ad opened."), std::string::npos);
  EXPECT_NE(log.find("App open ad closed."), std::string::npos);
  EXPECT_TRUE(Quit(first));
  EXPECT_EQ(first["prefs"]["totalcoin"], 1000);

  nlohmann::json again = player.Run("[]", {"--ads", "nofill", "--seconds", "1", "--query", "MenuController.coinTxt.text"});
  EXPECT_EQ(again["queries"]["MenuController.coinTxt.text"], "1000");
}

TEST(MenuFlowTest, StoreLinksAreWrittenToTheLogInsteadOfOpened) {
  Player player;
  nlohmann::json report =
      player.Run(R"([ { "t": 3, "click": "BtnRate" }, { "t": 3.5, "click": "BtnMoreApps" } ])",
                 {"--ads", "nofill", "--seconds", "4"});
  std::string log = report["log"].dump();
  EXPECT_NE(log.find("open link https://drovanel.example/store/com.drovanel.game"), std::string::npos) << log;
  // The escaped quote ends the JSON string right after the address. Without it the store link,
  // which begins with the same text, would match as well.
  EXPECT_NE(log.find("open link https://drovanel.example\""), std::string::npos) << log;
}

}  // namespace
}  // namespace dv
