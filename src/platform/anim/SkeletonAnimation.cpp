#include "platform/anim/SkeletonAnimation.h"

#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ArtAsset.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"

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

bool SkeletonAnimation::Corners(const Skeleton::Slot& slot, int index, Vector2 (&corners)[4]) const {
  const Attachment* a = slot.attachment;
  if (!a) return false;
  const Skeleton::Bone& bone = skeleton_->bones()[skeleton_->data().slots[index].bone];
  constexpr float kDeg = 3.14159265f / 180;
  float cs = std::cos(a->rotation * kDeg), sn = std::sin(a->rotation * kDeg);
  Vector2 half = a->size * 0.5f;
  const Vector2 local[4] = {{-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
  const Transform& t = transform();
  for (int i = 0; i < 4; ++i) {
    // Attachment space -> bone -> skeleton -> world.
    Vector2 p{a->offset.x + cs * local[i].x - sn * local[i].y, a->offset.y + sn * local[i].x + cs * local[i].y};
    Vector2 s{bone.a * p.x + bone.c * p.y + bone.x, bone.b * p.x + bone.d * p.y + bone.y};
    corners[i] = t.TransformPoint({s.x, s.y, 0}).xy();
  }
  return true;
}

const ArtAsset* SkeletonAnimation::ArtOf(const Attachment& attachment) {
  auto found = art_.find(&attachment);
  if (found != art_.end()) return found->second.get();
  std::string error;
  auto art = ArtLibrary::Load(attachment.art, error);
  if (!art) Log::Error(Path() + ": " + error);
  // A missing file is reported once; the slot then stays empty.
  return art_.emplace(&attachment, std::move(art)).first->second.get();
}

Bounds SkeletonAnimation::bounds() const {
  Bounds b = Bounds::At(transform().position().xy());
  if (!skeleton_) return b;
  const auto& slots = skeleton_->slots();
  Vector2 c[4];
  for (size_t i = 0; i < slots.size(); ++i)
    if (Corners(slots[i], static_cast<int>(i), c))
      for (Vector2 p : c) b.Encapsulate(p);
  return b;
}

void SkeletonAnimation::Draw(DrawContext& context) {
  if (!skeleton_) return;
  const auto& slots = skeleton_->slots();
  Vector2 c[4];
  for (size_t i = 0; i < slots.size(); ++i) {
    const Skeleton::Slot& slot = slots[i];
    if (slot.color.a <= 0 || !Corners(slot, static_cast<int>(i), c)) continue;
    const ArtAsset* art = ArtOf(*slot.attachment);
    if (!art) continue;
    // The quad's own axes in pixels give its size, turn and mirroring.
    Vector2 p[4];
    for (int k = 0; k < 4; ++k) p[k] = context.ToPixel(c[k]);
    Vector2 xAxis = p[1] - p[0], yAxis = p[3] - p[0];
    Vector2 size{xAxis.Magnitude(), yAxis.Magnitude()};
    if (size.x < 0.5f || size.y < 0.5f) continue;
    bool mirrored = xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0;
    // Screen angles run clockwise; a mirrored quad is the art flipped top to bottom, then turned.
    float angle = std::atan2(xAxis.y, xAxis.x) * 180 / 3.14159265f;
    Vector2 centre = (p[0] + p[2]) * 0.5f;
    SDL_Texture* texture = context.resources().Art(*art, size.x, size.y);
    if (!texture) continue;
    Vector2 pivot = size * 0.5f;
    context.DrawTexture(texture, centre - pivot, size, angle, pivot,
                        mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE, slot.color);
  }
}

void SkeletonAnimation::OnUpdate() {
  if (!state_) return;
  state_->Update(Time::deltaTime() * timeScale);
  ApplyState();
}

DV_COMPONENT(SkeletonAnimation) {
  type.Base<Renderer>();
  type.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset);
  type.Field("initialSkinName", &SkeletonAnimation::initialSkinName);
  type.Field("AnimationName", &SkeletonAnimation::AnimationName);
  type.Field("loop", &SkeletonAnimation::loop);
  type.Field("timeScale", &SkeletonAnimation::timeScale);
  type.Field("initialFlipX", &SkeletonAnimation::initialFlipX);
}

}  // namespace dv
