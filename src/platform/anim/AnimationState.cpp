/*
 * Plays animations on numbered tracks and blends them into a skeleton's pose. Update moves the
 * tracks on in time; Apply then writes bones, slot colours and attachments from where they stand,
 * without changing the tracks. Start, End, Complete and Event notices gather in one queue that
 * Dispatch empties. A replaced entry either fades out beneath its successor or goes to the retired
 * list, so the raw pointers in queued notices stay good until the queue is done.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace dv {

const std::string& TrackEntry::animationName() const {
  static const std::string empty;
  return animation_ ? animation_->name : empty;
}

// A loop wraps and a one-shot holds its last frame: at track time 5 with a duration of 2, a loop
// reads 1 and a one-shot reads 2.
float TrackEntry::animationTime() const {
  if (!animation_) return 0;
  float d = animation_->duration;
  if (d <= 0) return 0;
  if (loop_) return std::fmod(trackTime_, d);
  return std::min(trackTime_, d);
}

bool TrackEntry::isComplete() const { return completed_ || loopsDone_ > 0; }

TrackEntry* AnimationState::GetCurrent(int track) const {
  return track >= 0 && track < static_cast<int>(tracks_.size()) ? tracks_[track].get() : nullptr;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const Animation* animation = data_->FindAnimation(name);
  if (!animation) {
    Log::Warning(data_->path() + ": no animation \"" + name + "\"; track " + std::to_string(track) +
                 " keeps what it had");
    return nullptr;
  }
  auto entry = std::make_unique<TrackEntry>();
  entry->animation_ = animation;
  entry->loop_ = loop;
  TrackEntry* current = GetCurrent(track);
  // Mixing needs something to mix from, so the first animation on a track, or one set over an
  // empty entry, shows at full strength at once.
  entry->mixDuration_ = current && current->animation_ ? data_->defaultMix : 0;
  return SetEntry(track, std::move(entry));
}

// The fade is an entry without an animation, so while it runs GetCurrent returns that entry and
// its name is empty. Update drops it when the fade ends.
TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  TrackEntry* current = GetCurrent(track);
  if (!current) return nullptr;
  auto entry = std::make_unique<TrackEntry>();
  entry->mixDuration_ = std::max(0.0f, mixDuration);
  return SetEntry(track, std::move(entry));
}

TrackEntry* AnimationState::SetEntry(int track, std::unique_ptr<TrackEntry> entry) {
  if (track < 0 || track > 15) return nullptr;
  // Asking for track 3 when just track 0 exists leaves tracks 1 and 2 null, which is why the loops
  // over tracks test for null.
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
  entry->track_ = track;
  std::unique_ptr<TrackEntry> old = std::move(tracks_[track]);
  if (old) {
    notices_.push_back({Kind::End, old.get(), nullptr});
    // What was showing mixes out; anything it was itself mixing out of ends now.
    if (old->mixingFrom_) Retire(std::move(old->mixingFrom_));
    if (entry->mixDuration_ > 0 && old->animation_)
      entry->mixingFrom_ = std::move(old);
    else
      Retire(std::move(old));
  }
  TrackEntry* raw = entry.get();
  tracks_[track] = std::move(entry);
  if (raw->animation_) notices_.push_back({Kind::Start, raw, nullptr});
  Dispatch();
  return raw;
}

void AnimationState::Retire(std::unique_ptr<TrackEntry> entry) {
  if (entry) retired_.push_back(std::move(entry));
}

// Entries point at animations inside the old data, so they are cleared before it is let go.
void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
  ClearTracks();
  data_ = std::move(data);
}

void AnimationState::ClearTracks() {
  for (auto& t : tracks_)
    if (t) {
      notices_.push_back({Kind::End, t.get(), nullptr});
      Retire(std::move(t));
    }
  tracks_.clear();
  Dispatch();
}

void AnimationState::Advance(TrackEntry& e, float seconds) {
  const Animation* anim = e.animation_;
  e.trackTime_ += seconds;
  if (!anim) return;
  const float d = anim->duration;
  auto fireUpTo = [&](float t) {
    // nextEvent_ moves forward through the list, so the events must be sorted by time; the cursor
    // keeps an event from firing twice in one pass.
    while (e.nextEvent_ < anim->events.size() && anim->events[e.nextEvent_].time <= t)
      notices_.push_back({Kind::Event, &e, &anim->events[e.nextEvent_++]});
  };
  if (e.loop_ && d > 0) {
    int loops = static_cast<int>(std::floor(e.trackTime_ / d));
    // One long step can cover several passes. With a duration of 1 and track time going from 0.9
    // to 2.2, two passes finish, each with its remaining events and a Complete, and then events up
    // to 0.2 fire.
    while (e.loopsDone_ < loops) {
      fireUpTo(d);  // the rest of the pass that just ended
      ++e.loopsDone_;
      e.nextEvent_ = 0;
      notices_.push_back({Kind::Complete, &e, nullptr});
    }
    fireUpTo(std::fmod(e.trackTime_, d));
  } else {
    // A loop of zero length lands here too, since it cannot be divided into passes, and completes
    // once.
    fireUpTo(std::min(e.trackTime_, d));
    if (!e.completed_ && e.trackTime_ >= d) {
      e.completed_ = true;
      notices_.push_back({Kind::Complete, &e, nullptr});
    }
  }
}

void AnimationState::Update(float seconds) {
  float dt = seconds * timeScale;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    TrackEntry* e = tracks_[t].get();
    if (!e) continue;
    // This step also drives the fade and the outgoing animation, so a timeScale of 0 on the new
    // entry freezes the crossfade too.
    float step = dt * e->timeScale;
    if (TrackEntry* from = e->mixingFrom_.get()) {
      from->trackTime_ += step;  // keeps moving while it fades, silently
      e->mixTime_ += step;
      if (e->mixTime_ >= e->mixDuration_) {
        notices_.push_back({Kind::End, from, nullptr});
        Retire(std::move(e->mixingFrom_));
      }
    }
    if (!e->animation_) {
      // The empty animation has done its work once nothing is fading out under it.
      if (!e->mixingFrom_) Retire(std::move(tracks_[t]));
      continue;
    }
    Advance(*e, step);
  }
  Dispatch();
}

namespace {

// The timeline's value at time t: eased linearly between keys, or held on a stepped key.
void Sample(const std::vector<TimelineKey>& keys, float t, float* out, int width) {
  if (t <= keys.front().time) {
    std::copy(keys.front().value, keys.front().value + width, out);
    return;
  }
  // Finds the first key strictly later than t, so where two keys share a time the second takes
  // over at that moment.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const TimelineKey& k) { return v < k.time; });
  if (next == keys.end()) {
    std::copy(keys.back().value, keys.back().value + width, out);
    return;
  }
  const TimelineKey& prev = *(next - 1);
  float span = next->time - prev.time;
  float f = prev.stepped || span <= 0 ? 0 : (t - prev.time) / span;
  for (int i = 0; i < width; ++i) out[i] = prev.value[i] + (next->value[i] - prev.value[i]) * f;
}

const TimelineKey& Held(const std::vector<TimelineKey>& keys, float t) {
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const TimelineKey& k) { return v < k.time; });
  return next == keys.begin() ? keys.front() : *(next - 1);
}

}  // namespace

void AnimationState::ApplyEntry(const TrackEntry& e, Skeleton& skeleton, float alpha, bool attachments) const {
  if (!e.animation_ || alpha <= 0) return;
  float t = e.animationTime();
  const SkeletonData& data = skeleton.data();
  auto& bones = skeleton.bones();
  auto& slots = skeleton.slots();
  for (const Animation::Timeline& tl : e.animation_->timelines) {
    float v[4];
    switch (tl.property) {
      case Animation::Property::Rotate: {
        Sample(tl.keys, t, v, 1);
        // Rotation keys are offsets from the setup pose, and alpha moves the bone from its present
        // angle toward the target: setup 30 plus key 15 is 45, and a bone at 25 with alpha 0.5
        // ends at 35.
        float target = data.bones[tl.target].rotation + v[0];
        bones[tl.target].rotation += (target - bones[tl.target].rotation) * alpha;
        break;
      }
      case Animation::Property::Translate: {
        Sample(tl.keys, t, v, 2);
        Vector2 target = data.bones[tl.target].position + Vector2{v[0], v[1]};
        bones[tl.target].position += (target - bones[tl.target].position) * alpha;
        break;
      }
      case Animation::Property::Scale: {
        Sample(tl.keys, t, v, 2);
        // Scale keys multiply the setup scale, so a key of 1 means unchanged.
        Vector2 setup = data.bones[tl.target].scale;
        Vector2 target{setup.x * v[0], setup.y * v[1]};
        bones[tl.target].scale += (target - bones[tl.target].scale) * alpha;
        break;
      }
      case Animation::Property::Attachment:
        if (attachments) skeleton.SetAttachment(tl.target, Held(tl.keys, t).name);
        break;
      case Animation::Property::Color: {
        Sample(tl.keys, t, v, 4);
        Color& c = slots[tl.target].color;
        c = Color::Lerp(c, Color{v[0], v[1], v[2], v[3]}, alpha);
        break;
      }
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  for (const auto& entry : tracks_) {
    if (!entry) continue;
    // Under a new animation the old one is applied in full and the new one laid over it by mix, so
    // a quarter into the fade a bone that both move is a quarter of the way to the new pose. An
    // empty entry poses nothing, so there the old one itself weakens, to 0.75 at that point.
    float mix = entry->mixDuration_ > 0 ? std::min(1.0f, entry->mixTime_ / entry->mixDuration_) : 1.0f;
    // What fades out moves the bones but no longer switches attachments: a key it set
    // would otherwise outlive it, since the new animation may not key that slot.
    if (const TrackEntry* from = entry->mixingFrom_.get())
      ApplyEntry(*from, skeleton, entry->animation_ ? 1.0f : 1.0f - mix, false);
    ApplyEntry(*entry, skeleton, entry->mixingFrom_ ? mix : 1.0f, true);
  }
}

int AnimationState::AddCompleteListener(EntryListener l) {
  listeners_.push_back({nextHandle_, Kind::Complete, std::move(l), {}});
  return nextHandle_++;
}
int AnimationState::AddStartListener(EntryListener l) {
  listeners_.push_back({nextHandle_, Kind::Start, std::move(l), {}});
  return nextHandle_++;
}
int AnimationState::AddEndListener(EntryListener l) {
  listeners_.push_back({nextHandle_, Kind::End, std::move(l), {}});
  return nextHandle_++;
}
int AnimationState::AddEventListener(EventListener l) {
  listeners_.push_back({nextHandle_, Kind::Event, {}, std::move(l)});
  return nextHandle_++;
}
void AnimationState::RemoveListener(int handle) {
  std::erase_if(listeners_, [handle](const Listener& l) { return l.handle == handle; });
}

void AnimationState::Dispatch() {
  if (dispatching_) return;  // the outer loop delivers what a handler queues
  dispatching_ = true;
  // Handlers may queue more notices, so the size is read afresh on each pass and the notice is
  // copied before the vector can grow.
  for (size_t i = 0; i < notices_.size(); ++i) {
    Notice n = notices_[i];
    // The copy lets a handler add or remove listeners during the loop; such a change counts from
    // the next notice on.
    auto listeners = listeners_;
    for (auto& l : listeners) {
      if (l.kind != n.kind) continue;
      // One failing handler must not stop the others or leave the state stuck.
      try {
        if (n.kind == Kind::Event)
          l.event(*n.entry, *n.event);
        else
          l.entry(*n.entry);
      } catch (const std::exception& e) {
        Log::Exception(data_->path() + " animation callback: " + e.what());
      }
    }
  }
  notices_.clear();
  // Freed last, because the notices above pointed at these entries.
  retired_.clear();
  dispatching_ = false;
}

}  // namespace dv
