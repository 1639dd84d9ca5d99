#include "platform/services/Analytics.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace dv {

Analytics::~Analytics() {
  if (worker_.joinable()) worker_.join();
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(bool)> continuation) {
  if (worker_.joinable()) worker_.join();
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
  if (!enabled_) return;
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  std::ofstream out(file(), std::ios::app);
  out << nlohmann::json{{"time", stamp}, {"event", name}}.dump() << "\n";
  if (!out) Log::Warning("analytics: cannot write " + file());
}

}  // namespace dv
