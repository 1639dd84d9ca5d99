#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"

namespace dv {
class ImageWidget;
}  // namespace dv

class DailyGiftPanel;

// One day tile of the gift calendar: claimable now, claimed, or not yet reachable.
class RewardItem : public dv::Component {
 public:
  dv::Ref<DailyGiftPanel> _dailyGift;
  dv::Sprite sprSelected;
  dv::Sprite sprHasClaim;
  dv::Sprite sprDisable;
  dv::Ref<dv::SceneObject> gTick;
  dv::Ref<dv::ImageWidget> imgPreview;
  int dayIndex = 1;

  // Today's gift is this tile's and has not been taken yet.
  bool IsClaimable() const;
  void DisplayAgain();

  void OnEnable() override;
};
