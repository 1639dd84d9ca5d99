/*
 * Requests, loads, shows and closes ads through callbacks that look up the current controller in
 * instance when they run. OnCreate claims instance and collects the ads the network already holds;
 * OnStart then requests what is missing. Full-screen loads end in the completion built by Store,
 * which fills a slot and calls Attach, while a banner gets its handlers before its load starts and
 * is returned for its slot at once. Closing an interstitial or a rewarded video leads back to its
 * request method, which fetches the next one if needed.
 */
#include "ads/GoogleAdMobController_Single.h"
#include "devtools/DConsole.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/PlatformServices.h"

namespace {
// These labels go into log lines only; no ad is looked up by them.
const char* const kBanner = "Banner ad";
const char* const kInterstitial = "Interstitial ad 1";
const char* const kRewarded = "Rewarded ad";
const char* const kRewardedInterstitial = "Rewarded interstitial ad";
const char* const kAppOpen = "App open ad";
// Shared by the request and the takeover lookup. If the two differed, FindBanner would be asked
// for a position at which no rectangle was created.
constexpr dv::AdPosition kRectPosition = dv::AdPosition::BottomLeft;
}  // namespace

// ------------------------------------------------------------------ set-up

void GoogleAdMobController_Single::OnCreate() {
  // The test against this keeps a controller that is already registered from destroying itself.
  // The expiry time is copied by hand because TakeOverHeldAds brings over the app-open ad but not
  // its deadline.
  if (GoogleAdMobController_Single* older = instance.Get(); older && older != this) {
    // The newest controller takes over; an object left holding nothing goes with it,
    // so scene loads do not pile up empty keep-alive objects.
    appOpenExpireTime = older->appOpenExpireTime;
    // A count of one means the older controller is alone on its object, so the object can go.
    // Otherwise only the controller is removed and its neighbours stay.
    if (older->object().components().size() == 1)
      dv::Destroy(&older->object());
    else
      dv::Destroy(older);
  }
  // From here on, handlers of ads that the older controller requested reach this one, because they
  // read instance when they fire and capture no controller pointer.
  instance = this;
  dv::Prefs::DeleteKey("ADSFirstCall");
  object().KeepAlive();
  TakeOverHeldAds();
}

// Banners are found by unit id, size and position, so these arguments must match the ones the
// request methods give to MakeBanner. The other ads are found by kind and unit id.
void GoogleAdMobController_Single::TakeOverHeldAds() {
  dv::AdNetwork& net = Network();
  // A filled slot keeps its ad and the one found is let go, so the second pass from OnStart only
  // fills gaps.
  auto take = [](std::shared_ptr<dv::Ad>& slot, std::shared_ptr<dv::Ad> held) {
    if (!slot) slot = std::move(held);
  };
  take(Right_bannerView, net.FindBanner(Right_bannerAd_ID, dv::AdSize::Banner(), Right_BannerPosition));
  take(Left_bannerView, net.FindBanner(Left_bannerAd_ID, dv::AdSize::Banner(), Left_BannerPosition));
  take(bannerViewRect, net.FindBanner(rectBannerAd_ID, dv::AdSize::MediumRectangle(), kRectPosition));
  take(interstitialAd, net.FindLoaded(dv::AdKind::Interstitial, interstitialAd_ID));
  take(rewardedAd, net.FindLoaded(dv::AdKind::Rewarded, _rewarded_VideoAd_ID));
  take(rewardedInterstitialAd, net.FindLoaded(dv::AdKind::RewardedInterstitial, _rewarded_interstitialAd_ID));
  take(appOpenAd, net.FindLoaded(dv::AdKind::AppOpen, appOpenAd_ID));
}

