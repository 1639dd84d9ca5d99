/*
 * Starts the game twice over one data folder, so what the shop run saves is what the level run
 * loads. The coins have to be stored before the first start, because that run spends them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameRuns.h"
#include "platform/prefs/PreferenceStore.h"

namespace dv {
namespace {

// A skin bought and chosen in one start of the game is the one the hero wears in the
// next start's level.
TEST(SkinShopFlowTest, ASkinBoughtAndChosenIsWornInTheNextRunsLevel) {
  test::GameRuns runs;
  std::string data = runs.data();
  PreferenceStore::Open(data)->SetInt("totalcoin", 2000);
  auto run = [&](const std::string& script, std::vector<std::string> more) {
    more.insert(more.begin(), {"--ads", "nofill"});
    return runs.Run(script, more);
  };
  // The item is clicked once before the purchase and once after it, and the checks then expect
  // item 1 as the current hero.
  nlohmann::json shop = run(R"([
    { "t": 3, "click": "BtnShop" }, { "t": 4, "click": "SkinShopItem_1" }, { "t": 4.5, "click": "btnBuyNow" },
    { "t": 5, "click": "SkinShopItem_1" }, { "t": 5.5, "click": "BtnClose" }, { "t": 6.5, "key": "Escape" } ])",
                            {"--seconds", "8", "--query", "SkinShopManager.txtCurCoin.text"});
  EXPECT_EQ(shop["prefs"]["totalcoin"], 0);
  EXPECT_EQ(shop["prefs"]["currenthero"], 1);
  EXPECT_EQ(shop["queries"]["SkinShopManager.txtCurCoin.text"], "0");

  nlohmann::json level = run("[]", {"--level", "1", "--seconds", "1", "--query", "DataParam.currentHero"});
  EXPECT_EQ(level["scene"], "MainGame");
  EXPECT_EQ(level["queries"]["DataParam.currentHero"], 1);
  // Dumping the whole log to one string lets a single search cover its entries.
  EXPECT_EQ(level["log"].dump().find("no skin"), std::string::npos) << level["log"].dump();
}

}  // namespace
}  // namespace dv
