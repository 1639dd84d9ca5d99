#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EventList.h"
#include "platform/engine/Ref.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/LocalClock.h"

// Drives the ad network: initialises it and analytics, keeps an app-open ad, a
// banner, an interstitial and a rewarded video loaded, shows them when asked, and
// reports an earned reward to the ad facade. Banners and interstitials need a
// connection and neither "noads" nor "RemoveAds"; rewarded videos need a
// connection and no "RemoveAds". The network holds the ads for the app run: the
// newest controller takes over those an older one asked for.
class GoogleAdMobController_Single : public dv::Component {
 public:
  static inline dv::Ref<GoogleAdMobController_Single> instance;

  double APPOPEN_TIMEOUT = 4 * 3600.0;  // seconds
  dv::LocalDateTime appOpenExpireTime;
  std::shared_ptr<dv::Ad> appOpenAd;
  std::shared_ptr<dv::Ad> bannerViewRect;
  std::shared_ptr<dv::Ad> Right_bannerView;
  std::shared_ptr<dv::Ad> Left_bannerView;
  std::shared_ptr<dv::Ad> interstitialAd;
  std::shared_ptr<dv::Ad> rewardedAd;
  std::shared_ptr<dv::Ad> rewardedInterstitialAd;
  float deltaTime = 0;
  int Ads_Sequence = 1;
  dv::EventList OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
      OnUserEarnedRewardEvent, OnAdClosedEvent;
  std::string interstitialAd_ID, _rewarded_interstitialAd_ID, _rewarded_VideoAd_ID, rectBannerAd_ID,
      Right_bannerAd_ID, Left_bannerAd_ID, appOpenAd_ID;
  dv::AdPosition Right_BannerPosition = dv::AdPosition::Bottom;
  dv::AdPosition Left_BannerPosition = dv::AdPosition::Top;

  void OnCreate() override;
  void OnStart() override;

  void Right_Request_Banners();
  void Right_RequestBannerAd();
  void Right_ShowBannerAd();
  void Right_HideBanner();
  void Right_DestroyBannerAd();
  void Left_Request_Banners();
  void Left_RequestBannerAd();
  void Left_ShowBannerAd();
  void Left_HideBanner();
  void Left_DestroyBannerAd();
  void RequestRect_BannerAd();
  void Show_Rect_BannerAd();
  void Hide_Rect_BannerAd();

  void Request_Interstitials();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();

  void Request_RewardedAds();
  void RequestAndLoadRewardedAd();
  bool isRewardedAvailable() const;
  void ShowRewardedAd();

  void RequestAndLoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void ShowRewardedInterstitialAd(std::function<void(const dv::Reward&)> rewardCallback);

  bool IsAppOpenAdAvailable() const;
  void RequestAndLoadAppOpenAd();
  void DestroyAppOpenAd();
  void ShowAppOpenAd();

  void OpenAdInspector();
  struct AdRequest {};
  AdRequest CreateAdRequest() const { return {}; }
  void PrintStatus(const std::string& message) const;
  // A load or show that failed: a warning line.
  void PrintWarning(const std::string& message) const;
  void HandleInitCompleteAction();
  void OnAppStateChanged(bool foreground);
  void LoadUmpScene() {}

 private:
  dv::AdNetwork& Network() const;
  // Fills the empty ad slots with what the network holds for this controller's unit ids.
  void TakeOverHeldAds();
  bool Connected() const;
  static bool Flag(const char* key);
  bool BannersAllowed() const { return Connected() && !Flag("noads") && !Flag("RemoveAds"); }
  // The seven handlers every ad gets; `label` names it in the log, `onClosed` runs after the closed event.
  void Attach(dv::Ad& ad, const std::string& label, bool isBanner, std::function<void()> onLoaded,
              std::function<void()> onClosed);
  std::shared_ptr<dv::Ad> MakeBanner(const std::string& unitId, dv::AdSize size, dv::AdPosition position,
                                     std::function<void()> onLoaded, std::function<void()> onClosed);
  // A load completion that stores the ad in `slot` and attaches its handlers.
  dv::AdNetwork::LoadCallback Store(std::shared_ptr<dv::Ad> GoogleAdMobController_Single::*slot,
                                    const std::string& label, std::function<void()> onLoaded,
                                    std::function<void()> onClosed);
};
