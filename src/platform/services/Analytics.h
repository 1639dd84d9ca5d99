#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace dv {

// Named events as JSON lines in analytics.jsonl in the data folder (none without
// one). The dependency
// check finishes on a worker thread, as the real service's does, so everything here
// is guarded.
class Analytics {
 public:
  explicit Analytics(std::string dataDir) : dataDir_(std::move(dataDir)) {}
  ~Analytics();

  // Runs the continuation (with true when the service is usable) on a worker thread.
  void CheckAndFixDependenciesAsync(std::function<void(bool available)> continuation);
  void SetCollectionEnabled(bool enabled);
  bool collectionEnabled() const;
  // Appended only while collection is enabled (the default).
  void LogEvent(const std::string& name);
  std::string file() const { return dataDir_ + "/analytics.jsonl"; }

 private:
  std::string dataDir_;
  mutable std::mutex mutex_;
  bool enabled_ = true;  // collection is on unless turned off, as the real service does
  std::thread worker_;
};

}  // namespace dv
