#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Skeleton.h"
#include "platform/anim/TrackEntry.h"

namespace dv {

// Tracks of animations over a skeleton (track 0 the body, 1 an overlay, more if
// asked). Update advances time and queues callbacks; they run after every track has
// moved, so a handler may set animations freely.
class AnimationState {
 public:
  using EntryListener = std::function<void(TrackEntry&)>;
  using EventListener = std::function<void(TrackEntry&, const EventKey&)>;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  // Null (and a warning) for an unknown name: the track keeps what it had.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  // Fades the track out over mixDuration; then the track is empty.
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  // The entry on a track, or null when it is empty. A finished one-shot stays current.
  TrackEntry* GetCurrent(int track) const;
  void ClearTracks();
  // Other skeleton data: the tracks are cleared, the listeners stay.
  void SetData(std::shared_ptr<const SkeletonData> data);

  void Update(float seconds);
  // Poses the skeleton: every track in order, each mixed in over its mix duration.
  void Apply(Skeleton& skeleton) const;

  float timeScale = 1;
  // Called at the end of a one-shot and at the end of every loop.
  int AddCompleteListener(EntryListener listener);
  int AddEventListener(EventListener listener);
  int AddStartListener(EntryListener listener);
  int AddEndListener(EntryListener listener);
  void RemoveListener(int handle);

 private:
  enum class Kind { Start, End, Complete, Event };
  struct Notice {
    Kind kind;
    TrackEntry* entry;
    const EventKey* event;
  };

  TrackEntry* SetEntry(int track, std::unique_ptr<TrackEntry> entry);
  void Retire(std::unique_ptr<TrackEntry> entry);
  void Advance(TrackEntry& entry, float seconds);
  void ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha, bool attachments) const;
  void Dispatch();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::unique_ptr<TrackEntry>> tracks_;
  std::vector<Notice> notices_;
  // Entries replaced while notices about them are pending; freed after dispatch.
  std::vector<std::unique_ptr<TrackEntry>> retired_;
  bool dispatching_ = false;
  struct Listener {
    int handle;
    Kind kind;
    EntryListener entry;
    EventListener event;
  };
  std::vector<Listener> listeners_;
  int nextHandle_ = 1;
};

}  // namespace dv
