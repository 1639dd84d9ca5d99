#pragma once
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Ref.h"

namespace dv {

// Callbacks a component keeps on a skeleton's animation state. They stop calling
// once the owner is destroyed and are removed with this holder, so a character
// never hears about animations after it is gone.
class AnimationListeners {
 public:
  AnimationListeners() = default;
  AnimationListeners(const AnimationListeners&) = delete;
  AnimationListeners& operator=(const AnimationListeners&) = delete;
  ~AnimationListeners() { RemoveAll(); }

  template <class T>
  void OnComplete(SkeletonAnimation& sa, T& owner, void (T::*fn)(TrackEntry&)) {
    Ref<T> self(owner);
    Keep(sa, sa.state().AddCompleteListener([self, fn](TrackEntry& entry) {
      if (T* o = self.Get()) (o->*fn)(entry);
    }));
  }

  template <class T>
  void OnEvent(SkeletonAnimation& sa, T& owner, void (T::*fn)(TrackEntry&, const EventKey&)) {
    Ref<T> self(owner);
    Keep(sa, sa.state().AddEventListener([self, fn](TrackEntry& entry, const EventKey& e) {
      if (T* o = self.Get()) (o->*fn)(entry, e);
    }));
  }

  void RemoveAll() {
    for (const Held& h : held_)
      if (SkeletonAnimation* sa = h.target.Get(); sa && sa->valid()) sa->state().RemoveListener(h.handle);
    held_.clear();
  }

 private:
  struct Held {
    Ref<SkeletonAnimation> target;
    int handle;
  };
  void Keep(SkeletonAnimation& sa, int handle) { held_.push_back({Ref<SkeletonAnimation>(sa), handle}); }
  std::vector<Held> held_;
};

}  // namespace dv
