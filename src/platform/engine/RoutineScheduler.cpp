/*
 * Drives coroutines frame by frame. Start runs a routine at once through Run, and a wait inside it
 * reaches SuspendFor or SuspendFrame, which note in the current record what to resume and when.
 * ResumeDue later passes that handle back to Run and then erases finished records. The awaiters
 * find their record through the thread-local running, which is set only while Run resumes a
 * coroutine.
 */
#include "platform/engine/RoutineScheduler.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace dv {

namespace {
// The routine being resumed and the scheduler resuming it, for the awaiters.
struct Running {
  RoutineScheduler* scheduler = nullptr;
  void* record = nullptr;
  const Clock* clock = nullptr;
};
thread_local Running running;
constexpr double kEpsilon = 1e-9;
}  // namespace

bool WaitAwaiter::await_suspend(std::coroutine_handle<> h) const { return RoutineScheduler::SuspendFor(h, seconds); }
bool NextFrameAwaiter::await_suspend(std::coroutine_handle<> h) const { return RoutineScheduler::SuspendFrame(h); }

RoutineScheduler::~RoutineScheduler() {
  for (auto& r : records_) Destroy(*r);
}

bool RoutineScheduler::SuspendFor(std::coroutine_handle<> h, double seconds) {
  if (!running.record) {
    Log::Error("Wait() used outside a routine started with StartRoutine; it does not wait");
    // False from await_suspend makes the coroutine carry on at once instead of staying suspended.
    return false;
  }
  auto& r = *static_cast<Record*>(running.record);
  // With nested routines this is the innermost one, while top stays the outermost.
  r.resumePoint = h;
  r.byFrame = false;
  // A negative wait counts as 0. At time 2.0, Wait(0.5) gives 2.5.
  r.resumeAt = running.clock->time() + (seconds > 0 ? seconds : 0);
  r.readyFrame = running.clock->frameCount() + 1;  // never within the frame that waits
  return true;
}

bool RoutineScheduler::SuspendFrame(std::coroutine_handle<> h) {
  if (!running.record) {
    Log::Error("NextFrame() used outside a routine started with StartRoutine; it does not wait");
    return false;
  }
  auto& r = *static_cast<Record*>(running.record);
  r.resumePoint = h;
  r.byFrame = true;
  r.readyFrame = running.clock->frameCount() + 1;
  return true;
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
  auto record = std::make_unique<Record>();
  record->owner = &owner;
  record->top = routine.Release();
  if (!record->top) return;
  // The record is on the heap, so this reference survives records_ growing when the routine starts
  // others.
  Record& r = *record;
  records_.push_back(std::move(record));
  Run(r, r.top);
}

void RoutineScheduler::Run(Record& r, std::coroutine_handle<> point) {
  // A routine may call Start itself, so the outer record must be put back afterwards.
  Running saved = running;
  running = {this, &r, &clock_};
  // Cleared first, so that an empty value after the resume shows that neither Suspend function
  // accepted a wait.
  r.resumePoint = {};
  point.resume();
  running = saved;
  if (r.top.done()) {
    r.finished = true;
    // An error in an awaited routine is rethrown in its parent, so only one that escapes the
    // outermost routine arrives here.
    if (auto error = r.top.promise().error) {
      std::string where = r.owner ? r.owner->Path() : std::string("a destroyed component");
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Exception(e.what(), where + " routine");
      } catch (...) {
        Log::Exception("unknown exception", where + " routine");
      }
    }
  } else if (!r.resumePoint) {
    // Suspended on something that is not ours: it can never resume.
    Log::Error((r.owner ? r.owner->Path() : std::string("?")) + " routine awaited something that never resumes");
    r.finished = true;
  }
}

void RoutineScheduler::Destroy(Record& r) {
  // Awaited routines live in their parent's frame, so destroying the top one frees them too.
  if (r.top) r.top.destroy();
  r.top = {};
  r.finished = true;
}

void RoutineScheduler::ResumeDue() {
  double now = clock_.time();
  uint64_t frame = clock_.frameCount();
  // Routines started while resuming run their first part at once and wait for the next frame.
  size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    Record& r = *records_[i];
    if (r.finished || !r.owner) continue;
    // The tolerance absorbs rounding in summed frame times: a wait until 1.0 is over at
    // 0.9999999995.
    bool due = frame >= r.readyFrame && (r.byFrame || now + kEpsilon >= r.resumeAt);
    if (due) Run(r, r.resumePoint);
  }
  // Erasing waits until the loop is done, since it would shift the indices.
  std::erase_if(records_, [this](const std::unique_ptr<Record>& r) {
    if (!r->finished) return false;
    Destroy(*r);
    return true;
  });
}

void RoutineScheduler::DropOrphans() {
  std::erase_if(records_, [this](const std::unique_ptr<Record>& r) {
    if (!r->finished && r->owner) return false;
    Destroy(*r);
    return true;
  });
}

}  // namespace dv

