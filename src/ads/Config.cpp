/*
 * Holds the game's settings as static members, so other code such as AdsManager reads them without
 * an instance. OnCreate fills in the name and store link once the component exists, and a small
 * list of coin listeners is managed through numeric handles.
 */
#include "ads/Config.h"
#include "devtools/DConsole.h"

#include "platform/engine/Reflection.h"
#include "platform/services/PlatformServices.h"

bool Config::isDebug = true;
std::string Config::appID = "com.drovanel.game";
std::string Config::appPrivacyLink = "https://drovanel.example/privacy";
std::string Config::developerLink = "https://drovanel.example";
std::string Config::api = "https://drovanel.example/api";
std::string Config::supportEmail = "support@drovanel.example";
std::string Config::socialFacebook = "https://drovanel.example/community";
std::string Config::socialInstagram = "https://drovanel.example/gallery";
std::string Config::storeLinkPrefix = "https://drovanel.example/store/";
std::string Config::admobAppID = "sim-app-0001";
std::string Config::admobBannerID = "sim-banner-0001";
std::string Config::admobInterstitialID = "sim-interstitial-0001";
std::string Config::admobRewardedID = "sim-rewarded-0001";
std::string Config::altAppID = "sim-alt-app-0001";
std::string Config::altBannerID = "sim-alt-banner-0001";
std::string Config::altInterstitialID = "sim-alt-interstitial-0001";
std::string Config::altRewardedID = "sim-alt-rewarded-0001";
int Config::initialRewardAmount = 500;
int Config::addRewardAmount = 150;
int Config::deductRewardAmount = 50;
bool Config::randomReward = false;
// The drawn count is multiplied by deductRewardAmount: at 50 each, 2 gives 100 and 6 gives 300.
int Config::randomRewardMinTimes = 2;
int Config::randomRewardMaxTimes = 6;
int Config::gameNoToShowRatePanel = 20;
std::string Config::rateAlertTitle = "Rate Us";
std::string Config::rateNowButtonLabel = "Rate Now";
std::string Config::rateLaterButtonLabel = "Later";
std::string Config::rateDescription = "Please support us by Rating 5 Star!";
// These two must stay above the share texts: statics in one file are constructed from top to
// bottom, and the texts read both while being built.
std::string Config::appName;
std::string Config::appLink;
// Joined when the statics start, while the name and link are still empty.
std::string Config::shareSubject = "Play this Game - " + Config::appName;
std::string Config::shareBody =
    "I just played " + Config::appName + "! Play this game I am sure you will like it: " + Config::appLink;
std::string Config::shareImageName = "share.png";
bool Config::isFirstTime = false;
bool Config::isAdRemoved = false;
bool Config::takeTutorial = false;
// Pairs of handle and action, in order of registration.
std::vector<std::pair<int, std::function<void()>>> Config::UpdateCoins;

namespace {
// Starts at 1 and only grows, so 0 is never handed out and a removed listener's handle is not
// given to a later one.
int nextCoinListener = 1;
}

// The caller must keep the returned handle, as it is the only way to remove the action through
// RemoveListener. The first call returns 1, the second 2.
int Config::UpdateCoinAddListener(std::function<void()> action) {
  UpdateCoins.emplace_back(nextCoinListener, std::move(action));
  return nextCoinListener++;
}

// An unknown handle removes nothing. Erasing shifts the vector, so this must not run from inside a
// loop over UpdateCoins.
void Config::UpdateCoinRemoveListener(int handle) {
  std::erase_if(UpdateCoins, [handle](const auto& l) { return l.first == handle; });
}

void Config::OnCreate() {
  Singleton<Config>::OnCreate();
  appName = dv::PlatformServices::kProductName;
  // Joined with no separator, so storeLinkPrefix has to end in its slash.
  appLink = storeLinkPrefix + dv::PlatformServices::kIdentifier;
  DConsole::Log("Config: " + appName + " " + appLink);
}

DV_COMPONENT(Config) {}

// Registers the statics themselves, so a value written through the holder is seen by all readers
// of Config at once.
DV_STATIC_HOLDER(Config) {
  holder.Field("isDebug", &Config::isDebug);
  holder.Field("addRewardAmount", &Config::addRewardAmount);
  holder.Field("deductRewardAmount", &Config::deductRewardAmount);
  holder.Field("randomReward", &Config::randomReward);
  holder.Field("appName", &Config::appName);
  holder.Field("appLink", &Config::appLink);
}
