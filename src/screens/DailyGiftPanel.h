#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class ButtonWidget;
class PanelAnimator;
class TextWidget;
}  // namespace dv

class RewardItem;

// The seven-day gift calendar of the menu: one claim per calendar day, the next
// gift of the sequence whatever days were missed. Days 1 to 6 pay coins (three
// times as many after a rewarded video), day 7 gives the hero of shop item 5.
class DailyGiftPanel : public dv::Component {
 public:
  static constexpr int kDays = 7;
  static constexpr int kPrizeDay = 7;
  static constexpr int kPrizeHero = 5;
  static constexpr int kVideoFactor = 3;

  dv::Ref<dv::ButtonWidget> btnClaimX3;
  dv::Ref<dv::ButtonWidget> btnClaim;
  std::vector<dv::Ref<RewardItem>> _allRewardItems;
  int _dayIndex = 1;
  dv::Ref<dv::PanelAnimator> anim;
  dv::Ref<dv::TextWidget> coinText;
  // Shown in place of the claim buttons while there is nothing to claim.
  dv::Ref<dv::SceneObject> gNextGift;

  // The reward table: the coins of a normal claim of `day`; 0 for the prize day and any other.
  static int CoinsOfDay(int day);

  void OnClaim();
  void OnX3Claim();
  void TakeX2Gift(int day);
  void TakeSpecialGift();
  void AddCoin(int amount);
  void DisplayAgain();
  void OnClosePanel();
  // The tiles' switches for the two claim buttons.
  void ShowVideoClaim(bool shown);
  void HideClaimButtons();

  void OnCreate() override;
  void OnEnable() override;

 private:
  void OnVideoRewardEarned(int day);
  void ShowCoins();
};
