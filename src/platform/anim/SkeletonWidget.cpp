/*
 * Plays a skeleton's animation inside a UI widget and draws it as textured quads. Initialize hands
 * the asset and starting settings to the instance, OnUpdate advances it by scaled frame time, and
 * Draw reads the slots that result. Without an asset the instance is left as it was, and Draw does
 * nothing while there is no skeleton.
 */
#include "platform/anim/SkeletonWidget.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/render/ArtAsset.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"
#include "platform/ui/UiPainter.h"

namespace dv {

void SkeletonWidget::Initialize(bool overwrite) {
  if (!skeletonDataAsset) {
    Log::Error(Path() + ": no skeleton data");
    return;
  }
  instance_.Initialize(skeletonDataAsset.shared(), {initialSkinName, AnimationName, loop, initialFlipX}, overwrite);
}

void SkeletonWidget::OnCreate() { Initialize(false); }

void SkeletonWidget::OnUpdate() { instance_.Update(Time::deltaTime() * timeScale); }

void SkeletonWidget::Draw(UiPainter& painter, const UiRect& rect, const Affine2& world) {
  const Skeleton* skeleton = instance_.get();
  if (!skeleton) return;
  Color tint = DrawColor();
  // The rightmost step applies first: skeleton units are scaled, moved to the rect's bottom
  // middle, then put through the widget's world transform. At a skeletonScale of 100, a point 1.5
  // units up lands 150 canvas units above that edge.
  Affine2 stand = world * Affine2::Translation({rect.center().x, rect.min.y}) * Affine2::Scale(skeletonScale);
  const auto& slots = skeleton->slots();
  float m[6];
  for (size_t i = 0; i < slots.size(); ++i) {
    const Skeleton::Slot& slot = slots[i];
    // The call fills m, so it must succeed before the quad is built from m below.
    if (slot.color.a <= 0 || !skeleton->AttachmentMatrix(static_cast<int>(i), m)) continue;
    const ArtAsset* art = instance_.ArtOf(*slot.attachment, *this);
    if (!art) continue;
    Affine2 quad = stand * Affine2{m[0], m[1], m[2], m[3], m[4], m[5]};
    SDL_Texture* texture = painter.resources().Art(*art, quad.ScaleX(), quad.ScaleY());
    if (!texture) continue;
    Color c{slot.color.r * tint.r, slot.color.g * tint.g, slot.color.b * tint.b, slot.color.a * tint.a};
    // The quad is one unit wide and centred on the origin, so the matrix alone gives its size and
    // place.
    painter.Quad(texture, quad, {{-0.5f, -0.5f}, {0.5f, 0.5f}}, {{0, 0}, {1, 1}}, ToSdlColor(c));
  }
}

DV_COMPONENT(SkeletonWidget) {
  type.Base<Widget>();
  type.Field("skeletonDataAsset", &SkeletonWidget::skeletonDataAsset);
  type.Field("initialSkinName", &SkeletonWidget::initialSkinName);
  type.Field("AnimationName", &SkeletonWidget::AnimationName);
  type.Field("loop", &SkeletonWidget::loop);
  type.Field("timeScale", &SkeletonWidget::timeScale);
  type.Field("initialFlipX", &SkeletonWidget::initialFlipX);
  type.Field("skeletonScale", &SkeletonWidget::skeletonScale);
}

}  // namespace dv
