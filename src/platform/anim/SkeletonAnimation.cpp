#include "platform/anim/SkeletonAnimation.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"

namespace dv {

void SkeletonAnimation::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return;
  if (!skeletonDataAsset) {
    Log::Error(Path() + ": no skeleton data");
    return;
  }
  auto data = skeletonDataAsset.shared();
  float facing = skeleton_ ? skeleton_->scaleX : (initialFlipX ? -1.0f : 1.0f);
  skeleton_ = std::make_unique<Skeleton>(data);
  skeleton_->scaleX = facing;
  if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
  skeleton_->SetSlotsToSetupPose();
  if (state_)
    state_->SetData(data);
  else
    state_ = std::make_unique<AnimationState>(data);
  if (!AnimationName.empty()) state_->SetAnimation(0, AnimationName, loop);
  ApplyState();
}

Skeleton& SkeletonAnimation::skeleton() {
  if (!skeleton_) throw std::runtime_error(Path() + ": the skeleton is not initialised");
  return *skeleton_;
}

AnimationState& SkeletonAnimation::state() {
  if (!state_) throw std::runtime_error(Path() + ": the skeleton is not initialised");
  return *state_;
}

void SkeletonAnimation::ApplyState() {
  if (!skeleton_) return;
  skeleton_->SetBonesToSetupPose();
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::OnCreate() { Initialize(false); }

void SkeletonAnimation::OnUpdate() {
  if (!state_) return;
  state_->Update(Time::deltaTime() * timeScale);
  ApplyState();
}

DV_COMPONENT(SkeletonAnimation) {
  type.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset);
  type.Field("initialSkinName", &SkeletonAnimation::initialSkinName);
  type.Field("AnimationName", &SkeletonAnimation::AnimationName);
  type.Field("loop", &SkeletonAnimation::loop);
  type.Field("timeScale", &SkeletonAnimation::timeScale);
  type.Field("initialFlipX", &SkeletonAnimation::initialFlipX);
  type.Field("sortingOrder", &SkeletonAnimation::sortingOrder);
}

}  // namespace dv
