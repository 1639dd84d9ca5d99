/*
 * Waits a short time, then hands AdsManager a set of callbacks and asks it to load a reward. The
 * earned and closed callbacks pass their work to MainThreadQueue, and the closed job starts the
 * wait again, so the cycle repeats after each closed video.
 */
#include "ads/MyRewardManager.h"
#include "devtools/DConsole.h"

#include "ads/AdsManager.h"
#include "ads/MainThreadQueue.h"
#include "platform/engine/Reflection.h"

void MyRewardManager::OnEnable() { StartRoutine(IEDelayRewardLoad(0.2f)); }

void MyRewardManager::DelayRewardLoad(float time) { StartRoutine(IEDelayRewardLoad(time)); }

dv::Routine MyRewardManager::IEDelayRewardLoad(float time) {
  co_await dv::Wait(time);
  RequestRewardVideo();
}

void MyRewardManager::RequestRewardVideo() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  auto callback = std::make_shared<AdsManager::RewardCallback>();
  callback->rewardLoaded = [] { DConsole::Log("MyRewardManager: rewarded video loaded"); };
  callback->rewardFailedToLoad = [] { DConsole::Log("MyRewardManager: rewarded video failed to load"); };
  // The job looks AdsManager up again when it runs, since the one known now may be gone by then.
  // Without a queue the event is dropped.
  callback->rewardEarned = [] {
    if (MainThreadQueue* queue = MainThreadQueue::wkr.Get())
      queue->AddJob([] {
        if (AdsManager* a = AdsManager::Instance()) a->IsRewarded(true);
      });
  };
  callback->rewardClosed = [] {
    if (MainThreadQueue* queue = MainThreadQueue::wkr.Get())
      queue->AddJob([] {
        if (MyRewardManager* m = MyRewardManager::Instance()) m->DelayRewardLoad(0.2f);
      });
  };
  ads->RewardAddListener(callback);
  ads->LoadReward(AdsManager::AdNetwork::None);
}

DV_COMPONENT(MyRewardManager) {
  type.Method("RequestRewardVideo", &MyRewardManager::RequestRewardVideo);
}
