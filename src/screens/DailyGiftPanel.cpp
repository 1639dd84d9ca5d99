#include "screens/DailyGiftPanel.h"

#include <string>

#include "ads/AdsManager.h"
#include "ads/MainThreadQueue.h"
#include "persistence/DataController.h"
#include "persistence/Utils.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/TextWidget.h"
#include "screens/MenuController.h"
#include "screens/RewardItem.h"
#include "screens/SkinShopManager.h"

namespace {
void Show(const dv::Ref<dv::ButtonWidget>& button, bool shown) {
  if (dv::ButtonWidget* b = button.Get()) b->object().SetActive(shown);
}

// The coins of a gift, and the calendar's one step per run.
void GrantCoins(int amount) {
  Utils::currentCoin = dv::SaturatingAdd(Utils::currentCoin, amount);
  if (!Utils::cantakegiftdaily) {
    Utils::curDailyGift += 1;
    Utils::cantakegiftdaily = true;
  }
}
}  // namespace

int DailyGiftPanel::CoinsOfDay(int day) { return day >= 1 && day < kPrizeDay ? 1000 * day : 0; }

void DailyGiftPanel::OnCreate() {
  // Authoring leaves the controller empty when it sits on the popup itself.
  if (!anim) anim = object().GetComponent<dv::PanelAnimator>();
}

void DailyGiftPanel::OnEnable() {
  if (dv::PanelAnimator* a = anim.Get()) a->Play("PopupAnim");
  ShowCoins();
  DisplayAgain();
}

void DailyGiftPanel::ShowCoins() {
  if (dv::TextWidget* text = coinText.Get()) text->text = std::to_string(Utils::currentCoin);
}

void DailyGiftPanel::ShowVideoClaim(bool shown) { Show(btnClaimX3, shown); }

void DailyGiftPanel::HideClaimButtons() {
  Show(btnClaimX3, false);
  Show(btnClaim, false);
}

void DailyGiftPanel::DisplayAgain() {
  bool claimable = false;
  for (const dv::Ref<RewardItem>& ref : _allRewardItems) {
    RewardItem* item = ref.Get();
    if (!item) continue;
    item->DisplayAgain();
    claimable = claimable || item->IsClaimable();
  }
  // With no tile to claim (after the last day's prize, a restart on the same day reads
  // day 1 already claimed) the buttons would pay a second gift today.
  if (!claimable) HideClaimButtons();
  if (dv::SceneObject* next = gNextGift.Get()) next->SetActive(!claimable);
}

void DailyGiftPanel::OnClaim() {
  const int day = _dayIndex;
  Utils::HasClaimReward();
  if (day >= 1 && day < kPrizeDay) AddCoin(CoinsOfDay(day));
  if (day == kPrizeDay) TakeSpecialGift();
  Utils::SaveCoin();
  Utils::SaveDailyGift();
  DataController::SaveProgress();
  DisplayAgain();
}

void DailyGiftPanel::AddCoin(int amount) {
  GrantCoins(amount);
  ShowCoins();
}

void DailyGiftPanel::TakeSpecialGift() {
  // The prize moves the calendar past day 7 without spending this run's one coin gift.
  if (!Utils::cantakegiftdaily && Utils::curDailyGift == kPrizeDay) {
    Utils::HasClaimReward();
    Utils::curDailyGift += 1;
  }
  // Through the shop, so its card shows the hero owned at once; the collection alone
  // when no shop is there.
  MenuController* menu = MenuController::instance.Get();
  SkinShopManager* shop = menu ? menu->shopManager.Get() : nullptr;
  if (!shop || !shop->UnlockHero(kPrizeHero)) {
    DataController* data = DataController::instance.Get();
    if (data && kPrizeHero < static_cast<int>(data->savehero.size()))
      data->savehero[kPrizeHero].unlock = true;
    else
      dv::Log::Warning("daily gift: the hero list has no item " + std::to_string(kPrizeHero) +
                       "; the last day's prize unlocks nothing");
  }
  Utils::SaveCoin();
  Utils::SaveDailyGift();
  DataController::SaveProgress();
  DisplayAgain();
}

void DailyGiftPanel::OnX3Claim() { TakeX2Gift(_dayIndex); }

void DailyGiftPanel::TakeX2Gift(int day) {
  MainThreadQueue* queue = MainThreadQueue::wkr.Get();
  if (!queue) return;
  dv::Ref<DailyGiftPanel> self(this);
  queue->AddJob([self, day] {
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->IsRewardLoaded()) {
      if (MenuController* menu = MenuController::instance.Get()) {
        menu->NoAdsPanelOpen();
        // The message is an older popup of the canvas: under this one it would go unseen.
        if (dv::SceneObject* message = menu->NoAdsPanel.Get()) message->SetAsLastSibling();
      }
      return;
    }
    if (MainThreadQueue* again = MainThreadQueue::wkr.Get())
      again->AddJob([self, day] {
        if (AdsManager* facade = AdsManager::Instance())
          facade->ShowReward([self, day] {
            if (DailyGiftPanel* panel = self.Get()) {
              panel->OnVideoRewardEarned(day);
              return;
            }
            // The menu went while the video played: the gift is still paid.
            Utils::HasClaimReward();
            GrantCoins(kVideoFactor * CoinsOfDay(day));
            Utils::SaveDailyGift();
            DataController::SaveProgress();
          });
      });
  });
}

void DailyGiftPanel::OnVideoRewardEarned(int day) {
  Utils::HasClaimReward();
  if (day >= 1 && day < kPrizeDay) AddCoin(kVideoFactor * CoinsOfDay(day));
  Utils::SaveDailyGift();
  DataController::SaveProgress();
  DisplayAgain();
}

void DailyGiftPanel::OnClosePanel() {
  if (dv::PanelAnimator* a = anim.Get())
    a->Play("PopUpAnimClose");
  else
    object().SetActive(false);
  Utils::SaveCoin();
  Utils::SaveDailyGift();
  if (MenuController* menu = MenuController::instance.Get()) menu->CheckShowDailyGift();
}

DV_COMPONENT(DailyGiftPanel) {
  type.Field("btnClaimX3", &DailyGiftPanel::btnClaimX3);
  type.Field("btnClaim", &DailyGiftPanel::btnClaim);
  type.Field("_allRewardItems", &DailyGiftPanel::_allRewardItems);
  type.Field("_dayIndex", &DailyGiftPanel::_dayIndex);
  type.Field("anim", &DailyGiftPanel::anim);
  type.Field("coinText", &DailyGiftPanel::coinText);
  type.Field("gNextGift", &DailyGiftPanel::gNextGift);
  type.Method("OnClaim", &DailyGiftPanel::OnClaim);
  type.Method("OnX3Claim", &DailyGiftPanel::OnX3Claim);
  type.Method("TakeX2Gift", &DailyGiftPanel::TakeX2Gift);
  type.Method("TakeSpecialGift", &DailyGiftPanel::TakeSpecialGift);
  type.Method("AddCoin", &DailyGiftPanel::AddCoin);
  type.Method("DisplayAgain", &DailyGiftPanel::DisplayAgain);
  type.Method("OnClosePanel", &DailyGiftPanel::OnClosePanel);
}
