/*
 * Saves pictures of the running engine at given times. The shots are sorted once, and next_ marks
 * the first one not yet tried: AfterFrame takes those that are due, and Finish warns about the
 * rest. Check tests the target paths without drawing.
 */
#include "platform/render/ScreenshotSchedule.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"

namespace dv {

namespace {
// Summed frame times can fall just short of a round value: a clock at 0.9999999999 still takes the
// shot for 1 s.
constexpr double kEpsilon = 1e-9;

std::string FolderOf(const std::string& file) {
  size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // "out/a.png" gives "out", and "/a.png" gives "/" rather than an empty name.
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string TimeText(double t) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", t);
  return s;
}
}  // namespace

ScreenshotSchedule::ScreenshotSchedule(Engine& engine, std::vector<Shot> shots)
    : engine_(engine), shots_(std::move(shots)) {
  // AfterFrame stops at the first shot not yet due, so it relies on this order; equal times keep
  // the order they were given in.
  std::stable_sort(shots_.begin(), shots_.end(), [](const Shot& a, const Shot& b) { return a.time < b.time; });
}

ScreenshotSchedule::~ScreenshotSchedule() {
  // Detaches only its own back end, before that is freed; one set by someone else stays.
  if (RenderSystem* r = engine_.FindExtension<RenderSystem>(); r && backend_ && r->backend() == backend_.get())
    r->SetBackend(nullptr);
}

std::string ScreenshotSchedule::Check() const {
  for (const Shot& s : shots_) {
    std::string folder = FolderOf(s.file);
    if (access(folder.c_str(), F_OK) != 0) return "--screenshot " + s.file + ": the folder " + folder + " does not exist";
    if (access(folder.c_str(), W_OK) != 0) return "--screenshot " + s.file + ": the folder " + folder + " is not writable";
    // A file that does not exist yet passes, as the folder was found writable.
    if (access(s.file.c_str(), F_OK) == 0 && access(s.file.c_str(), W_OK) != 0)
      return "--screenshot " + s.file + ": the file is not writable";
  }
  return {};
}

void ScreenshotSchedule::AfterFrame() {
  double now = engine_.clock().unscaledTime();
  while (next_ < shots_.size() && shots_[next_].time <= now + kEpsilon) {
    // Advanced before the attempt, so a failed shot is logged once and not tried again.
    const Shot& shot = shots_[next_++];
    RenderSystem& render = engine_.Extension<RenderSystem>();
    if (!backend_) {
      std::string error;
      backend_ = HeadlessBackend::Create(RenderSystem::kHeadlessWidth, RenderSystem::kHeadlessHeight, error);
      if (!backend_) {
        Log::Error("screenshot " + shot.file + ": " + error);
        continue;
      }
    }
    render.SetBackend(backend_.get());
    std::string problem = render.Capture(shot.file);
    if (problem.empty()) {
      ++taken_;
      Log::Info("screenshot " + shot.file + " at " + TimeText(now) + " s");
    } else {
      Log::Error("screenshot " + shot.file + ": " + problem);
    }
  }
}

void ScreenshotSchedule::Finish() {
  for (; next_ < shots_.size(); ++next_)
    Log::Warning("screenshot " + shots_[next_].file + " at " + TimeText(shots_[next_].time) +
                 " s was not taken: the run ended at " + TimeText(engine_.clock().unscaledTime()) + " s");
}

}  // namespace dv
