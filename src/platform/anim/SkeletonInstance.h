#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"

namespace dv {

struct ArtAsset;
class Component;

// A skeleton and its animation state, built from skeleton data: what both the
// world component and the UI widget of a skeleton hold.
class SkeletonInstance {
 public:
  struct Settings {
    std::string skin;       // empty: the data's "default" skin alone
    std::string animation;  // played on track 0 at once, if set
    bool loop = true;
    bool flipX = false;
  };

  // Builds from `data`; with an existing skeleton only when `overwrite`, keeping
  // its facing and the state's listeners. False when there is no data.
  bool Initialize(std::shared_ptr<const SkeletonData> data, const Settings& settings, bool overwrite);
  bool valid() const { return skeleton_ != nullptr; }
  // Throw when not initialised; `owner` names the component in the message.
  Skeleton& skeleton(const Component& owner);
  AnimationState& state(const Component& owner);
  const Skeleton* get() const { return skeleton_.get(); }

  void Update(float seconds);
  // Poses the skeleton from the state now.
  void Apply();
  // The art an attachment shows, loaded on first use; a missing file is reported
  // once (naming `owner`) and the slot then stays empty.
  const ArtAsset* ArtOf(const Attachment& attachment, const Component& owner);

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  // By art path: skins rebuilt at run time move their attachments in memory.
  std::unordered_map<std::string, std::shared_ptr<const ArtAsset>> art_;
};

}  // namespace dv
