/*
 * Plays out ad loads, shows and rewards on the engine's unscaled clock. After puts delayed work in
 * pending_, and Update runs it once due, so nothing delayed completes unless Update keeps being
 * called. Outcomes reach handlers through Raise, either at once or from the events_ queue that
 * Update drains. held_ owns banners and unshown full-screen ads, ads_ only watches them for
 * Inspect, and showing_ owns the single ad on screen.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/services/PlatformServices.h"

namespace dv {

namespace {
const char* KindName(AdKind k) {
  switch (k) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::RewardedInterstitial: return "rewarded interstitial";
    case AdKind::AppOpen: return "app open";
  }
  return "ad";
}
}  // namespace

AdNetwork::AdNetwork(Engine& engine) : engine_(engine) {}

// Why a load that falls due now fails, or empty when it fills.
std::string AdNetwork::LoadFailure(const std::string& unitId) const {
  // The checks run when the load falls due, so the connection and fill setting at that moment
  // decide, not those at the request. The first failure found is the one reported.
  if (unitId.empty()) return "Invalid ad unit id.";
  // Without a connection the request never reaches the network.
  const auto* services = engine_.FindExtension<PlatformServices>();
  // An engine without the PlatformServices extension counts as online.
  if (services && services->internetReachability() == NetworkReachability::NotReachable)
    return "No network connection.";
  if (fill_ == Fill::NoFill) return "No fill.";
  return {};
}

double AdNetwork::Now() const { return engine_.clock().unscaledTime(); }

void AdNetwork::After(double seconds, std::function<void()> run) { pending_.push_back({Now() + seconds, std::move(run)}); }

// Unqueued events run on the caller's stack, so a handler may call back into the network before
// the raising method returns. Methods here therefore finish changing their state before they
// raise.
void AdNetwork::Raise(std::function<void()> event) {
  if (!event) return;
  if (queued_)
    events_.push_back(std::move(event));
  else
    event();
}

void AdNetwork::Initialize(std::function<void()> onComplete) {
  initializeRequested_ = true;
  After(0.1, [this, onComplete = std::move(onComplete)] {
    // Set before the callback is raised, so the callback already sees initialized() as true.
    initialized_ = true;
    Raise(onComplete);
  });
}

std::shared_ptr<Ad> AdNetwork::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
  auto ad = std::make_shared<Ad>();
  ad->id = nextId_++;
  ad->kind = AdKind::Banner;
  ad->unitId = unitId;
  ad->size = size;
  ad->position = position;
  ads_.push_back(ad);
  // This reference keeps the banner alive and findable after its creator lets go, until Destroy.
  held_.push_back(ad);
  return ad;
}

std::shared_ptr<Ad> AdNetwork::FindBanner(const std::string& unitId, AdSize size, AdPosition position) const {
  // Searching from the back returns the newest match when several banners share the same
  // arguments.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    const Ad& ad = **it;
    if (ad.kind == AdKind::Banner && !ad.destroyed && ad.unitId == unitId && ad.position == position &&
        ad.size.width == size.width && ad.size.height == size.height)
      return *it;
  }
  return nullptr;
}

std::shared_ptr<Ad> AdNetwork::FindLoaded(AdKind kind, const std::string& unitId) const {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it)
    if ((*it)->kind == kind && (*it)->unitId == unitId && (*it)->CanShowAd()) return *it;
  return nullptr;
}

bool AdNetwork::Loading(AdKind kind, const std::string& unitId) const {
  return std::find(loading_.begin(), loading_.end(), std::pair{kind, unitId}) != loading_.end();
}

// Drops only the network's own reference; the ad lives on while someone else holds it.
void AdNetwork::Release(const Ad* ad) {
  std::erase_if(held_, [ad](const std::shared_ptr<Ad>& h) { return h.get() == ad; });
}

void AdNetwork::LoadBanner(const std::shared_ptr<Ad>& banner) {
  if (!banner || banner->destroyed) return;
  // A pending load does not keep its banner alive. If the banner is destroyed before the load
  // falls due, the load ends without an event.
  std::weak_ptr<Ad> weak = banner;
  After(LoadDelay(), [this, weak] {
    auto ad = weak.lock();
    if (!ad || ad->destroyed) return;
    if (std::string error = LoadFailure(ad->unitId); !error.empty()) {
      // The event holds the ad until delivery and looks up the handler only then, so in queued
      // mode a handler set in between is still called.
      Raise([ad, error] {
        if (ad->events.failedToLoad) ad->events.failedToLoad(error);
      });
      return;
    }
    ad->loaded = true;
    ad->visible = true;  // a loaded banner shows until hidden
    Raise([ad] {
      if (ad->events.loaded) ad->events.loaded();
      if (ad->events.impression) ad->events.impression();
    });
  });
}

void AdNetwork::ShowBanner(const std::shared_ptr<Ad>& banner) {
  // Does nothing before the load completes; the load makes the banner visible itself.
  if (banner && !banner->destroyed && banner->loaded) banner->visible = true;
}

void AdNetwork::HideBanner(const std::shared_ptr<Ad>& banner) {
  if (banner) banner->visible = false;
}

void AdNetwork::Destroy(const std::shared_ptr<Ad>& ad) {
  if (!ad) return;
  // Others may still hold the handle, so the flag tells them and any pending load that the ad is
  // gone.
  ad->destroyed = true;
  ad->visible = false;
  Release(ad.get());
}

void AdNetwork::Load(AdKind kind, const std::string& unitId, LoadCallback done) {
  loading_.emplace_back(kind, unitId);
  After(LoadDelay(), [this, kind, unitId, done = std::move(done)] {
    // Removes one entry only: with two equal loads under way, Loading stays true until the second
    // is due. It goes before the callback is raised, so a callback that checks Loading before
    // retrying is not held up by its own load.
    loading_.erase(std::find(loading_.begin(), loading_.end(), std::pair{kind, unitId}));
    if (std::string error = LoadFailure(unitId); !error.empty()) {
      Raise([done, error] {
        if (done) done(nullptr, error);
      });
      return;
    }
    // Unlike a banner, a full-screen ad exists only once its load has filled; a failed load hands
    // over null and an error.
    auto ad = std::make_shared<Ad>();
    ad->id = nextId_++;
    ad->kind = kind;
    ad->unitId = unitId;
    ad->loaded = true;
    ads_.push_back(ad);
    held_.push_back(ad);
    Raise([done, ad] {
      if (done) done(ad, "");
    });
  });
}

void AdNetwork::Show(const std::shared_ptr<Ad>& ad, RewardCallback onReward) {
  if (!ad) return;
  // Only one ad shows at a time. A second request is logged and dropped, without a failedToShow
  // event.
  if (showing_) {
    Log::Info(std::string("ad network: a ") + KindName(ad->kind) + " ad was asked to show while another is on screen; ignored");
    return;
  }
  if (!ad->CanShowAd()) {
    // "Not ready" covers the other refusals: a banner, an ad not loaded, or one destroyed before
    // it was shown.
    std::string error = ad->shown ? "The ad has already been shown." : "The ad is not ready.";
    Raise([ad, error] {
      if (ad->events.failedToShow) ad->events.failedToShow(error);
    });
    return;
  }
  ad->shown = true;
  Release(ad.get());  // whoever shows it keeps it as long as they need it
  showing_ = ad;
  reward_ = std::move(onReward);
  // Shown at 10 with a close delay of 2, the ad can be closed from 12 and its countdown ends at
  // 15. This is set before the events below, since an opened handler may already ask for these
  // times.
  showEnds_ = Now() + kCountdown;
  closeAt_ = Now() + closeDelay_;
  Raise([ad] {
    if (ad->events.opened) ad->events.opened();
    if (ad->events.impression) ad->events.impression();
    if (ad->events.paid) ad->events.paid("USD", 1500);
  });
}

double AdNetwork::showingRemaining() const { return showing_ ? std::max(0.0, showEnds_ - Now()) : 0.0; }

// The small tolerance keeps rounding in the summed times from holding the button back a frame.
bool AdNetwork::closeAvailable() const { return showing_ && Now() + 1e-9 >= closeAt_; }

void AdNetwork::CloseShowing() {
  // Closing before the countdown has run out ends the ad without its reward.
  if (showing_) Finish(false);
}

void AdNetwork::Finish(bool watched) {
  // The ad and its reward callback move to locals first, so showing_ is empty when the events run
  // and a closed handler can show the next ad at once. Callers make sure an ad is showing.
  std::shared_ptr<Ad> ad = std::move(showing_);
  RewardCallback reward = std::move(reward_);
  showing_.reset();
  bool pays = watched && (ad->kind == AdKind::Rewarded || ad->kind == AdKind::RewardedInterstitial);
  // The reward is raised before closed, and the queue keeps that order.
  if (pays && reward) Raise([reward] { reward(Reward{}); });
  Raise([ad] {
    if (ad->events.closed) ad->events.closed();
  });
}

const std::vector<const Ad*>& AdNetwork::visibleBanners() const {
  visible_.clear();
  for (const auto& ad : held_)
    if (ad->kind == AdKind::Banner && ad->visible && !ad->destroyed) visible_.push_back(ad.get());
  return visible_;
}

std::vector<std::string> AdNetwork::Inspect() const {
  std::vector<std::string> lines;
  for (const auto& weak : ads_) {
    auto ad = weak.lock();
    if (!ad) continue;
    // The order of the tests matters: an ad on screen is also marked shown, so showing has to be
    // tested first.
    std::string state = ad->destroyed ? "destroyed" : ad.get() == showing_.get() ? "showing" : ad->shown ? "shown"
                                                     : ad->visible              ? "visible"
                                                     : ad->loaded               ? "loaded"
                                                                                : "loading";
    lines.push_back(std::string(KindName(ad->kind)) + " " + (ad->unitId.empty() ? "(no unit id)" : ad->unitId) + ": " +
                    state);
  }
  return lines;
}

// Runs in a fixed order: countdown, due work, queued events. An event queued by work due in this
// frame is thus delivered in the same call.
void AdNetwork::Update() {
  double now = Now();
  if (showing_ && now >= showEnds_) Finish(true);
  // Work that falls due may schedule more; that waits for a later frame.
  if (!pending_.empty()) {
    // Due work leaves pending_ before any of it runs, because a call to After would grow the
    // vector and invalidate the iterator.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->at <= now + 1e-9) {
        due.push_back(std::move(*it));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& p : due) p.run();
  }
  // Most frames deliver nothing; they must not pay for an empty queue.
  while (!events_.empty()) {
    // Taken off the queue before it runs, since the handler may queue more; those are delivered in
    // this same loop.
    std::function<void()> e = std::move(events_.front());
    events_.pop_front();
    // An exception from one handler is logged, and the events behind it are still delivered.
    try {
      e();
    } catch (const std::exception& ex) {
      Log::Exception(std::string("ad network event: ") + ex.what());
    }
  }
  std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
}

}  // namespace dv
