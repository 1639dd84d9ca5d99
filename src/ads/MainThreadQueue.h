#pragma once
#include <deque>
#include <functional>
#include <mutex>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// Jobs that screens queue to run on the main thread at the next frame, in order.
class MainThreadQueue : public dv::Component {
 public:
  static inline dv::Ref<MainThreadQueue> wkr;

  // Safe from any thread; the lock is never held while a job runs.
  void AddJob(std::function<void()> newJob);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  std::mutex lock_;
  std::deque<std::function<void()>> jobs;
};
