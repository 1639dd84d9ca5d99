/*
 * Moves each job from waiting_ through running_ to finished_, all guarded by one mutex that the
 * worker releases while it draws. Request feeds the queue and TakeFinished empties the results.
 * Without threads, Request draws at once and fills finished_ itself.
 */
#include "platform/render/ArtRasteriser.h"

#include <SDL_image.h>

#include <algorithm>

namespace dv {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser page without shared memory has no threads: the work is done at once.
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

ArtRasteriser::~ArtRasteriser() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    // Waiting jobs are dropped, but join still waits for the one being drawn.
    waiting_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  for (Done& d : finished_)
    if (d.surface) SDL_FreeSurface(d.surface);
}

void ArtRasteriser::Request(Job job) {
  if (!kThreads) {
    for (const Done& d : finished_)
      if (d.key == job.key) return;
    finished_.push_back(Rasterise(job));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_ == job.key) return;
    for (const Done& d : finished_)
      if (d.key == job.key) return;
    auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.art == job.art; });
    // The newer job keeps the old one's place: art 7 waiting at 100x100 and requested at 200x200
    // is drawn once, at 200x200.
    if (same != waiting_.end()) *same = std::move(job);
    else waiting_.push_back(std::move(job));
    // Started on first use: most runs never need it.
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void ArtRasteriser::TakeFinished(std::vector<Done>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (finished_.empty()) return;
  for (Done& d : finished_) out.push_back(std::move(d));
  // The surfaces now belong to the caller; entries left here would be freed again by the
  // destructor.
  finished_.clear();
}

void ArtRasteriser::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The queue is already empty while the last job is drawn, so running_ is checked too.
  idle_.wait(lock, [&] { return waiting_.empty() && running_.empty(); });
}

ArtRasteriser::Done ArtRasteriser::Rasterise(const Job& job) const {
  SDL_RWops* rw = SDL_RWFromConstMem(job.bytes.data(), static_cast<int>(job.bytes.size()));
  Done done{job.art, job.key, job.path, IMG_LoadSizedSVG_RW(rw, job.width, job.height), false, {}};
  SDL_RWclose(rw);
  // Runs on the drawing thread, where SDL keeps the error text of the failed load.
  if (done.surface) done.opaque = opaque_(done.surface);
  else done.error = IMG_GetError();
  return done;
}

void ArtRasteriser::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !waiting_.empty(); });
    if (stop_) return;
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    // Set under the same lock as the pop, so Request and Drain can't miss a job between the two
    // states.
    running_ = job.key;
    lock.unlock();
    Done done = Rasterise(job);
    lock.lock();
    running_.clear();
    finished_.push_back(std::move(done));
    if (waiting_.empty()) idle_.notify_all();
  }
}

}  // namespace dv