// The takeover must come before the requests: they skip a load when they see a usable ad in the
// slot.
void GoogleAdMobController_Single::OnStart() {
  // Again: a controller built in code gets its unit ids after its creation.
  TakeOverHeldAds();
  dv::AdNetwork& net = Network();
  // The network and the app-open ad belong to the app run: a controller of a later
  // scene finds them started.
  if (!net.initializeRequested()) {
    // Turned on before Initialize and the first load, since the handlers read instance and invoke
    // the event lists without a lock.
    net.SetRaiseAdEventsOnMainThread(true);
    net.Initialize([] {});
    // Nothing below waits for this completion. If it arrives after a scene change, the newer
    // controller logs it.
    net.Initialize([] {
      if (auto* c = instance.Get()) c->HandleInitCompleteAction();
    });
    RequestAndLoadAppOpenAd();
  }
  // The left banner, the rectangle and the rewarded interstitial are not requested at start; they
  // load when their own methods are called.
  Right_Request_Banners();
  // A load the replaced controller asked for lands here; asking again would load two.
  if (!net.Loading(dv::AdKind::Rewarded, _rewarded_VideoAd_ID)) Request_RewardedAds();
  if (!net.Loading(dv::AdKind::Interstitial, interstitialAd_ID)) Request_Interstitials();

  dv::Analytics& analytics = object().engine()->Extension<dv::PlatformServices>().analytics();
  // The continuation runs on the service's own thread and touches nothing but the service.
  analytics.CheckAndFixDependenciesAsync([&analytics](bool available) {
    if (available) analytics.SetCollectionEnabled(true);
  });
  // Sent once per install: only once the flag is saved, or a store that cannot
  // save would send it again at every start.
  if (dv::Prefs::GetInt("FirstTimeUser", 0) == 0 && dv::Prefs::SetInt("FirstTimeUser", 1))
    analytics.LogEvent("App_First_Install");
}

dv::AdNetwork& GoogleAdMobController_Single::Network() const { return object().engine()->Extension<dv::AdNetwork>(); }

// Any state other than NotReachable counts as a connection, whatever its kind.
bool GoogleAdMobController_Single::Connected() const {
  return object().engine()->Extension<dv::PlatformServices>().internetReachability() !=
         dv::NetworkReachability::NotReachable;
}

// Only a stored 1 counts as set: a missing key reads as 0, and a stored 2 gives false as well.
bool GoogleAdMobController_Single::Flag(const char* key) { return dv::Prefs::GetInt(key, 0) == 1; }

void GoogleAdMobController_Single::PrintStatus(const std::string& message) const { DConsole::Log(message); }

void GoogleAdMobController_Single::PrintWarning(const std::string& message) const { DConsole::LogWarning(message); }

void GoogleAdMobController_Single::HandleInitCompleteAction() { PrintStatus("Initialization complete."); }

void GoogleAdMobController_Single::OnAppStateChanged(bool foreground) {
  PrintStatus(std::string("App state changed to ") + (foreground ? "foreground" : "background"));
}

void GoogleAdMobController_Single::OpenAdInspector() {
  PrintStatus("Opening ad inspector.");
  for (const std::string& line : Network().Inspect()) PrintStatus("Ad inspector: " + line);
}

// ------------------------------------------------------------------ handlers

