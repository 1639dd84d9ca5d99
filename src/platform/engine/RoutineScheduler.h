#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace dv {

class Component;
class Clock;

// Keeps the routines of live components and resumes them when their wait is over.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait, then keeps it.
  void Start(Component& owner, Routine routine);
  // Resumes every routine whose wait is over (frame step 6).
  void ResumeDue();
  // Ends routines whose owner has been destroyed; they never resume.
  void DropOrphans();
  size_t count() const { return records_.size(); }

  // Used by the awaiters; false when no routine is running.
  static bool SuspendFor(std::coroutine_handle<> h, double seconds);
  static bool SuspendFrame(std::coroutine_handle<> h);

 private:
  struct Record {
    Ref<Component> owner;
    Routine::Handle top;
    std::coroutine_handle<> resumePoint;
    double resumeAt = 0;
    uint64_t readyFrame = 0;
    bool byFrame = false;
    bool finished = false;
  };
  // Resumes one record; marks it finished (and logs a failure) when it ends.
  void Run(Record& record, std::coroutine_handle<> point);
  void Destroy(Record& record);

  const Clock& clock_;
  std::vector<std::unique_ptr<Record>> records_;
};

}  // namespace dv
