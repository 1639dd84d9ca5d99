#pragma once
#include "ads/Singleton.h"

// Registers the facade's reward callbacks shortly after it is enabled, and again
// after every closed video.
class MyRewardManager : public Singleton<MyRewardManager> {
 public:
  void RequestRewardVideo();
  void DelayRewardLoad(float time);

  void OnEnable() override;

 private:
  dv::Routine IEDelayRewardLoad(float time);
};
