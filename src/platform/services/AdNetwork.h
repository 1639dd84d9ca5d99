#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/FieldTypes.h"
#include "platform/services/AdTypes.h"

namespace dv {

class Engine;

// A simulated ad network with the operations and events of a real ad SDK. Loads
// finish after a delay and fill or fail as configured (offline, every load fails, as
// a real network's do); a full-screen ad shows a countdown overlay (drawn by the UI)
// that pays a rewarded ad's reward only when it runs out. Time is the engine's
// unscaled game time, so headless runs play ads out as fast as frames go. As on a
// phone, the network holds its banner views and loaded ads for the app run, whoever
// asked for them, so a controller made by a later scene takes over what an earlier
// one had.
class AdNetwork : public EngineSystem {
 public:
  enum class Fill { Fill, NoFill, Slow };
  static constexpr double kLoadDelay = 0.5;
  static constexpr double kSlowLoadDelay = 5.0;
  static constexpr double kCountdown = 5.0;

  using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const std::string& error)>;
  using RewardCallback = std::function<void(const Reward&)>;

  explicit AdNetwork(Engine& engine);

  void SetFill(Fill fill) { fill_ = fill; }
  // Events then wait for the next frame's delivery instead of running inside the network.
  void SetRaiseAdEventsOnMainThread(bool queued) { queued_ = queued; }
  void Initialize(std::function<void()> onComplete);
  bool initialized() const { return initialized_; }
  // Initialize has been called in this run (it may still be under way).
  bool initializeRequested() const { return initializeRequested_; }

  std::shared_ptr<Ad> CreateBanner(const std::string& unitId, AdSize size, AdPosition position);
  void LoadBanner(const std::shared_ptr<Ad>& banner);
  void ShowBanner(const std::shared_ptr<Ad>& banner);
  void HideBanner(const std::shared_ptr<Ad>& banner);
  void Destroy(const std::shared_ptr<Ad>& ad);

  void Load(AdKind kind, const std::string& unitId, LoadCallback done);
  // Shows a full-screen ad; rewarded kinds pay through onReward when their countdown ends.
  void Show(const std::shared_ptr<Ad>& ad, RewardCallback onReward = {});
  // The close button of the overlay.
  void CloseShowing();
  const Ad* showing() const { return showing_.get(); }
  // Some networks hold a full-screen ad's close button back for a while; here it shows
  // this many seconds after the ad opens (0, the default: at once).
  void SetCloseDelay(double seconds) { closeDelay_ = seconds > 0 ? seconds : 0; }
  // A full-screen ad shows and its close button is on it.
  bool closeAvailable() const;
  double showingRemaining() const;
  // The banner view made with these arguments that is not destroyed, or null.
  std::shared_ptr<Ad> FindBanner(const std::string& unitId, AdSize size, AdPosition position) const;
  // The latest ad of this kind and unit that is loaded and not yet shown, or null.
  std::shared_ptr<Ad> FindLoaded(AdKind kind, const std::string& unitId) const;
  // A load of this kind and unit is under way.
  bool Loading(AdKind kind, const std::string& unitId) const;
  // Valid until the next call; drawn every frame, so it reuses its storage.
  const std::vector<const Ad*>& visibleBanners() const;
  // The diagnostic screen: one line per ad with its state.
  std::vector<std::string> Inspect() const;

  void Update() override;

 private:
  struct Pending {
    double at;
    std::function<void()> run;
  };
  void After(double seconds, std::function<void()> run);
  // Raises an event now or at the next delivery, as asked.
  void Raise(std::function<void()> event);
  double Now() const;
  std::string LoadFailure(const std::string& unitId) const;
  double LoadDelay() const { return fill_ == Fill::Slow ? kSlowLoadDelay : kLoadDelay; }
  void Finish(bool paid);
  void Release(const Ad* ad);

  Engine& engine_;
  Fill fill_ = Fill::Fill;
  bool queued_ = false;
  bool initialized_ = false;
  bool initializeRequested_ = false;
  int nextId_ = 1;
  std::vector<Pending> pending_;
  std::deque<std::function<void()>> events_;
  std::vector<std::weak_ptr<Ad>> ads_;     // every ad still referenced, for the diagnostic screen
  std::vector<std::shared_ptr<Ad>> held_;  // banner views until destroyed, full-screen ads until shown
  std::vector<std::pair<AdKind, std::string>> loading_;
  mutable std::vector<const Ad*> visible_;
  std::shared_ptr<Ad> showing_;
  RewardCallback reward_;
  double showEnds_ = 0;
  double closeDelay_ = 0;
  double closeAt_ = 0;
};

}  // namespace dv

DV_ENUM(dv::AdPosition, {"Top", 0}, {"Bottom", 1}, {"TopLeft", 2}, {"TopRight", 3}, {"BottomLeft", 4},
        {"BottomRight", 5}, {"Center", 6});
