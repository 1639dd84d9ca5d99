/*
 * Draws one hero card and handles its click and its unlocking. The card finds the shop through the
 * menu's static instance and asks it whether the card is complete before it touches any list. A
 * click on an owned hero wears it and saves; a click on a locked one only previews it and offers
 * the matching way to get it.
 */
#include "screens/SkinShopItem.h"

#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextWidget.h"
#include "screens/MenuController.h"
#include "screens/SkinShopManager.h"

namespace {
SkinShopManager* Shop() {
  MenuController* menu = MenuController::instance.Get();
  return menu ? menu->shopManager.Get() : nullptr;
}

// The shop's checks passed for this item, or it would not be shown.
bool Ready(const SkinShopItem& item) {
  SkinShopManager* shop = Shop();
  if (!shop) return false;
  // Shows takes a position in the shop's list, not a hero index, so the card first finds itself
  // there by address. A card missing from the list is never ready. A true result means that the
  // data exists and that index is within the hero, sprite and save lists, which is why the callers
  // do not check again.
  for (size_t i = 0; i < shop->skinShopItem.size(); ++i)
    if (shop->skinShopItem[i].Get() == &item) return shop->Shows(i);
  return false;
}

void SetIcon(const SkinShopItem& item, SkinShopManager& shop, bool owned) {
  if (dv::ImageWidget* icon = item.icon.Get())
    icon->sprite = shop.spriteHero[static_cast<size_t>(item.index)].info.avatar[owned ? SpriteHero::kOwned
                                                                                       : SpriteHero::kLocked];
}
}  // namespace

void SkinShopItem::DisplayBegin() {
  if (!Ready(*this)) return;
  DataController* data = DataController::instance.Get();
  bool owned = data->savehero[static_cast<size_t>(index)].unlock;
  SetIcon(*this, *Shop(), owned);
  if (dv::TextWidget* text = nameText.Get()) text->text = data->heroData.infos[static_cast<size_t>(index)].itemName;
  if (dv::SceneObject* lock = lockObj.Get()) lock->SetActive(!owned);
}

void SkinShopItem::Unlock() {
  if (!Ready(*this)) return;
  SkinShopManager* shop = Shop();
  SetIcon(*this, *shop, true);
  shop->ShowPurchaseButtons(false, false);
  // The flag changes only in memory here; BtnUnlock and UnlockHero save the progress after this
  // call.
  DataController::instance->savehero[static_cast<size_t>(index)].unlock = true;
  if (dv::SceneObject* lock = lockObj.Get()) lock->SetActive(false);
}

void SkinShopItem::Click() {
  if (!Ready(*this)) return;
  SkinShopManager* shop = Shop();
  DataController* data = DataController::instance.Get();
  const HeroData::Info& hero = data->heroData.infos[static_cast<size_t>(index)];
  if (data->savehero[static_cast<size_t>(index)].unlock) {
    // The worn hero changes before DisplaySelect below, which places the frame by this value.
    DataParam::currentHero = index;
    shop->ShowPurchaseButtons(false, false);
    DataController::SaveProgress();
  } else {
    // Exactly one button is offered: buying for a coin hero, the daily gift for any other kind.
    bool coin = hero.typeUnlock == HeroData::TypeUnlock::COIN;
    shop->ShowPurchaseButtons(coin, !coin);
  }
  // DisplaySelect reads this index to write the price, so it must be set first.
  shop->currentClickHero = index;
  shop->DisplaySelect();
  shop->ChangeSkin(hero.nameSkin);
  // The menu needs no null check: Ready has just reached the shop through it.
  MenuController::instance->SoundClickButton();
}

DV_COMPONENT(SkinShopItem) {
  type.Field("index", &SkinShopItem::index);
  type.Field("icon", &SkinShopItem::icon);
  type.Field("bouder", &SkinShopItem::bouder);
  type.Field("nameText", &SkinShopItem::nameText);
  type.Field("lockObj", &SkinShopItem::lockObj);
  type.Method("DisplayBegin", &SkinShopItem::DisplayBegin);
  type.Method("Unlock", &SkinShopItem::Unlock);
  type.Method("Click", &SkinShopItem::Click);
}
