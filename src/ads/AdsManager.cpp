/*
 * Keeps the state of banner, interstitial and rewarded ads and passes rewarded-ad events on to one
 * registered listener. A Load call settles which network is current, and the Loaded, Opened and
 * Failed methods then report what became of it, with a failure moving on to the fallback network.
 * The two already-loaded flags tie these calls together: Loaded sets them, Opened clears them, and
 * Load answers at once while they are set. Showing a rewarded ad and asking whether one is
 * available go to GoogleAdMobController_Single. Reward totals are kept here too, with their
 * amounts taken from Config.
 */
#include "ads/AdsManager.h"
#include "devtools/DConsole.h"

#include "ads/Config.h"
#include "ads/GoogleAdMobController_Single.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflection.h"

void AdsManager::OnCreate() {
  SingletonDontDestroy<AdsManager>::OnCreate();
  // Also on a copy that is removing itself.
  Show(false);
  // A fallback equal to the first network would only repeat the failed choice, so it is turned
  // off.
  if (_fallbackNetwork == _firstAdNetwork) _fallbackNetwork = AdNetwork::None;
}

void AdsManager::Show(bool visible) {
  if (dv::SceneObject* backdrop = _adBannerBackground.Get()) backdrop->SetActive(visible);
}

// None means the first network, and whatever is not AdMob then becomes AltNetwork, so the result
// is never None. If _firstAdNetwork is None as well, the answer is AltNetwork.
AdsManager::AdNetwork AdsManager::Resolve(AdNetwork adNetwork) const {
  AdNetwork n = adNetwork == AdNetwork::None ? _firstAdNetwork : adNetwork;
  return n == AdNetwork::AdMob ? AdNetwork::AdMob : AdNetwork::AltNetwork;
}

// Asks the controller rather than _isAlreadyRewardLoaded, so the two can differ. Without a
// controller the answer is false.
bool AdsManager::IsRewardLoaded() {
  GoogleAdMobController_Single* controller = GoogleAdMobController_Single::instance.Get();
  bool ready = controller && controller->isRewardedAvailable();
  DConsole::Log(std::string("AdsManager: rewarded video ") + (ready ? "ready" : "not ready"));
  return ready;
}

void AdsManager::ShowReward(std::function<void()> rewardEarned) {
  DConsole::Log("AdsManager: ShowReward");
  // Stored before the ad is shown, so RewardEarned finds it. It needs a listener registered
  // through RewardAddListener beforehand, and replaces that listener's own handler; an empty
  // function leaves the earlier one in place.
  if (rewardEarned && _rewardCallback) _rewardCallback->rewardEarned = std::move(rewardEarned);
  if (GoogleAdMobController_Single* controller = GoogleAdMobController_Single::instance.Get())
    controller->ShowRewardedAd();
}

void AdsManager::RewardEarned() {
  DConsole::Log("AdsManager: reward earned");
  if (_rewardCallback && _rewardCallback->rewardEarned) _rewardCallback->rewardEarned();
}

// There is one slot: a new listener replaces the old one, along with any handler ShowReward put in
// it, and null detaches it.
void AdsManager::RewardAddListener(std::shared_ptr<RewardCallback> rewardCallback) {
  _rewardCallback = std::move(rewardCallback);
}

void AdsManager::LoadReward(AdNetwork adNetwork) {
  // An ad already waiting is announced again, so the caller still gets its rewardLoaded event;
  // adNetwork is ignored then.
  if (_isAlreadyRewardLoaded) {
    RewardLoaded();
    return;
  }
  _rewardAdFailedReason = AdFailedType::None;
  _currentRewardNetwork = Resolve(adNetwork);
  DConsole::Log("AdsManager: LoadReward");
}

void AdsManager::RewardLoaded() {
  _isAlreadyRewardLoaded = true;
  _rewardAdFailedReason = AdFailedType::None;
  DConsole::Log("AdsManager: reward loaded");
  if (_rewardCallback && _rewardCallback->rewardLoaded) _rewardCallback->rewardLoaded();
}

void AdsManager::RewardFailedToLoad() {
  DConsole::Log("AdsManager: reward failed to load");
  if (_rewardCallback && _rewardCallback->rewardFailedToLoad) _rewardCallback->rewardFailedToLoad();
  // Comparing with the current network ends the chain. If AdMob fails and the fallback is
  // AltNetwork, LoadReward makes AltNetwork current, and a second failure stops here.
  if (_fallbackNetwork != AdNetwork::None && _fallbackNetwork != _currentRewardNetwork) LoadReward(_fallbackNetwork);
}

void AdsManager::RewardClosed() {
  DConsole::Log("AdsManager: reward closed");
  if (_rewardCallback && _rewardCallback->rewardClosed) _rewardCallback->rewardClosed();
}

// An opened ad is used up, so the next LoadReward must not take the early return.
void AdsManager::RewardOpened() { _isAlreadyRewardLoaded = false; }

void AdsManager::LoadBanner(AdNetwork adNetwork) {
  _currentBannerNetwork = Resolve(adNetwork);
  DConsole::Log("AdsManager: LoadBanner");
}

void AdsManager::BannerAdLoaded() { Show(true); }
void AdsManager::DestroyBanner() { Show(false); }

void AdsManager::BannerAdFailed() {
  Show(false);
  if (_fallbackNetwork != AdNetwork::None && _fallbackNetwork != _currentBannerNetwork) LoadBanner(_fallbackNetwork);
}

void AdsManager::LoadInterstitial(AdNetwork adNetwork) {
  // Same early return as for rewarded ads, but no listener is told.
  if (_isAlreadyInsterstitialLoaded) {
    InterstitialLoaded();
    return;
  }
  _currentInterstitialNetwork = Resolve(adNetwork);
  DConsole::Log("AdsManager: LoadInterstitial");
}

void AdsManager::InterstitialLoaded() { _isAlreadyInsterstitialLoaded = true; }
void AdsManager::InterstitialOpened() { _isAlreadyInsterstitialLoaded = false; }

void AdsManager::InterstitialFailedToLoad() {
  if (_fallbackNetwork != AdNetwork::None && _fallbackNetwork != _currentInterstitialNetwork)
    LoadInterstitial(_fallbackNetwork);
}

void AdsManager::ShowInterstitial() { DConsole::Log("AdsManager: ShowInterstitial"); }

// Zero asks for the configured amount; other values are added as given. With randomReward on, a
// draw of 3 at 50 each adds 150. _rewardAmount is the running total, _rewardCollected just the
// latest grant.
void AdsManager::AddRewardAmount(int reward) {
  if (reward == 0) {
    if (Config::randomReward)
      reward = dv::Random::Range(Config::randomRewardMinTimes, Config::randomRewardMaxTimes + 1) *
               Config::deductRewardAmount;
    else
      reward = Config::addRewardAmount;
  }
  _rewardAmount += reward;
  _rewardCollected = reward;
  DConsole::Log("AdsManager: reward amount " + std::to_string(_rewardAmount));
}

// Has no lower limit, so the balance has to be checked before the call.
void AdsManager::DeductRewardAmount() { _rewardAmount -= Config::deductRewardAmount; }

DV_COMPONENT(AdsManager) {
  type.Field("_firstAdNetwork", &AdsManager::_firstAdNetwork);
  type.Field("_fallbackNetwork", &AdsManager::_fallbackNetwork);
  type.Field("_bannerPosition", &AdsManager::_bannerPosition);
  type.Field("_adBannerBackground", &AdsManager::_adBannerBackground);
}
