/*
 * Runs the skin shop: it decides which cards can be shown, dresses the preview, and handles buying
 * and unlocking. Shows is the gate for the cards, which rely on it before they index the hero
 * data. A click on a card stores its hero in currentClickHero, and the price label and BtnUnlock
 * work from that. Coins live in Utils and ownership in DataController, so a purchase has to update
 * and save both.
 */
#include "screens/SkinShopManager.h"

#include <algorithm>
#include <string>

#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "persistence/Utils.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonWidget.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextWidget.h"
#include "screens/MenuController.h"
#include "screens/SkinShopItem.h"

namespace {
void Show(const dv::Ref<dv::ButtonWidget>& button, bool shown) {
  if (dv::ButtonWidget* b = button.Get()) b->object().SetActive(shown);
}

const HeroData::Info* HeroAt(int index) {
  // Null stands for both missing data and an index outside the list, so callers need only one
  // test.
  DataController* data = DataController::instance.Get();
  if (!data || index < 0 || index >= static_cast<int>(data->heroData.infos.size())) return nullptr;
  return &data->heroData.infos[static_cast<size_t>(index)];
}

// A negative price is an authoring slip: it must never pay the player.
int PriceOf(const HeroData::Info& hero) { return std::max(0, hero.price); }
}  // namespace

bool SkinShopManager::Shows(size_t item) const {
  if (item >= skinShopItem.size()) return false;
  const SkinShopItem* card = skinShopItem[item].Get();
  DataController* data = DataController::instance.Get();
  if (!card || !data) return false;
  int hero = card->index;
  const HeroData::Info* info = HeroAt(hero);
  // HeroAt has already refused a negative index, so only the upper bounds of the two other lists
  // remain to be checked. Those lists may be shorter than the hero list.
  if (!info || hero >= static_cast<int>(spriteHero.size()) || hero >= static_cast<int>(data->savehero.size()))
    return false;
  if (!spriteHero[static_cast<size_t>(hero)].complete()) return false;
  const dv::SkeletonWidget* preview = saPlayer.Get();
  // The skin's name is checked only when there is a preview with skeleton data; without one, a
  // missing skin does not hide the card.
  return !preview || !preview->skeletonDataAsset || preview->skeletonDataAsset->FindSkin(info->nameSkin);
}

void SkinShopManager::DisplayBegin() {
  for (size_t i = 0; i < skinShopItem.size(); ++i) {
    SkinShopItem* item = skinShopItem[i].Get();
    if (!item) continue;
    if (!Shows(i)) {
      dv::Log::Warning("SkinShopManager: item " + std::to_string(i) + " has no complete hero entry; it is left out");
      // An incomplete card is hidden rather than drawn, and the loop goes on with the others.
      item->object().SetActive(false);
      continue;
    }
    item->DisplayBegin();
  }
  DisplaySelect();
  // Nothing has been clicked yet, so neither way of getting a hero is offered.
  ShowPurchaseButtons(false, false);
}

void SkinShopManager::Init() {
  if (dv::SkeletonWidget* preview = saPlayer.Get()) preview->Initialize(true);
}

// A fresh "new-skin" holding the named skin, posed on the same frame.
void SkinShopManager::ChangeSkin(const std::string& skinName) {
  if (dv::SkeletonWidget* preview = saPlayer.Get()) Dress(*preview, skinName);
}

// Static, so that the menu's figure can be dressed by the same steps as the shop's preview. It
// returns false, leaving the current skin on, when the figure cannot be initialised or lacks the
// named skin.
bool SkinShopManager::Dress(dv::SkeletonWidget& figure, const std::string& skinName) {
  if (!figure.valid()) figure.Initialize(false);
  if (!figure.valid()) return false;
  const dv::Skin* chosen = figure.skeleton().data().FindSkin(skinName);
  if (!chosen) {
    dv::Log::Warning("the hero figure has no skin " + skinName);
    return false;
  }
  dv::Skin skin("new-skin");
  skin.AddSkin(*chosen);
  figure.skeleton().SetSkin(std::move(skin));
  // Changing the skin alone can leave old attachments in the slots. The reset to the setup pose
  // clears them, and applying the state afterwards brings the animated pose back before the next
  // draw.
  figure.skeleton().SetSlotsToSetupPose();
  figure.ApplyState();
  return true;
}

void SkinShopManager::DisplaySelect() {
  // The frame marks the hero being worn, while the price below belongs to the hero last clicked;
  // the two differ while a locked hero is previewed.
  for (const auto& ref : skinShopItem)
    if (SkinShopItem* item = ref.Get())
      if (dv::ImageWidget* frame = item->bouder.Get()) frame->SetEnabled(item->index == DataParam::currentHero);
  const HeroData::Info* hero = HeroAt(currentClickHero);
  if (dv::TextWidget* price = txtPrice.Get(); price && hero) price->text = std::to_string(PriceOf(*hero));
}

