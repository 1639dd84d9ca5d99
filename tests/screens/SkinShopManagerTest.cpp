/*
 * Plays through the skin shop of the shipped menu, mostly by pointer taps on its cards and
 * buttons. Tapping a card previews its skin; from there the buy button charges coins, the gift
 * button leads to the daily gift calendar, and an owned skin is worn at once. The tests compare
 * cards, buttons and preview with the saved heroes and the balance, and after a purchase with the
 * store as well. ShopMenu gives each case a new in-memory store seeded with a coin balance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShippedMenu.h"
#include "TestSupport.h"
#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "persistence/Utils.h"
#include "platform/anim/SkeletonWidget.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiSystem.h"
#include "screens/DailyGiftPanel.h"
#include "screens/MenuController.h"
#include "screens/SkinShopItem.h"
#include "screens/SkinShopManager.h"

namespace {

using dv::test::kFrame;

constexpr int kRanger = 1;     // a 2000-coin skin
constexpr int kLuckyStar = 5;  // won from the daily gift

// The shipped menu past its open-app cover, with the shop opened by its button.
struct ShopMenu : dv::test::ShippedMenu {
  SkinShopManager* shop = nullptr;

  explicit ShopMenu(int coins = 0) {
    // Has to come before Load, because the balance is picked up from the store when the menu
    // starts.
    store->SetInt("totalcoin", coins);
    Load();
    shop = menu->shopManager.Get();
    // EXPECT and not ASSERT, since a fatal assertion returns from the enclosing function and
    // cannot be used in a constructor.
    EXPECT_TRUE(Click("BtnShop"));
    Frames(30);
  }
  // Goes through the pointer, so the card's button must be showing. Item(i).Click() skips that,
  // which the last test uses to reach a hidden card.
  bool TapItem(int i) { return Click("SkinShopItem_" + std::to_string(i)); }
  SkinShopItem& Item(int i) { return *shop->skinShopItem[static_cast<size_t>(i)]; }
  bool Owned(int i) { return DataController::instance->savehero[static_cast<size_t>(i)].unlock; }
  bool Framed(int i) { return Item(i).bouder->enabled(); }
  bool Locked(int i) { return Item(i).lockObj->activeSelf(); }
  std::string Icon(int i) { return Item(i).icon->sprite.path(); }
  bool BuyShown() { return shop->btnBuyNow->object().activeSelf(); }
  bool GiftButtonShown() { return shop->btnDailyReward->object().activeSelf(); }
  // The helmet art the preview figure wears now.
  std::string PreviewHelmet() {
    for (const auto& slot : shop->saPlayer->skeleton().slots())
      if (slot.attachment && slot.attachment->art.find("helmet_") != std::string::npos) return slot.attachment->art;
    // An empty result means that no slot shows a helmet, and it fails any comparison with an art
    // path.
    return "";
  }
};

TEST(SkinShopManagerTest, FreshInstallOwnsAndWearsOnlyTheFirstHero) {
  ShopMenu m;
  const auto& heroes = DataController::instance->heroData.infos;
  ASSERT_EQ(m.shop->skinShopItem.size(), heroes.size());
  for (int i = 0; i < static_cast<int>(heroes.size()); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.Owned(i), i == 0);
    EXPECT_EQ(m.Framed(i), i == 0);
    EXPECT_EQ(m.Locked(i), i != 0);
    const std::string& skin = heroes[static_cast<size_t>(i)].nameSkin;
    // The path is built from the skin name and the ownership: hero_ranger, locked at first, gives
    // art/shop/hero_ranger_locked.svg.
    EXPECT_EQ(m.Icon(i), "art/shop/" + skin + (i == 0 ? "_owned.svg" : "_locked.svg"));
    EXPECT_EQ(m.Item(i).nameText->text, heroes[static_cast<size_t>(i)].itemName);
  }
  EXPECT_EQ(DataParam::currentHero, 0);
  EXPECT_FALSE(m.BuyShown());
  EXPECT_FALSE(m.GiftButtonShown());
  EXPECT_EQ(m.PreviewHelmet(), "art/hero/helmet_rookie.svg");
  EXPECT_EQ(m.shop->txtCurCoin->text, "0");
}

TEST(SkinShopManagerTest, BuyingChargesOnlyWhenTheBalanceCoversThePrice) {
  struct Case {
    int coins;
    bool bought;
    int after;
  };
  // The two cases sit on either side of the price: 1999 is one coin short and buys nothing, while
  // 2000 is exactly enough and leaves 0.
  for (const Case c : {Case{1999, false, 1999}, Case{2000, true, 0}}) {
    SCOPED_TRACE(c.coins);
    ShopMenu m(c.coins);
    // Tapping a locked card only selects it. The price, the buy button and the preview change, but
    // the charge waits for btnBuyNow.
    ASSERT_TRUE(m.TapItem(kRanger));
    EXPECT_TRUE(m.BuyShown());
    EXPECT_EQ(m.shop->txtPrice->text, "2000");
    EXPECT_EQ(m.PreviewHelmet(), "art/hero/helmet_ranger.svg");
    ASSERT_TRUE(m.Click("btnBuyNow"));
    EXPECT_EQ(m.Owned(kRanger), c.bought);
    EXPECT_EQ(Utils::currentCoin, c.after);
    EXPECT_EQ(m.shop->txtCurCoin->text, std::to_string(c.after));
    // A purchase that the balance does not cover opens the coin offer instead of unlocking the
    // skin.
    EXPECT_EQ(m.menu->RewardPanel->activeSelf(), !c.bought);
    EXPECT_EQ(m.Locked(kRanger), !c.bought);
    // Bought, but still not worn until tapped.
    EXPECT_TRUE(m.Framed(0));
    EXPECT_FALSE(m.Framed(kRanger));
    EXPECT_EQ(DataParam::currentHero, 0);
    if (c.bought) {
      EXPECT_EQ(m.Icon(kRanger), "art/shop/hero_ranger_owned.svg");
      EXPECT_FALSE(m.BuyShown());
      EXPECT_FALSE(m.GiftButtonShown());
      // Saved at once: a process that dies now keeps the skin and the charge.
      EXPECT_EQ(m.store->GetInt("totalcoin"), 0);
      // The first two entries of the saved list are unlocked: the starting hero at index 0 and the
      // skin just bought at index 1.
      EXPECT_NE(m.store->GetString("savehero").find(R"([{"unlock":true},{"unlock":true})"), std::string::npos);
    } else {
      // The coin offer toggles: a second Buy closes it.
      m.shop->BtnUnlock();
      EXPECT_FALSE(m.menu->RewardPanel->activeSelf());
    }
  }
}

TEST(SkinShopManagerTest, TappingAnOwnedSkinWearsItAndShowsItsPrice) {
  ShopMenu m(2000);
  ASSERT_TRUE(m.TapItem(kRanger));
  ASSERT_TRUE(m.Click("btnBuyNow"));
  ASSERT_TRUE(m.TapItem(0));  // back to the first hero: the preview and price follow the tap
  EXPECT_EQ(m.PreviewHelmet(), "art/hero/helmet_rookie.svg");
  ASSERT_TRUE(m.TapItem(kRanger));
  EXPECT_EQ(DataParam::currentHero, kRanger);
  EXPECT_FALSE(m.Framed(0));
  EXPECT_TRUE(m.Framed(kRanger));
  EXPECT_FALSE(m.BuyShown());
  EXPECT_FALSE(m.GiftButtonShown());
  EXPECT_EQ(m.shop->txtPrice->text, "2000");
  EXPECT_EQ(Utils::currentCoin, 0);  // nothing charged twice
  EXPECT_EQ(m.PreviewHelmet(), "art/hero/helmet_ranger.svg");
  EXPECT_EQ(m.store->GetInt("currenthero"), kRanger);

  // Closing and reopening the shop shows the worn hero again.
  ASSERT_TRUE(m.TapItem(2));
  // The preview was left on another hero, so the worn one can return only if opening the shop
  // resets it.
  ASSERT_TRUE(m.Click("BtnClose"));
  // BtnClose plays a closing animation, and the shop goes inactive only after it, so frames have
  // to pass before the check.
  m.Frames(30);
  EXPECT_FALSE(m.shop->object().activeSelf());
  ASSERT_TRUE(m.Click("BtnShop"));
  EXPECT_EQ(m.PreviewHelmet(), "art/hero/helmet_ranger.svg");
}

TEST(SkinShopManagerTest, ADailyGiftSkinSendsThePlayerToTheGiftCalendar) {
  // With 50000 coins, a hidden buy button cannot be put down to an empty purse, and the unchanged
  // balance further down shows that the detour charged nothing.
  ShopMenu m(50000);
  // The calendar popup may not be in the scene yet: a bare one stands in for it.
  if (!m.menu->_dailyGiftPanel) {
    dv::SceneObject* gift = m.engine.CreateObject("DailyGift");
    gift->SetActive(false);
    m.menu->_dailyGiftPanel = gift->AddComponent<DailyGiftPanel>();
  }
  ASSERT_TRUE(m.TapItem(kLuckyStar));
  EXPECT_FALSE(m.BuyShown());
  EXPECT_TRUE(m.GiftButtonShown());
  EXPECT_EQ(m.PreviewHelmet(), "art/hero/helmet_star.svg");
  ASSERT_TRUE(m.Click("btnDailyReward"));
  EXPECT_FALSE(m.shop->object().activeSelf());  // at once, with no close animation
  EXPECT_TRUE(m.menu->_dailyGiftPanel->object().activeSelf());
  EXPECT_FALSE(m.Owned(kLuckyStar));
  EXPECT_EQ(Utils::currentCoin, 50000);

  // The calendar's last prize owns the skin through the shop.
  EXPECT_TRUE(m.shop->UnlockHero(kLuckyStar));
  EXPECT_TRUE(m.Owned(kLuckyStar));
  EXPECT_FALSE(m.Locked(kLuckyStar));
  EXPECT_EQ(m.Icon(kLuckyStar), "art/shop/hero_star_owned.svg");
  EXPECT_FALSE(m.shop->UnlockHero(99));
}

TEST(SkinShopManagerTest, AnItemWithoutItsIconsOrSkinIsLeftOut) {
  // Each case breaks one thing that the card at index missing depends on. The spoil member is a
  // plain function pointer, so its lambdas cannot capture anything.
  struct Case {
    const char* fault;
    void (*spoil)(SkinShopManager&);
    int missing;
  };
  // Dropping the last icon entry leaves the last card, index 8, without one; the other two cases
  // damage entries 3 and 4 directly.
  const Case cases[] = {
      {"short icon list", [](SkinShopManager& s) { s.spriteHero.pop_back(); }, 8},
      {"one avatar only", [](SkinShopManager& s) { s.spriteHero[3].info.avatar.pop_back(); }, 3},
      {"skin not in the skeleton",
       [](SkinShopManager&) { DataController::instance->heroData.infos[4].nameSkin = "hero_nobody"; }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ShopMenu m(99999);
    // Capturing starts after the shop has opened, so a warning found below cannot come from
    // loading the scene.
    dv::test::LogCapture log;
    c.spoil(*m.shop);
    // The shop opened on intact data, so its cards have to be set up again to meet the fault.
    m.shop->DisplayBegin();
    EXPECT_TRUE(log.Contains(dv::LogType::Warning, "item " + std::to_string(c.missing)));
    EXPECT_FALSE(m.Item(c.missing).object().activeSelf());
    EXPECT_TRUE(m.Item(0).object().activeSelf());
    // Reached anyway, as a script or the gift calendar might: nothing is read past the end.
    m.Item(c.missing).Click();
    // Setting the selection directly gets past the hidden card, so BtnUnlock itself has to refuse
    // and leave the balance of 99999 whole.
    m.shop->currentClickHero = c.missing;
    m.shop->BtnUnlock();
    EXPECT_FALSE(m.Owned(c.missing));
    EXPECT_EQ(Utils::currentCoin, 99999);
  }
}

}  // namespace
