#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "persistence/DataParam.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

// A player with coins builds the first castle piece from the menu, leaves, and finds
// it standing, paid for, at the next start.
TEST(CastleFlowTest, APieceBuiltFromTheMenuStandsAtTheNextStart) {
  test::TempFolder folder;
  std::string data = folder / "data";
  {
    auto store = PreferenceStore::Open(data);
    ASSERT_TRUE(store->SetInt(DataParam::TOTALCOIN, 250));
  }
  auto run = [&](const std::string& script, std::vector<std::string> more) {
    std::string path = folder / "script.json";
    std::ofstream(path) << script;
    std::vector<std::string> args = {"sim", "--data-dir", data, "--script", path, "--ads", "nofill"};
    args.insert(args.end(), more.begin(), more.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(args, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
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
