/*
 * Checks the daily gift calendar in two settings. The shipped menu scene is loaded to compare tile
 * texts, button wiring and the shop's prize card with the values in code, while a bare popup in a
 * test engine runs coin grants and claims without that scene. The balance, the calendar day and
 * the gift flag are statics of Utils, so the popup fixture resets them and clears the preferences
 * before each use.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "ShippedMenu.h"
#include "TestSupport.h"
#include "persistence/DataController.h"
#include "persistence/Utils.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/TextWidget.h"
#include "screens/DailyGiftPanel.h"
#include "screens/MenuController.h"
#include "screens/RewardItem.h"
#include "screens/SkinShopItem.h"
#include "screens/SkinShopManager.h"

namespace {

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a non-ASCII byte has where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A missing child, or one without a text widget, yields a marker such as "<no Day>", so the
// comparison fails with a readable message instead of a null dereference.
std::string TextOf(dv::SceneObject& tile, const char* child) {
  dv::SceneObject* o = tile.Find(child);
  dv::TextWidget* text = o ? o->GetComponent<dv::TextWidget>() : nullptr;
  return text ? text->text : "<no " + std::string(child) + ">";
}

// The figures on the tiles are art, the amounts are code: they must not drift apart.
TEST(DailyGiftPanelTest, TheShippedTilesPrintTheRewardTableAndNameThePrizeHero) {
  dv::test::ShippedMenu m;
  m.Load();
  MenuController* menu = m.menu;
  ASSERT_NE(menu, nullptr);
  DailyGiftPanel* gift = menu->_dailyGiftPanel.Get();
  ASSERT_NE(gift, nullptr);
  ASSERT_EQ(gift->_allRewardItems.size(), static_cast<size_t>(DailyGiftPanel::kDays));

  for (int day = 1; day <= DailyGiftPanel::kDays; ++day) {
    SCOPED_TRACE(day);
    // Days count from 1 and the list from 0, so day 3 is read from element 2.
    RewardItem* tile = gift->_allRewardItems[static_cast<size_t>(day - 1)].Get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->dayIndex, day);
    EXPECT_EQ(tile->_dailyGift.Get(), gift);
    EXPECT_EQ(tile->object().name(), "RewardItem_" + std::to_string(day));
    EXPECT_EQ(TextOf(tile->object(), "Day"), "DAY " + std::to_string(day));
    // Day 3 must print "3000". The prize day is left out because it pays no coins, as the check on
    // CoinsOfDay below confirms.
    if (day < DailyGiftPanel::kPrizeDay) EXPECT_EQ(TextOf(tile->object(), "Amount"), std::to_string(1000 * day));
  }
  EXPECT_EQ(DailyGiftPanel::CoinsOfDay(6), 6000);
  EXPECT_EQ(DailyGiftPanel::CoinsOfDay(DailyGiftPanel::kPrizeDay), 0);

  DataController* data = DataController::instance.Get();
  ASSERT_NE(data, nullptr);
  // Guards the index on the next line: a failed ASSERT_GT leaves the test before infos is read
  // past its end.
  ASSERT_GT(data->heroData.infos.size(), static_cast<size_t>(DailyGiftPanel::kPrizeHero));
  const auto& prize = data->heroData.infos[DailyGiftPanel::kPrizeHero];
  EXPECT_EQ(prize.typeUnlock, HeroData::TypeUnlock::DAILYREWARD);
  EXPECT_EQ(TextOf(gift->_allRewardItems.back()->object(), "Prize"), Upper(prize.itemName));

  struct Wiring {
    dv::Ref<dv::ButtonWidget>& button;
    const char* method;
  } wiring[] = {{gift->btnClaim, "OnClaim"}, {gift->btnClaimX3, "OnX3Claim"}};
  for (const Wiring& w : wiring) {
    ASSERT_NE(w.button.Get(), nullptr);
    ASSERT_FALSE(w.button->onClick.calls.empty());
    EXPECT_EQ(w.button->onClick.calls.front().target.Get(), &gift->object());
    EXPECT_EQ(w.button->onClick.calls.front().method, w.method);
  }
}

struct GiftPopup {
  dv::test::TestEngine t;
  DailyGiftPanel* panel = nullptr;

  GiftPopup() {
    dv::Prefs::DeleteAll();
    Utils::currentCoin = 0;
    Utils::curDailyGift = 1;
    Utils::cantakegiftdaily = false;
    dv::SceneObject* popup = t.engine.CreateObject("DailyGiftPanel");
    panel = popup->AddComponent<DailyGiftPanel>();
    panel->btnClaim = t.engine.CreateObject("btnClaim", popup)->AddComponent<dv::ButtonWidget>();
    panel->btnClaimX3 = t.engine.CreateObject("btnClaimX3", popup)->AddComponent<dv::ButtonWidget>();
  }
  // The flag is static and outlives the engine, so a grant made in one test would otherwise still
  // be visible in the next.
  ~GiftPopup() { Utils::cantakegiftdaily = false; }
};

TEST(DailyGiftPanelTest, OneCoinGiftMovesTheCalendarPerRunAndAClaimOfNoDayGrantsNothing) {
  {
    // Both amounts are added, 1000 + 2000 = 3000, yet the day moves a single step, from 1 to 2.
    GiftPopup g;
    g.panel->AddCoin(1000);
    g.panel->AddCoin(2000);
    EXPECT_EQ(Utils::currentCoin, 3000);
    EXPECT_EQ(Utils::curDailyGift, 2);
    EXPECT_TRUE(Utils::cantakegiftdaily);
  }

  for (int day : {0, 8, -1}) {
    SCOPED_TRACE(day);
    GiftPopup fresh;
    fresh.panel->_dayIndex = day;
    fresh.panel->OnClaim();
    EXPECT_EQ(Utils::currentCoin, 0);
    EXPECT_EQ(Utils::curDailyGift, 1);
    EXPECT_TRUE(Utils::IsClaimReward());
    // The default of 0 tells a missing key from a stored day 1.
    EXPECT_EQ(dv::Prefs::GetInt(Utils::KEY_CURRENT_DAILY_GIFT, 0), 1);
  }
}

// The prize reaches the shop's card at once, not at the next start.
TEST(DailyGiftPanelTest, TheLastDaysHeroShowsOwnedInTheOpenMenusShop) {
  dv::test::ShippedMenu m;
  m.Load();
  MenuController* menu = m.menu;
  ASSERT_NE(menu, nullptr);
  SkinShopManager* shop = menu->shopManager.Get();
  ASSERT_NE(shop, nullptr);
  SkinShopItem* prize = nullptr;
  for (auto& item : shop->skinShopItem)
    if (item && item->index == DailyGiftPanel::kPrizeHero) prize = item.Get();
  ASSERT_NE(prize, nullptr);
  // The card has to start locked, or the check after the gift would pass without the gift doing
  // anything.
  ASSERT_TRUE(prize->lockObj->activeSelf());

  menu->_dailyGiftPanel->TakeSpecialGift();
  EXPECT_FALSE(prize->lockObj->activeSelf());
  EXPECT_TRUE(DataController::instance->savehero[DailyGiftPanel::kPrizeHero].unlock);
}

}  // namespace
