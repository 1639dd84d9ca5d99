#pragma once
#include <memory>
#include <string>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/engine/Component.h"

namespace dv {

// A skeleton on a scene object, animated every frame by its animation state.
// Its horizontal scale is the facing the characters use.
class SkeletonAnimation : public Component {
 public:
  AssetRef<SkeletonData> skeletonDataAsset;
  std::string initialSkinName;  // empty: the data's "default" skin
  std::string AnimationName;    // played on track 0 at creation, if set
  bool loop = true;
  float timeScale = 1;
  bool initialFlipX = false;
  int sortingOrder = 0;

  // Builds the skeleton and state from skeletonDataAsset; with overwrite, an existing
  // skeleton is replaced (the state's listeners stay).
  void Initialize(bool overwrite);
  bool valid() const { return skeleton_ != nullptr; }
  Skeleton& skeleton();
  AnimationState& state();
  // Poses the skeleton from the state now, so a change shows in this frame.
  void ApplyState();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};

}  // namespace dv
