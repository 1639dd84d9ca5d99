/*
 * Declares the calls screens make and the reports that come back about each ad kind. Reports
 * change the loaded flags and the current network, which later load requests and fallback
 * decisions read. Screens receive the reward reports through one shared RewardCallback whose
 * members may each be left empty.
 */
#pragma once
#include <functional>
#include <memory>

#include "ads/Singleton.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"

// The facade through which screens offer rewarded videos: asks the ad network
// controller whether a video is ready, shows it, and hands the earned reward back
// to the screen's action.
class AdsManager : public SingletonDontDestroy<AdsManager> {
 public:
  // The numbers are repeated in the DV_ENUM lines at the end, so both places have to change
  // together. None means "use the first network" in a load call and "no fallback" in
  // _fallbackNetwork.
  enum class AdNetwork : int32_t { None = 0, AdMob = 1, AltNetwork = 2 };
  enum class AdFailedType : int32_t { None = 0, NoInternet = 1, Other = 2 };
  enum class AdPosition : int32_t { Bottom = 0, Top = 1 };

  // Each function is tested before it is called, so a listener fills in just those it needs.
  struct RewardCallback {
    std::function<void()> rewardLoaded;
    std::function<void()> rewardFailedToLoad;
    std::function<void()> rewardEarned;
    std::function<void()> rewardClosed;
  };

  // Authoring data.
  AdNetwork _firstAdNetwork = AdNetwork::AdMob;
  AdNetwork _fallbackNetwork = AdNetwork::None;
  AdPosition _bannerPosition = AdPosition::Bottom;
  // May be unset; Show then does nothing.
  dv::Ref<dv::SceneObject> _adBannerBackground;

  AdPosition bannerPostion() const { return _bannerPosition; }
  bool IsRewarded() const { return _isRewarded; }
  void IsRewarded(bool value) { _isRewarded = value; }
  int RewardCollected() const { return _rewardCollected; }
  AdFailedType rewardAdFailedReason() const { return _rewardAdFailedReason; }
  void rewardAdFailedReason(AdFailedType value) { _rewardAdFailedReason = value; }

  bool IsRewardLoaded();
  void ShowReward(std::function<void()> rewardEarned);
  void RewardEarned();
  void RewardAddListener(std::shared_ptr<RewardCallback> rewardCallback);
  void LoadReward(AdNetwork adNetwork);
  void RewardLoaded();
  void RewardFailedToLoad();
  void RewardClosed();
  void RewardOpened();
  void LoadBanner(AdNetwork adNetwork);
  void BannerAdLoaded();
  void DestroyBanner();
  void BannerAdFailed();
  void LoadInterstitial(AdNetwork adNetwork);
  void InterstitialLoaded();
  void InterstitialOpened();
  void InterstitialFailedToLoad();
  void ShowInterstitial();
  void InitRewardAmount() {}
  int GetRewardAmount() const { return _rewardAmount; }
  void AddRewardAmount(int reward);
  void DeductRewardAmount();

  void OnCreate() override;

 private:
  AdNetwork Resolve(AdNetwork adNetwork) const;
  void Show(bool visible);

  bool _isRewarded = false;
  int _rewardAmount = 0;
  int _rewardCollected = 0;
  AdNetwork _currentBannerNetwork = AdNetwork::None;
  AdNetwork _currentInterstitialNetwork = AdNetwork::None;
  // Stays None until the first LoadReward, then holds AdMob or AltNetwork.
  AdNetwork _currentRewardNetwork = AdNetwork::None;
  // Shared with the registering code: ShowReward writes into this same object.
  std::shared_ptr<RewardCallback> _rewardCallback;
  AdFailedType _rewardAdFailedReason = AdFailedType::None;
  bool _isAlreadyInsterstitialLoaded = false;
  // Set by RewardLoaded and cleared by RewardOpened, since an opened ad no longer counts as
  // waiting.
  bool _isAlreadyRewardLoaded = false;
};

DV_ENUM(AdsManager::AdNetwork, {"None", 0}, {"AdMob", 1}, {"AltNetwork", 2});
DV_ENUM(AdsManager::AdFailedType, {"None", 0}, {"NoInternet", 1}, {"Other", 2});
DV_ENUM(AdsManager::AdPosition, {"Bottom", 0}, {"Top", 1});
