/*
 * Empties a mutex-guarded queue on each update, oldest job first, and has the engine invoke every
 * job on this component.
 */
#include "ads/MainThreadQueue.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

void MainThreadQueue::AddJob(std::function<void()> newJob) {
  std::lock_guard guard(lock_);
  jobs.push_back(std::move(newJob));
}

void MainThreadQueue::OnCreate() { wkr = this; }

void MainThreadQueue::OnUpdate() {
  // A job queued by a running job runs in this same frame.
  for (;;) {
    std::function<void()> job;
    {
      // Held for the pop alone: the mutex is not recursive, so a job calling AddJob under it would
      // deadlock.
      std::lock_guard guard(lock_);
      if (jobs.empty()) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    if (!job) continue;
    object().engine()->Invoke(*this, "job", job);
  }
}

DV_COMPONENT(MainThreadQueue) {}
