#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace dv {

enum class AdKind : int32_t { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
enum class AdPosition : int32_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Banner sizes in density-independent pixels.
struct AdSize {
  int width = 320, height = 50;
  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

// The events every ad raises; unset handlers are skipped.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const std::string& error)> failedToShow;
  std::function<void(const std::string& currency, int64_t valueMicros)> paid;
};

// One ad of the network: a banner or a full-screen ad, known by a handle.
struct Ad {
  int id = 0;
  AdKind kind = AdKind::Banner;
  std::string unitId;
  AdEvents events;
  bool loaded = false;
  bool shown = false;      // full-screen: can be shown only once
  bool destroyed = false;
  bool visible = false;    // banners
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  bool CanShowAd() const { return kind != AdKind::Banner && loaded && !shown && !destroyed; }
};

}  // namespace dv
