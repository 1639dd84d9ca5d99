/*
 * Plays through the animations of a target skeleton in turn, looping each for a set time and
 * writing its name and position to a label. OnStart collects the names and dresses the skeleton;
 * OnUpdate counts time and calls Show for the next one. If the target is missing or was not built,
 * the name list stays empty and updates do nothing.
 */
#include "platform/anim/SkeletonPreview.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "platform/render/TextRenderer.h"

namespace dv {

void SkeletonPreview::OnStart() {
  SkeletonAnimation* anim = target.Get();
  if (!anim || !anim->valid()) return;
  const SkeletonData& data = anim->skeleton().data();
  for (const auto& [name, animation] : data.animations) names_.push_back(name);
  if (!skins.empty()) {
    // Later names in the list win where skins overlap, and names the data lacks are skipped.
    Skin combined("new-skin");
    for (const std::string& s : skins)
      if (const Skin* skin = data.FindSkin(s)) combined.AddSkin(*skin);
    anim->skeleton().SetSkin(combined);
    // Makes the slots drop pointers into the previous skin and look up in the combined one.
    anim->skeleton().SetSlotsToSetupPose();
  }
  Show(0);
}

void SkeletonPreview::Show(size_t index) {
  SkeletonAnimation* anim = target.Get();
  if (!anim || names_.empty()) return;
  // Wraps round: with 3 animations, index 3 shows the first again.
  current_ = index % names_.size();
  shown_ = 0;
  // Each animation starts from the set-up look (a closed-eyes key must not carry over).
  anim->skeleton().SetSlotsToSetupPose();
  anim->state().SetAnimation(0, names_[current_], true);
  if (TextRenderer* text = label.Get())
    text->text = "<color=#FFBC01>" + names_[current_] + "</color>  " + std::to_string(current_ + 1) + " / " +
                 std::to_string(names_.size());
}

void SkeletonPreview::OnUpdate() {
  if (names_.empty()) return;
  shown_ += Time::deltaTime();
  if (shown_ >= secondsEach) Show(current_ + 1);
}

DV_COMPONENT(SkeletonPreview) {
  type.Field("target", &SkeletonPreview::target);
  type.Field("label", &SkeletonPreview::label);
  type.Field("secondsEach", &SkeletonPreview::secondsEach);
  type.Field("skins", &SkeletonPreview::skins);
}

}  // namespace dv
