#pragma once
#include <memory>
#include <string>
#include <vector>

namespace dv {

class Engine;
class HeadlessBackend;

// Screenshots of a headless run: at each given time (unscaled seconds, as the
// script's, so a paused game can be shot) the frame is drawn through the
// software renderer at 720x1280 and saved as a PNG.
class ScreenshotSchedule {
 public:
  struct Shot {
    double time = 0;
    std::string file;
  };

  ScreenshotSchedule(Engine& engine, std::vector<Shot> shots);
  ~ScreenshotSchedule();

  // The reason a file could never be written (its folder is missing or read-only), else empty.
  std::string Check() const;
  // After a frame: saves the shots that are due. A shot that cannot be saved is logged as an error.
  void AfterFrame();
  // Logs a warning for each shot the run ended before.
  void Finish();
  int taken() const { return taken_; }

 private:
  Engine& engine_;
  std::vector<Shot> shots_;  // in time order
  size_t next_ = 0;
  int taken_ = 0;
  std::unique_ptr<HeadlessBackend> backend_;
};

}  // namespace dv
