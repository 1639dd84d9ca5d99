#include "platform/services/Analytics.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/LocalClock.h"

namespace dv {

Analytics::~Analytics() {
  // Destroying a thread that is still joinable would terminate the program.
  if (worker_.joinable()) worker_.join();
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(bool)> continuation) {
  if (worker_.joinable()) worker_.join();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // No threads in a browser page without shared memory: answered at once.
  if (continuation) continuation(true);
  return;
#endif
  worker_ = std::thread([continuation = std::move(continuation)] {
    if (continuation) continuation(true);
  });
}

void Analytics::SetCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

bool Analytics::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void Analytics::LogEvent(const std::string& name) {
  std::lock_guard lock(mutex_);
  // Until the app names its data folder (tools, tests), events have nowhere to go.
  if (!enabled_ || dataDir_.empty()) return;
  LocalDateTime now = LocalClock::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  std::ofstream out(file(), std::ios::app);
  out << nlohmann::json{{"time", stamp}, {"event", name}}.dump() << "\n";
  // A failed open also leaves the stream in error, so this catches both cases.
  if (!out) Log::Warning("analytics: cannot write " + file());
}

}  // namespace dv