// Handlers and load completions reach the current controller, not the one that asked:
// the ads outlive the scene whose controller asked for them.
void GoogleAdMobController_Single::Attach(dv::Ad& ad, const std::string& label, bool isBanner,
                                          std::function<void()> onLoaded, std::function<void()> onClosed) {
  // Copied out of the ad, so that the handlers, which live in the ad's own events, hold no
  // reference to it. It changes only the wording of the opened line.
  bool appOpen = ad.kind == dv::AdKind::AppOpen;
  // Listeners of OnAdLoadedEvent run before onLoaded, so they hear of the right banner before it
  // is hidden. Store passes an empty onLoaded, because its own completion does that work for
  // full-screen ads.
  ad.events.loaded = [label, isBanner, onLoaded] {
    // With no live controller the event is dropped whole: no log line, no listeners and no
    // follow-up step.
    auto* c = instance.Get();
    if (!c) return;
    c->PrintStatus(label + " loaded.");
    if (isBanner) c->OnAdLoadedEvent.Invoke();
    if (onLoaded) onLoaded();
  };
  // Listeners learn only that a banner failed; the error text goes to the log.
  ad.events.failedToLoad = [label, isBanner](const std::string& error) {
    auto* c = instance.Get();
    if (!c) return;
    c->PrintWarning(label + " failed to load with error: " + error);
    if (isBanner) c->OnAdFailedToLoadEvent.Invoke();
  };
  ad.events.impression = [label] {
    if (auto* c = instance.Get()) c->PrintStatus(label + " recorded an impression.");
  };
  ad.events.clicked = [label] {
    if (auto* c = instance.Get()) c->PrintStatus(label + " recorded a click.");
  };
  // Raised for banners and full-screen ads alike, and without arguments, so a listener cannot tell
  // from the call which ad opened.
  ad.events.opened = [label, appOpen] {
    auto* c = instance.Get();
    if (!c) return;
    c->PrintStatus(label + (appOpen ? " opened." : " opening."));
    c->OnAdOpeningEvent.Invoke();
  };
  // Listeners run before onClosed, which then requests the next ad or, after an app-open ad, turns
  // to the right banner.
  ad.events.closed = [label, onClosed] {
    auto* c = instance.Get();
    if (!c) return;
    c->PrintStatus(label + " closed.");
    c->OnAdClosedEvent.Invoke();
    if (onClosed) onClosed();
  };
  // Banners do not get this handler. For the other kinds a failed show ends in a warning line.
  if (!isBanner)
    ad.events.failedToShow = [label](const std::string& error) {
      if (auto* c = instance.Get()) c->PrintWarning(label + " failed to show with error: " + error);
    };
  ad.events.paid = [label](const std::string& currency, int64_t value) {
    if (auto* c = instance.Get())
      c->PrintStatus(label + " received a paid event. (currency: " + currency + ", value: " + std::to_string(value));
  };
}

std::shared_ptr<dv::Ad> GoogleAdMobController_Single::MakeBanner(const std::string& unitId, dv::AdSize size,
                                                                 dv::AdPosition position,
                                                                 std::function<void()> onLoaded,
                                                                 std::function<void()> onClosed) {
  PrintStatus("Requesting Banner ad.");
  // The handlers go on between creation and load, so that no event of the load can arrive before
  // them. The view is returned without waiting for the load to finish.
  auto view = Network().CreateBanner(unitId, size, position);
  Attach(*view, kBanner, true, std::move(onLoaded), std::move(onClosed));
  Network().LoadBanner(view);
  return view;
}

// The slot is a pointer to member, not an address, so the ad lands in whichever controller is
// current when the load ends. A rewarded video requested just before a scene change, for example,
// fills rewardedAd of the new scene's controller.
dv::AdNetwork::LoadCallback GoogleAdMobController_Single::Store(
    std::shared_ptr<dv::Ad> GoogleAdMobController_Single::*slot, const std::string& label,
    std::function<void()> onLoaded, std::function<void()> onClosed) {
  return [slot, label, onLoaded, onClosed](std::shared_ptr<dv::Ad> ad, const std::string& error) {
    auto* c = instance.Get();
    if (!c) return;
    // The error is tested first, so an ad that came together with an error would be ignored. On
    // either failure the slot keeps what it held.
    if (!error.empty()) {
      c->PrintWarning(label + " failed to load with error: " + error);
      return;
    }
    if (!ad) {
      c->PrintWarning(label + " failed to load.");
      return;
    }
    // Stored before onLoaded runs, so that step already finds the ad in its slot.
    c->*slot = ad;
    // Attach gets an empty onLoaded because the step runs just below; passing it on as well could
    // run it twice.
    c->Attach(*ad, label, false, {}, onClosed);
    // A given onLoaded replaces the plain log line, which is why the app-open step writes its own
    // message.
    if (onLoaded)
      onLoaded();
    else
      c->PrintStatus(label + " loaded.");
  };
}

// ------------------------------------------------------------------ banners

void GoogleAdMobController_Single::Right_Request_Banners() {
  // An existing view blocks the request even while it is still loading, so repeated calls do not
  // create a second banner.
  if (BannersAllowed() && !Right_bannerView) Right_RequestBannerAd();
}

