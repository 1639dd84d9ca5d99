/*
 * Owns a skeleton together with its animation state and keeps the two in step. Initialize builds
 * both, Update advances the state, and Apply rebuilds the pose from the set-up bones, the state
 * and then the world transforms. Art files are cached by path beside them and survive a rebuild.
 */
#include "platform/anim/SkeletonInstance.h"

#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/render/ArtAsset.h"

namespace dv {

bool SkeletonInstance::Initialize(std::shared_ptr<const SkeletonData> data, const Settings& settings, bool overwrite) {
  // Returns before looking at the data, so a repeated call without overwrite succeeds even with
  // null data.
  if (skeleton_ && !overwrite) return true;
  if (!data) return false;
  // A skeleton facing left (-1) is rebuilt facing left, whatever settings.flipX says.
  float facing = skeleton_ ? skeleton_->scaleX : (settings.flipX ? -1.0f : 1.0f);
  skeleton_ = std::make_unique<Skeleton>(data);
  skeleton_->scaleX = facing;
  if (!settings.skin.empty()) skeleton_->SetSkin(settings.skin);
  // Comes after SetSkin, so the slots take their attachments from the chosen skin.
  skeleton_->SetSlotsToSetupPose();
  if (state_)
    state_->SetData(data);
  else
    state_ = std::make_unique<AnimationState>(data);
  if (!settings.animation.empty()) state_->SetAnimation(0, settings.animation, settings.loop);
  Apply();
  return true;
}

Skeleton& SkeletonInstance::skeleton(const Component& owner) {
  if (!skeleton_) throw std::runtime_error(owner.Path() + ": the skeleton is not initialised");
  return *skeleton_;
}

AnimationState& SkeletonInstance::state(const Component& owner) {
  if (!state_) throw std::runtime_error(owner.Path() + ": the skeleton is not initialised");
  return *state_;
}

void SkeletonInstance::Update(float seconds) {
  if (!state_) return;
  state_->Update(seconds);
  Apply();
}

void SkeletonInstance::Apply() {
  if (!skeleton_) return;
  // Bones without a timeline return to the set-up pose each time. Slots are not reset here, so an
  // attachment or colour stays until something sets it again.
  skeleton_->SetBonesToSetupPose();
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

const ArtAsset* SkeletonInstance::ArtOf(const Attachment& attachment, const Component& owner) {
  auto found = art_.find(attachment.art);
  if (found != art_.end()) return found->second.get();
  std::string error;
  auto art = ArtLibrary::Load(attachment.art, error);
  if (!art) Log::Error(owner.Path() + ": " + error);
  // A failed load is stored as null, and the lookup above then returns that null without trying
  // the file again.
  return art_.emplace(attachment.art, std::move(art)).first->second.get();
}

}  // namespace dv
