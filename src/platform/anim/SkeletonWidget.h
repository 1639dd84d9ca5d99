#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/anim/SkeletonInstance.h"
#include "platform/ui/Widget.h"

namespace dv {

struct ArtAsset;

// A skeleton drawn inside a UI rect (the skin shop's preview, the castle builder):
// the same data, state and skins as SkeletonAnimation, standing on the middle of
// the rect's bottom edge.
class SkeletonWidget : public Widget {
 public:
  AssetRef<SkeletonData> skeletonDataAsset;
  std::string initialSkinName;
  std::string AnimationName;
  bool loop = true;
  float timeScale = 1;
  bool initialFlipX = false;
  float skeletonScale = 100;  // canvas units per skeleton unit

  void Initialize(bool overwrite);
  bool valid() const { return instance_.valid(); }
  Skeleton& skeleton() { return instance_.skeleton(*this); }
  AnimationState& state() { return instance_.state(*this); }
  void ApplyState() { instance_.Apply(); }

  SkeletonWidget() { raycastTarget = false; }
  void OnCreate() override;
  void OnUpdate() override;
  void Draw(UiPainter& painter, const UiRect& rect, const Affine2& world) override;

 private:

  SkeletonInstance instance_;
};

}  // namespace dv
