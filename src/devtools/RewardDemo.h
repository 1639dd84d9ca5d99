#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class TextWidget;
class SkeletonWidget;
}  // namespace dv

// A developer's screen that offers a rewarded video the way the game's screens do,
// to watch the ad network, its overlay and the reward path at work.
class RewardDemo : public dv::Component {
 public:
  dv::Ref<dv::TextWidget> txtCoin;
  dv::Ref<dv::TextWidget> txtStatus;
  dv::Ref<dv::SkeletonWidget> saHero;
  int rewardCoins = 500;

  // The button: asks whether a video is ready, then shows it one frame later.
  void OnWatch();

  void OnStart() override;

 private:
  void Refresh();
  void Rewarded();
};
