/*
 * Builds working services at once, with recorded links and analytics on an empty directory, and
 * replaces both in Configure, so references from links() or analytics() must not be kept across
 * that call.
 */
#include "platform/services/PlatformServices.h"

#include <stdexcept>

#include "platform/engine/Engine.h"

namespace dv {

PlatformServices::PlatformServices(Engine&)
    : links_(std::make_unique<RecordingLinkOpener>()), analytics_(std::make_unique<Analytics>("")) {}

void PlatformServices::Configure(const std::string& dataDir, bool offline, bool headless) {
  reachability_ = offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
  if (headless)
    links_ = std::make_unique<RecordingLinkOpener>();
  else
#ifdef __EMSCRIPTEN__
    links_ = std::make_unique<BrowserLinkOpener>();
#else
    links_ = std::make_unique<DesktopLinkOpener>();
#endif
  analytics_ = std::make_unique<Analytics>(dataDir);
  dataFolder_ = dataDir;
}

const char* PlatformServices::version() const { return DROVANEL_VERSION; }

PlatformServices& Application::Services() {
  Engine* engine = Engine::Current();
  // The result is a reference, so a missing engine can only be reported by throwing.
  if (!engine) throw std::logic_error("no engine is running");
  return engine->Extension<PlatformServices>();
}

}  // namespace dv