void SkinShopManager::ShowPurchaseButtons(bool buy, bool dailyReward) {
  Show(btnBuyNow, buy);
  Show(btnDailyReward, dailyReward);
}

void SkinShopManager::BtnUnlock() {
  int h = currentClickHero;
  const HeroData::Info* hero = HeroAt(h);
  if (!hero) return;
  if (hero->typeUnlock == HeroData::TypeUnlock::COIN) {
    // The label, this check and the deduction all use the clamped price, so a price of -50 counts
    // as 0 in each.
    int price = PriceOf(*hero);
    if (Utils::currentCoin < price) {
      // Too few coins opens the menu's reward panel instead, and nothing is unlocked or spent.
      if (MenuController* menu = MenuController::instance.Get()) menu->RewadPanelOpenClose();
      return;
    }
    // The hero's index serves as a position in the card list here, so the cards must be listed in
    // hero order. The test comes before any coins are taken.
    if (h >= static_cast<int>(skinShopItem.size()) || !Shows(static_cast<size_t>(h))) return;
    SkinShopItem* item = skinShopItem[static_cast<size_t>(h)].Get();
    item->Unlock();
    // The check above keeps the balance from going negative: 500 coins at a price of 300 leave
    // 200, and exactly 300 leave 0.
    Utils::currentCoin -= price;
    ShowCoins();
    Utils::SaveCoin();
    DataController::SaveProgress();
    return;
  }
  // The gift calendar is where this skin is won: the shop steps aside at once.
  object().SetActive(false);
  // A menu set in authoring comes first; the static instance is the fallback.
  MenuController* menu = menuController ? menuController.Get() : MenuController::instance.Get();
  if (menu) menu->ShowDailyReward();
}

// Unlocks a hero without taking coins. It returns false only when there is no data or the index is
// outside the save list; a hero already owned still gives true.
bool SkinShopManager::UnlockHero(int index) {
  DataController* data = DataController::instance.Get();
  if (!data || index < 0 || index >= static_cast<int>(data->savehero.size())) return false;
  SkinShopItem* item = nullptr;
  // The search goes by the card's own hero index and stops at the first match the shop can show.
  for (size_t i = 0; i < skinShopItem.size() && !item; ++i)
    if (skinShopItem[i] && skinShopItem[i]->index == index && Shows(i)) item = skinShopItem[i].Get();
  // Going through the card also updates its icon and lock. Without a usable card, ownership is
  // still recorded.
  if (item) item->Unlock();
  else data->savehero[static_cast<size_t>(index)].unlock = true;
  DataController::SaveProgress();
  return true;
}

void SkinShopManager::OnHideShop() {
  // With an animator, hiding is left to the closing animation; without one, the shop must hide
  // itself at once.
  if (dv::PanelAnimator* a = anim.Get()) a->Play("PopUpAnimClose");
  else object().SetActive(false);
}

void SkinShopManager::ShowCoins() {
  // Rewritten only when the balance moves: the text is read every frame.
  if (shownCoin_ == Utils::currentCoin) return;
  shownCoin_ = Utils::currentCoin;
  if (dv::TextWidget* text = txtCurCoin.Get()) text->text = std::to_string(shownCoin_);
}

void SkinShopManager::OnEnable() {
  // Authoring leaves the controller empty when it sits on the popup itself.
  if (!anim) anim = object().GetComponent<dv::PanelAnimator>();
  // No balance of zero or more equals -1, so the next call rewrites the label even if the coins
  // have not changed since the last visit.
  shownCoin_ = -1;
  ShowCoins();
  if (dv::PanelAnimator* a = anim.Get()) a->Play("PopupAnim");
}

void SkinShopManager::OnUpdate() { ShowCoins(); }

void SkinShopManager::OnDisable() { Utils::SaveCoin(); }

DV_COMPONENT(SkinShopManager) {
  type.Field("anim", &SkinShopManager::anim);
  type.Field("spriteHero", &SkinShopManager::spriteHero);
  type.Field("menuController", &SkinShopManager::menuController);
  type.Field("saPlayer", &SkinShopManager::saPlayer);
  type.Field("skinShopItem", &SkinShopManager::skinShopItem);
  type.Field("txtPrice", &SkinShopManager::txtPrice);
  type.Field("txtCurCoin", &SkinShopManager::txtCurCoin);
  type.Field("btnBuyNow", &SkinShopManager::btnBuyNow);
  type.Field("btnDailyReward", &SkinShopManager::btnDailyReward);
  type.Field("currentClickHero", &SkinShopManager::currentClickHero);
  type.Method("DisplayBegin", &SkinShopManager::DisplayBegin);
  type.Method("Init", &SkinShopManager::Init);
  type.Method("ChangeSkin", &SkinShopManager::ChangeSkin);
  type.Method("DisplaySelect", &SkinShopManager::DisplaySelect);
  type.Method("BtnUnlock", &SkinShopManager::BtnUnlock);
  type.Method("OnHideShop", &SkinShopManager::OnHideShop);
}