void GoogleAdMobController_Single::Right_RequestBannerAd() {
  // Destroyed before the slot is overwritten, since the slot is this controller's handle to the
  // old view.
  if (Right_bannerView) Network().Destroy(Right_bannerView);
  Right_bannerView = MakeBanner(
      Right_bannerAd_ID, dv::AdSize::Banner(), Right_BannerPosition,
      // Shown only when the game asks for it.
      [] {
        if (auto* c = instance.Get()) c->Right_HideBanner();
      },
      [] {
        if (auto* c = instance.Get()) c->Right_Request_Banners();
      });
}

// Without a view this only requests one, and that banner is hidden once loaded, so a later call is
// needed to bring it on screen.
void GoogleAdMobController_Single::Right_ShowBannerAd() {
  if (!BannersAllowed()) return;
  if (Right_bannerView)
    Network().ShowBanner(Right_bannerView);
  else
    Right_Request_Banners();
}

void GoogleAdMobController_Single::Right_HideBanner() { Network().HideBanner(Right_bannerView); }
void GoogleAdMobController_Single::Right_DestroyBannerAd() { Network().Destroy(Right_bannerView); }

void GoogleAdMobController_Single::Left_Request_Banners() {
  if (BannersAllowed() && !Left_bannerView) Left_RequestBannerAd();
}

void GoogleAdMobController_Single::Left_RequestBannerAd() {
  if (Left_bannerView) Network().Destroy(Left_bannerView);
  // The empty onLoaded sets this apart from the right banner: no step here hides it after loading.
  Left_bannerView = MakeBanner(Left_bannerAd_ID, dv::AdSize::Banner(), Left_BannerPosition, {}, [] {
    if (auto* c = instance.Get()) c->Left_Request_Banners();
  });
}

void GoogleAdMobController_Single::Left_ShowBannerAd() {
  if (!BannersAllowed()) return;
  if (Left_bannerView)
    Network().ShowBanner(Left_bannerView);
  else
    Left_Request_Banners();
}

void GoogleAdMobController_Single::Left_HideBanner() { Network().HideBanner(Left_bannerView); }
void GoogleAdMobController_Single::Left_DestroyBannerAd() { Network().Destroy(Left_bannerView); }

void GoogleAdMobController_Single::RequestRect_BannerAd() {
  if (bannerViewRect) Network().Destroy(bannerViewRect);
  // There is no step after closing, so a new rectangle comes only from another call to this
  // method.
  bannerViewRect = MakeBanner(
      rectBannerAd_ID, dv::AdSize::MediumRectangle(), kRectPosition,
      [] {
        if (auto* c = instance.Get()) c->Hide_Rect_BannerAd();
      },
      {});
}

// Does nothing until RequestRect_BannerAd has filled the slot; unlike the right and left show
// methods, it requests no banner itself.
void GoogleAdMobController_Single::Show_Rect_BannerAd() {
  if (bannerViewRect) Network().ShowBanner(bannerViewRect);
}

void GoogleAdMobController_Single::Hide_Rect_BannerAd() {
  if (bannerViewRect) Network().HideBanner(bannerViewRect);
}

// ------------------------------------------------------------------ interstitial

void GoogleAdMobController_Single::Request_Interstitials() {
  if (!BannersAllowed()) return;
  // An ad that can still be shown is kept. This makes the method fit to be called at start, after
  // a close and from a show that found nothing.
  if (interstitialAd && interstitialAd->CanShowAd()) return;
  RequestAndLoadInterstitialAd();
}

void GoogleAdMobController_Single::RequestAndLoadInterstitialAd() {
  PrintStatus("Requesting Interstitial ad.");
  if (interstitialAd) Network().Destroy(interstitialAd);
  // The new ad reaches the slot only when the load completes without an error, through the
  // completion that Store returns.
  Network().Load(dv::AdKind::Interstitial, interstitialAd_ID,
                 Store(&GoogleAdMobController_Single::interstitialAd, kInterstitial, {}, [] {
                   if (auto* c = instance.Get()) c->Request_Interstitials();
                 }));
}

// When no ad can be shown, this call shows nothing and requests one for a later call.
void GoogleAdMobController_Single::ShowInterstitialAd() {
  if (!BannersAllowed()) return;
  if (interstitialAd && interstitialAd->CanShowAd())
    Network().Show(interstitialAd);
  else
    Request_Interstitials();
}

