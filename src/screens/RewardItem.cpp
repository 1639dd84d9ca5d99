/*
 * Draws one calendar tile from three shared values in Utils: the current day index and two flags
 * for the gift's state. The tile whose gift can be claimed also sets up the panel, giving it the
 * day and choosing its buttons, so refreshing a tile can change more than the tile itself.
 */
#include "screens/RewardItem.h"

#include "persistence/Utils.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ImageWidget.h"
#include "screens/DailyGiftPanel.h"

namespace {
void Show(const dv::Ref<dv::SceneObject>& object, bool shown) {
  if (dv::SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void RewardItem::OnEnable() { DisplayAgain(); }

bool RewardItem::IsClaimable() const {
  return dayIndex == Utils::curDailyGift && !Utils::cantakegiftdaily && !Utils::IsClaimReward();
}

void RewardItem::DisplayAgain() {
  // With day 4 and neither flag set, tile 4 is selected, tiles up to 3 are ticked and tiles from 5
  // are disabled. If the claim flag alone is set, tile 3 hides the claim buttons and tile 4 is
  // disabled.
  const int c = Utils::curDailyGift;
  const bool taken = Utils::cantakegiftdaily;
  const bool claimed = Utils::IsClaimReward();
  DailyGiftPanel* panel = _dailyGift.Get();
  dv::ImageWidget* image = imgPreview.Get();
  // The order of the branches matters: the two special cases must come before the general "earlier
  // day" test, which would otherwise catch tile c - 1.
  if (dayIndex == c && !taken && !claimed) {
    if (image) image->sprite = sprSelected;
    if (panel) {
      panel->_dayIndex = dayIndex;
      // The video claim is offered on every day but the prize day.
      panel->ShowVideoClaim(dayIndex != DailyGiftPanel::kPrizeDay);
    }
    Show(gTick, false);
  } else if (dayIndex == c && taken) {
    if (panel) panel->HideClaimButtons();
  } else if (dayIndex == c - 1 && !taken && claimed) {
    if (panel) panel->HideClaimButtons();
    if (image) image->sprite = sprHasClaim;
  } else if (dayIndex < c) {
    if (image) image->sprite = sprHasClaim;
    Show(gTick, true);
  } else {
    if (image) image->sprite = sprDisable;
    Show(gTick, false);
  }
}

DV_COMPONENT(RewardItem) {
  type.Field("_dailyGift", &RewardItem::_dailyGift);
  type.Field("sprSelected", &RewardItem::sprSelected);
  type.Field("sprHasClaim", &RewardItem::sprHasClaim);
  type.Field("sprDisable", &RewardItem::sprDisable);
  type.Field("gTick", &RewardItem::gTick);
  type.Field("imgPreview", &RewardItem::imgPreview);
  type.Field("dayIndex", &RewardItem::dayIndex);
  type.Method("DisplayAgain", &RewardItem::DisplayAgain);
}
