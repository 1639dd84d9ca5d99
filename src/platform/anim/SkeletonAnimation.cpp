/*
 * Ties a skeleton instance to a scene object: it builds the instance on creation, advances it each
 * update and draws its slots as textured quads. Corners carries an attachment from the unit square
 * through the bone matrix and the object's transform into world space; bounds and Draw both build
 * on it. Drawing reads the pose left by the last Apply, so a change made to the state after the
 * update needs ApplyState to show in the same frame.
 */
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
  if (!skeletonDataAsset) {
    Log::Error(Path() + ": no skeleton data");
    return;
  }
  instance_.Initialize(skeletonDataAsset.shared(), {initialSkinName, AnimationName, loop, initialFlipX}, overwrite);
}

Skeleton& SkeletonAnimation::skeleton() { return instance_.skeleton(*this); }
AnimationState& SkeletonAnimation::state() { return instance_.state(*this); }
void SkeletonAnimation::ApplyState() { instance_.Apply(); }

// With an empty reference Initialize logs an error and returns early, so the old skeleton stays in
// place.
void SkeletonAnimation::SwitchData(AssetRef<SkeletonData> data) {
  skeletonDataAsset = std::move(data);
  Initialize(true);
}

float SkeletonAnimation::facing() const { return transform().localScale().x; }

// This changes the object's transform, not the skeleton's own scaleX. Corners applies both, so an
// initial flip combined with a negative scale here cancels out.
void SkeletonAnimation::SetFacing(float horizontalScale) {
  Vector3 s = transform().localScale();
  transform().SetLocalScale({horizontalScale, s.y, s.z});
}

const std::string& SkeletonAnimation::CurrentAnimationName(int track) {
  static const std::string none;
  // state() throws when nothing was built, so this test comes first. The static text gives the
  // returned reference something lasting to point at.
  if (!valid()) return none;
  const TrackEntry* entry = state().GetCurrent(track);
  return entry ? entry->animationName() : none;
}

void SkeletonAnimation::OnCreate() { Initialize(false); }

void SkeletonAnimation::OnUpdate() { instance_.Update(Time::deltaTime() * timeScale); }

bool SkeletonAnimation::Corners(int slot, Vector2 (&corners)[4]) const {
  float m[6];
  if (!instance_.get()->AttachmentMatrix(slot, m)) return false;
  // Draw depends on this order: top left, top right, bottom right, bottom left.
  static const Vector2 unit[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
  const Transform& t = transform();
  for (int i = 0; i < 4; ++i) {
    Vector2 p{m[0] * unit[i].x + m[2] * unit[i].y + m[4], m[1] * unit[i].x + m[3] * unit[i].y + m[5]};
    corners[i] = t.TransformPoint({p.x, p.y, 0}).xy();
  }
  return true;
}

Bounds SkeletonAnimation::bounds() const {
  // Starts from the object's position, so the bounds contain that point even when no slot shows
  // anything. Slots with zero alpha still count.
  Bounds b = Bounds::At(transform().position().xy());
  const Skeleton* skeleton = instance_.get();
  if (!skeleton) return b;
  Vector2 c[4];
  for (size_t i = 0; i < skeleton->slots().size(); ++i)
    if (Corners(static_cast<int>(i), c))
      for (Vector2 p : c) b.Encapsulate(p);
  return b;
}

void SkeletonAnimation::Draw(DrawContext& context) {
  const Skeleton* skeleton = instance_.get();
  if (!skeleton) return;
  const auto& slots = skeleton->slots();
  Vector2 c[4];
  for (size_t i = 0; i < slots.size(); ++i) {
    const Skeleton::Slot& slot = slots[i];
    // Corners returning true also proves that slot.attachment is not null, which the next line
    // needs.
    if (slot.color.a <= 0 || !Corners(static_cast<int>(i), c)) continue;
    const ArtAsset* art = instance_.ArtOf(*slot.attachment, *this);
    if (!art) continue;
    // The quad's own axes in pixels give its size, turn and mirroring.
    Vector2 p[4];
    for (int k = 0; k < 4; ++k) p[k] = context.ToPixel(c[k]);
    Vector2 xAxis = p[1] - p[0], yAxis = p[3] - p[0];
    Vector2 size{xAxis.Magnitude(), yAxis.Magnitude()};
    if (size.x < 0.5f || size.y < 0.5f) continue;
    // Pixel y runs down, so an upright quad with axes (10, 0) and (0, 10) gives 100, not mirrored.
    // Flipped left to right, the axes (-10, 0) and (0, 10) give -100; the angle is then 180, and
    // that turn plus the vertical flip equals the left-right flip.
    bool mirrored = xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0;
    // Screen angles run clockwise; a mirrored quad is the art flipped top to bottom, then turned.
    float angle = std::atan2(xAxis.y, xAxis.x) * 180 / 3.14159265f;
    Vector2 centre = (p[0] + p[2]) * 0.5f;
    SDL_Texture* texture = context.resources().Art(*art, size.x, size.y);
    if (!texture) continue;
    Vector2 pivot = size * 0.5f;
    // The position is the unrotated top left corner, and turning about the middle keeps the centre
    // in place. Only side lengths and one angle are passed on, so a sheared quad is drawn as a
    // rectangle.
    context.DrawTexture(texture, centre - pivot, size, angle, pivot,
                        mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE, slot.color);
  }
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