// ------------------------------------------------------------------ rewarded

void GoogleAdMobController_Single::Request_RewardedAds() {
  // The connection and "RemoveAds" are not tested here but in ShowRewardedAd, when the video is
  // about to be shown.
  if (rewardedAd && rewardedAd->CanShowAd()) return;
  RequestAndLoadRewardedAd();
}

void GoogleAdMobController_Single::RequestAndLoadRewardedAd() {
  PrintStatus("Requesting Rewarded ad.");
  Network().Load(dv::AdKind::Rewarded, _rewarded_VideoAd_ID,
                 Store(&GoogleAdMobController_Single::rewardedAd, kRewarded, {}, [] {
                   if (auto* c = instance.Get()) c->Request_RewardedAds();
                 }));
}

// Speaks only of the ad itself: ShowRewardedAd may still refuse because of the connection or
// "RemoveAds".
bool GoogleAdMobController_Single::isRewardedAvailable() const { return rewardedAd && rewardedAd->CanShowAd(); }

void GoogleAdMobController_Single::ShowRewardedAd() {
  // Returns without a log line or a request, unlike the empty slot below.
  if (!Connected() || Flag("RemoveAds")) return;
  if (!rewardedAd) {
    PrintWarning("Rewarded ad is not ready yet.");
    Request_RewardedAds();
    return;
  }
  // The callback captures no controller, so the reward still reaches AdsManager if a scene change
  // replaces this one during the video. The amount is only logged; RewardEarned is called without
  // it.
  Network().Show(rewardedAd, [](const dv::Reward& reward) {
    dv::Log::Info("Rewarded ad granted a reward: " + std::to_string(reward.amount));
    if (AdsManager* ads = AdsManager::Instance()) ads->RewardEarned();
  });
}

// ------------------------------------------------------------------ rewarded interstitial

void GoogleAdMobController_Single::RequestAndLoadRewardedInterstitialAd() {
  PrintStatus("Requesting Rewarded Interstitial ad.");
  // Both steps are empty: the completion writes the plain loaded line, and closing the ad requests
  // no other.
  Network().Load(dv::AdKind::RewardedInterstitial, _rewarded_interstitialAd_ID,
                 Store(&GoogleAdMobController_Single::rewardedInterstitialAd, kRewardedInterstitial, {}, {}));
}

void GoogleAdMobController_Single::ShowRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) {
    PrintWarning("Rewarded interstitial ad is not ready yet.");
    return;
  }
  // This form requests no further ad after showing; the overload with a callback does.
  Network().Show(rewardedInterstitialAd, [](const dv::Reward& reward) {
    dv::Log::Info("Rewarded interstitial ad rewarded: " + std::to_string(reward.amount));
  });
}

void GoogleAdMobController_Single::ShowRewardedInterstitialAd(std::function<void(const dv::Reward&)> rewardCallback) {
  if (!rewardedInterstitialAd) {
    PrintWarning("Rewarded interstitial ad is not ready yet.");
    return;
  }
  Network().Show(rewardedInterstitialAd, [rewardCallback](const dv::Reward& reward) {
    dv::Log::Info("Rewarded interstitial ad rewarded: " + std::to_string(reward.amount));
    // An empty callback is allowed; the reward is then only logged.
    if (rewardCallback) rewardCallback(reward);
  });
  // Stands in for the missing step after closing. It must follow Show, which needs the ad that is
  // in the slot now.
  RequestAndLoadRewardedInterstitialAd();
}

// ------------------------------------------------------------------ app open

bool GoogleAdMobController_Single::IsAppOpenAdAvailable() const {
  // The difference is negative while the deadline lies ahead. With the default timeout of 4 * 3600
  // = 14400 seconds, an ad loaded at 08:00 counts at 11:59, but at 12:00 the difference is zero
  // and it no longer does.
  return appOpenAd && appOpenAd->CanShowAd() && dv::LocalClock::Now() - appOpenExpireTime < 0;
}

