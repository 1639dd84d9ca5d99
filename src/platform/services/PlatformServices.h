#pragma once
#include <memory>
#include <string>

#include "platform/engine/EngineSystem.h"
#include "platform/services/Analytics.h"
#include "platform/services/LinkOpener.h"

namespace dv {

class Engine;

enum class NetworkReachability : int32_t { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The app's services of one run: app info, reachability, links, analytics, quitting.
// The app configures it before the first scene; headless it opens no links.
class PlatformServices : public EngineSystem {
 public:
  static constexpr const char* kIdentifier = "Drovanel";
  static constexpr const char* kProductName = "Drovanel";

  explicit PlatformServices(Engine& engine);

  void Configure(const std::string& dataDir, bool offline, bool headless);
  // Where the run keeps its files (empty before Configure).
  const std::string& dataFolder() const { return dataFolder_; }

  const char* version() const;
  NetworkReachability internetReachability() const { return reachability_; }
  void SetReachability(NetworkReachability r) { reachability_ = r; }
  bool OpenURL(const std::string& url) { return links_->Open(url); }
  LinkOpener& links() { return *links_; }
  Analytics& analytics() { return *analytics_; }
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::unique_ptr<LinkOpener> links_;
  std::unique_ptr<Analytics> analytics_;
  bool quitRequested_ = false;
  std::string dataFolder_;
};

// The running engine's services, for components.
struct Application {
  static PlatformServices& Services();
  static const char* version() { return Services().version(); }
  static NetworkReachability internetReachability() { return Services().internetReachability(); }
  static bool OpenURL(const std::string& url) { return Services().OpenURL(url); }
  static void Quit() { Services().Quit(); }
};

}  // namespace dv
