#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameRuns.h"
#include "persistence/DataParam.h"
#include "platform/prefs/PreferenceStore.h"

namespace dv {
namespace {

// A player with coins builds the first castle piece from the menu, leaves, and finds
// it standing, paid for, at the next start.
TEST(CastleFlowTest, APieceBuiltFromTheMenuStandsAtTheNextStart) {
  test::GameRuns runs;
  std::string data = runs.data();
  {
    auto store = PreferenceStore::Open(data);
    ASSERT_TRUE(store->SetInt(DataParam::TOTALCOIN, 250));
  }
  auto run = [&](const std::string& script, std::vector<std::string> more) {
    more.insert(more.begin(), {"--ads", "nofill"});
    return runs.Run(script, more);
  };
  nlohmann::json first = run(R"([
    { "t": 3, "click": "BtnCastle" }, { "t": 3.5, "click": "btnBuy" }, { "t": 6, "click": "btnCloseAnimPanel" },
    { "t": 11, "click": "btnClose" }, { "t": 12, "key": "Escape" } ])",
                             {"--seconds", "13"});
  EXPECT_EQ(first["prefs"]["totalcoin"], 50);
  EXPECT_EQ(first["prefs"]["currentlevelcastle"], 1);

  nlohmann::json again = run("[]", {"--seconds", "1", "--query", "Canvas/CastlePanel/Panel/Stage/BG/Piece_10/active",
                                    "--query", "Canvas/CastlePanel/Panel/Stage/BG/Piece_03/active", "--query",
                                    "MenuController.msgAlert.active"});
  EXPECT_EQ(again["queries"]["Canvas/CastlePanel/Panel/Stage/BG/Piece_10/active"], true);
  EXPECT_EQ(again["queries"]["Canvas/CastlePanel/Panel/Stage/BG/Piece_03/active"], false);
  EXPECT_EQ(again["queries"]["MenuController.msgAlert.active"], false);  // 50 coins buy no next piece
}

}  // namespace
}  // namespace dv
