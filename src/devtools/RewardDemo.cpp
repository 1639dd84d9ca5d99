/*
 * Offers a rewarded video and pays out coins for it. OnWatch checks that a video is loaded and
 * queues a job on MainThreadQueue; the job shows the video with Rewarded as its callback. Rewarded
 * adds to the shared Utils::currentCoin, saves, and has Refresh put the new total on screen.
 */
#include "devtools/RewardDemo.h"

#include "ads/AdsManager.h"
#include "ads/MainThreadQueue.h"
#include "persistence/DataController.h"
#include "persistence/Utils.h"
#include "platform/anim/SkeletonWidget.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Saturating.h"
#include "platform/ui/TextWidget.h"

void RewardDemo::OnStart() { Refresh(); }

void RewardDemo::Refresh() {
  if (dv::TextWidget* coins = txtCoin.Get()) coins->text = std::to_string(Utils::currentCoin);
}

void RewardDemo::OnWatch() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads || !ads->IsRewardLoaded()) {
    if (dv::TextWidget* status = txtStatus.Get()) status->text = "No video right now, try again soon";
    return;
  }
  if (dv::TextWidget* status = txtStatus.Get()) status->text = "Watch to the end to earn the reward";
  // The job and the reward callback run later, when this screen may be gone. They hold a Ref and
  // test it, where a captured `this` could dangle.
  dv::Ref<RewardDemo> self(this);
  if (MainThreadQueue* queue = MainThreadQueue::wkr.Get())
    queue->AddJob([self] {
      if (!self) return;
      AdsManager::Instance()->ShowReward([self] {
        if (RewardDemo* demo = self.Get()) demo->Rewarded();
      });
    });
}

void RewardDemo::Rewarded() {
  // A total near the integer limit stops there instead of overflowing.
  Utils::currentCoin = dv::SaturatingAdd(Utils::currentCoin, rewardCoins);
  DataController::SaveProgress();
  Refresh();
  if (dv::TextWidget* status = txtStatus.Get())
    status->text = "<color=#FFBC01>+" + std::to_string(rewardCoins) + "</color> coins earned!";
  // The final argument loops the win animation on track 0.
  if (dv::SkeletonWidget* hero = saHero.Get(); hero && hero->valid()) hero->state().SetAnimation(0, "win", true);
}

DV_COMPONENT(RewardDemo) {
  type.Field("txtCoin", &RewardDemo::txtCoin);
  type.Field("txtStatus", &RewardDemo::txtStatus);
  type.Field("saHero", &RewardDemo::saHero);
  type.Field("rewardCoins", &RewardDemo::rewardCoins);
  type.Method("OnWatch", &RewardDemo::OnWatch);
}