void GoogleAdMobController_Single::RequestAndLoadAppOpenAd() {
  PrintStatus("Requesting App Open ad.");
  // The old ad goes first, so until the new load completes IsAppOpenAdAvailable is false and
  // ShowAppOpenAd turns to the right banner.
  DestroyAppOpenAd();
  Network().Load(dv::AdKind::AppOpen, appOpenAd_ID,
                 Store(
                     &GoogleAdMobController_Single::appOpenAd, kAppOpen,
                     [] {
                       auto* c = instance.Get();
                       if (!c) return;
                       // The deadline counts from the end of the load, not from the request, and
                       // is set on the controller whose slot Store has just filled. The cast drops
                       // fractions: a timeout of 90.7 would give 90 seconds.
                       c->appOpenExpireTime =
                           dv::LocalClock::Now().AddSeconds(static_cast<int64_t>(c->APPOPEN_TIMEOUT));
                       c->PrintStatus("App Open ad loaded. Please background the app and return.");
                     },
                     [] {
                       // Closing hands over to the right banner and requests no new app-open ad.
                       if (auto* c = instance.Get()) c->Right_ShowBannerAd();
                     }));
}

void GoogleAdMobController_Single::DestroyAppOpenAd() {
  if (appOpenAd) Network().Destroy(appOpenAd);
  // Leaves the slot empty whatever Destroy did with the pointer, so later checks see that there is
  // no ad.
  appOpenAd.reset();
}

void GoogleAdMobController_Single::ShowAppOpenAd() {
  if (IsAppOpenAdAvailable())
    Network().Show(appOpenAd);
  else
    Right_ShowBannerAd();
}

// The strings are separate from the C++ names, so renaming a member leaves its registered name as
// it was until the string is edited too. APPOPEN_TIMEOUT is not registered here and starts from
// the header's default.
DV_COMPONENT(GoogleAdMobController_Single) {
  type.Field("deltaTime", &GoogleAdMobController_Single::deltaTime);
  type.Field("Ads_Sequence", &GoogleAdMobController_Single::Ads_Sequence);
  type.Field("OnAdLoadedEvent", &GoogleAdMobController_Single::OnAdLoadedEvent);
  type.Field("OnAdFailedToLoadEvent", &GoogleAdMobController_Single::OnAdFailedToLoadEvent);
  type.Field("OnAdOpeningEvent", &GoogleAdMobController_Single::OnAdOpeningEvent);
  type.Field("OnAdFailedToShowEvent", &GoogleAdMobController_Single::OnAdFailedToShowEvent);
  type.Field("OnUserEarnedRewardEvent", &GoogleAdMobController_Single::OnUserEarnedRewardEvent);
  type.Field("OnAdClosedEvent", &GoogleAdMobController_Single::OnAdClosedEvent);
  type.Field("interstitialAd_ID", &GoogleAdMobController_Single::interstitialAd_ID);
  type.Field("_rewarded_interstitialAd_ID", &GoogleAdMobController_Single::_rewarded_interstitialAd_ID);
  type.Field("_rewarded_VideoAd_ID", &GoogleAdMobController_Single::_rewarded_VideoAd_ID);
  type.Field("rectBannerAd_ID", &GoogleAdMobController_Single::rectBannerAd_ID);
  type.Field("Right_bannerAd_ID", &GoogleAdMobController_Single::Right_bannerAd_ID);
  type.Field("Left_bannerAd_ID", &GoogleAdMobController_Single::Left_bannerAd_ID);
  type.Field("appOpenAd_ID", &GoogleAdMobController_Single::appOpenAd_ID);
  type.Field("Right_BannerPosition", &GoogleAdMobController_Single::Right_BannerPosition);
  type.Field("Left_BannerPosition", &GoogleAdMobController_Single::Left_BannerPosition);
  type.Method("ShowRewardedAd", &GoogleAdMobController_Single::ShowRewardedAd);
  type.Method("ShowInterstitialAd", &GoogleAdMobController_Single::ShowInterstitialAd);
  type.Method("Right_ShowBannerAd", &GoogleAdMobController_Single::Right_ShowBannerAd);
  type.Method("ShowAppOpenAd", &GoogleAdMobController_Single::ShowAppOpenAd);
  type.Method("OpenAdInspector", &GoogleAdMobController_Single::OpenAdInspector);
}
