#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/SkeletonData.h"

namespace dv {

// A posed instance of skeleton data: bone poses, what each slot shows, the skin,
// and the facing (the horizontal scale's sign).
class Skeleton {
 public:
  struct Bone {
    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};
    // Skeleton-space affine transform, after UpdateWorldTransform.
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
  };
  struct Slot {
    const Attachment* attachment = nullptr;
    Color color;
    // The skin revision the attachment was looked up in.
    uint32_t skinRevision = 0;
  };

  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  float scaleX = 1, scaleY = 1;

  // The current skin, or null for the data's "default" skin alone.
  const Skin* skin() const { return hasSkin_ ? &skin_ : nullptr; }
  void SetSkin(Skin skin);
  // False (and a warning) when the data has no skin of that name; the skin stays.
  bool SetSkin(const std::string& name);
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Shows the named attachment in a slot (empty: nothing), looked up in the skin, then "default".
  void SetAttachment(int slot, const std::string& name);
  const Attachment* FindAttachment(int slot, const std::string& name) const;
  void UpdateWorldTransform();
  // The map of a slot's attachment quad, the unit square centred on the origin, into
  // skeleton space as {a, b, c, d, x, y}; false when the slot shows nothing.
  bool AttachmentMatrix(int slot, float (&m)[6]) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  Skin skin_;
  bool hasSkin_ = false;
  // Grows with every skin change, so that slots look their attachments up again.
  uint32_t skinRevision_ = 1;
  const Skin* defaultSkin_ = nullptr;
};

}  // namespace dv
