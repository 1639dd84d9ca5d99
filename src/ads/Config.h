/*
 * Offers settings as static members, so readers need no Config instance; the component itself
 * matters for OnCreate, which fills in the app name and link. Coin listeners are added and removed
 * through handles.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ads/Singleton.h"

// Static configuration: links, ad identifiers, reward amounts and texts.
class Config : public Singleton<Config> {
 public:
  static bool isDebug;
  static std::string appID, appPrivacyLink, developerLink, api, supportEmail, socialFacebook, socialInstagram;
  static std::string storeLinkPrefix;
  static std::string admobAppID, admobBannerID, admobInterstitialID, admobRewardedID;
  static std::string altAppID, altBannerID, altInterstitialID, altRewardedID;
  static int initialRewardAmount;
  static int addRewardAmount;
  static int deductRewardAmount;
  static bool randomReward;
  static int randomRewardMinTimes;
  static int randomRewardMaxTimes;
  static int gameNoToShowRatePanel;
  static std::string rateAlertTitle, rateNowButtonLabel, rateLaterButtonLabel, rateDescription;
  // Empty until OnCreate has run.
  static std::string appName, appLink;
  static std::string shareSubject, shareBody, shareImageName;
  static bool isFirstTime, isAdRemoved, takeTutorial;
  // Pairs of handle and action, in the order they were added. A removal has to use the handle,
  // because two equal actions cannot be told apart.
  static std::vector<std::pair<int, std::function<void()>>> UpdateCoins;

  // Returns a handle for UpdateCoinRemoveListener (a C++ function has no identity to compare).
  static int UpdateCoinAddListener(std::function<void()> action);
  static void UpdateCoinRemoveListener(int handle);
  static void CheckFirstTime() {}
  static void PauseGame(bool) {}

  void OnCreate() override;
};
