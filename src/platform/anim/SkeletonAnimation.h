#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/anim/SkeletonInstance.h"
#include "platform/render/Renderer.h"

namespace dv {

struct ArtAsset;

// A skeleton on a scene object, animated every frame by its animation state and
// drawn slot by slot. Its horizontal scale is the facing the characters use.
class SkeletonAnimation : public Renderer {
 public:
  AssetRef<SkeletonData> skeletonDataAsset;
  std::string initialSkinName;  // empty: the data's "default" skin
  std::string AnimationName;    // played on track 0 at creation, if set
  bool loop = true;
  float timeScale = 1;
  bool initialFlipX = false;

  // Builds the skeleton and state from skeletonDataAsset; with overwrite, an existing
  // skeleton is replaced (the state's listeners stay).
  void Initialize(bool overwrite);
  bool valid() const { return instance_.valid(); }
  Skeleton& skeleton();
  AnimationState& state();
  // Poses the skeleton from the state now, so a change shows in this frame.
  void ApplyState();
  // Other skeleton data, built at once over the current skeleton (listeners stay).
  void SwitchData(AssetRef<SkeletonData> data);
  // The horizontal scale of the skeleton's object: the facing characters use.
  float facing() const;
  void SetFacing(float horizontalScale);
  // The name of the animation current on a track; empty when the track is empty or
  // the skeleton could not be built.
  const std::string& CurrentAnimationName(int track = 0);

  void OnCreate() override;
  void OnUpdate() override;
  Bounds bounds() const override;

 protected:
  void Draw(DrawContext& context) override;

 private:
  // The four corners of a slot's attachment in world space, or false when it shows nothing.
  bool Corners(int slot, Vector2 (&corners)[4]) const;

  SkeletonInstance instance_;
};

}  // namespace dv
