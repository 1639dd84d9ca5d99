#pragma once
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dv {

// Rasterises SVG art on a thread of its own, so that art wanted at a new size does
// not stall a frame: the renderer shows the picture it had until the new one is done.
// Only the newest request per art waits; one already running finishes.
class ArtRasteriser {
 public:
  struct Job {
    uint64_t art = 0;
    std::string key;  // the texture cache's key for the picture
    std::string path;
    std::string bytes;
    int width = 0, height = 0;
  };
  struct Done {
    uint64_t art = 0;
    std::string key;
    std::string path;
    SDL_Surface* surface = nullptr;  // null when the art could not be rasterised; the taker frees it
    bool opaque = false;
    std::string error;
  };
  // Whether every pixel of a picture is opaque (then it is copied, not blended).
  using OpaqueTest = bool (*)(SDL_Surface*);
  explicit ArtRasteriser(OpaqueTest opaque) : opaque_(opaque) {}

  ~ArtRasteriser();
  ArtRasteriser(const ArtRasteriser&) = delete;
  ArtRasteriser& operator=(const ArtRasteriser&) = delete;

  // Queues the job unless a job with its key is waiting or running; replaces a
  // waiting job for the same art.
  void Request(Job job);
  // Hands over the jobs finished since the last call.
  void TakeFinished(std::vector<Done>& out);
  // Waits until no job waits or runs.
  void Drain();

 private:
  void Run();
  Done Rasterise(const Job& job) const;

  OpaqueTest opaque_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> waiting_;
  std::string running_;  // key of the job being rasterised
  std::vector<Done> finished_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace dv
