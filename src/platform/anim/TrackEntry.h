#pragma once
#include <memory>
#include <string>

namespace dv {

struct Animation;

// One animation set on a track: where it is in time, whether it loops, and what it
// is mixing out of. An entry without an animation fades its track to empty.
class TrackEntry {
 public:
  const Animation* animation() const { return animation_; }
  // The animation's name; empty for the empty animation.
  const std::string& animationName() const;
  int trackIndex() const { return track_; }
  bool loop() const { return loop_; }
  // Seconds since it was set (scaled by the state's time scale).
  float trackTime() const { return trackTime_; }
  // Where in the animation it is: wraps for loops, stops at the end otherwise.
  float animationTime() const;
  float mixDuration() const { return mixDuration_; }
  bool isComplete() const;
  float timeScale = 1;

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  int track_ = 0;
  bool loop_ = false;
  float trackTime_ = 0;
  float mixTime_ = 0;
  float mixDuration_ = 0;
  size_t nextEvent_ = 0;
  int loopsDone_ = 0;
  bool completed_ = false;
  std::unique_ptr<TrackEntry> mixingFrom_;
};

}  // namespace dv
