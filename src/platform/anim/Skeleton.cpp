/*
 * Holds the local pose of bones and slots and turns it into skeleton-space transforms. Setters
 * write local values only; UpdateWorldTransform then composes each bone with its parent, and
 * AttachmentMatrix reads the result, so the update has to run after a pose change. Slots hold
 * plain pointers into skin_ or the data's default skin, and a revision counter tells them when a
 * skin change calls for a new lookup.
 */
#include "platform/anim/Skeleton.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Log.h"

namespace dv {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), bones_(data_->bones.size()), slots_(data_->slots.size()) {
  // Must come before SetToSetupPose, whose attachment lookups fall back on this skin. The pointer
  // stays good because data_ keeps the data alive.
  defaultSkin_ = data_->FindSkin("default");
  SetToSetupPose();
  UpdateWorldTransform();
}

// Slots are not touched here. Follow with SetSlotsToSetupPose or SetAttachment so that their
// pointers come from the new skin.
void Skeleton::SetSkin(Skin skin) {
  skin_ = std::move(skin);
  hasSkin_ = true;
  ++skinRevision_;
}

bool Skeleton::SetSkin(const std::string& name) {
  const Skin* found = data_->FindSkin(name);
  if (!found) {
    Log::Warning(data_->path() + ": no skin \"" + name + "\"; the skin stays as it was");
    return false;
  }
  SetSkin(*found);
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones_[i].position = b.position;
    bones_[i].rotation = b.rotation;
    bones_[i].scale = b.scale;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = data_->slots[i].color;
    SetAttachment(static_cast<int>(i), data_->slots[i].attachment);
  }
}

const Attachment* Skeleton::FindAttachment(int slot, const std::string& name) const {
  if (name.empty()) return nullptr;
  if (hasSkin_)
    if (const Attachment* a = skin_.GetAttachment(slot, name)) return a;
  if (defaultSkin_) return defaultSkin_->GetAttachment(slot, name);
  return nullptr;
}

void Skeleton::SetAttachment(int slot, const std::string& name) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
  Slot& s = slots_[slot];
  // Animations key the same attachment frame after frame.
  if (s.skinRevision == skinRevision_ && (s.attachment ? s.attachment->name == name : name.empty())) return;
  s.attachment = FindAttachment(slot, name);
  // Slots start at revision 0 and the skeleton at 1, so the first call for a slot does a real
  // lookup.
  s.skinRevision = skinRevision_;
}

void Skeleton::UpdateWorldTransform() {
  constexpr float kDeg = std::numbers::pi_v<float> / 180;
  // One forward pass is enough because the loader puts a parent at a lower index than its
  // children.
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& bone = bones_[i];
    float cs = std::cos(bone.rotation * kDeg), sn = std::sin(bone.rotation * kDeg);
    // (la, lb) is where the bone's x axis lands and (lc, ld) its y axis. Rotation 90 with scale
    // (2, 1) gives about (0, 2) and (-1, 0).
    float la = cs * bone.scale.x, lb = sn * bone.scale.x, lc = -sn * bone.scale.y, ld = cs * bone.scale.y;
    int parent = data_->bones[i].parent;
    if (parent < 0) {
      // The root carries the facing.
      bone.a = la * scaleX, bone.c = lc * scaleX, bone.x = bone.position.x * scaleX;
      // With scaleX -1 a root at x 3 lands at -3, and its children follow through the parent
      // matrix.
      bone.b = lb * scaleY, bone.d = ld * scaleY, bone.y = bone.position.y * scaleY;
    } else {
      const Bone& p = bones_[parent];
      bone.a = p.a * la + p.c * lb;
      bone.b = p.b * la + p.d * lb;
      bone.c = p.a * lc + p.c * ld;
      bone.d = p.b * lc + p.d * ld;
      bone.x = p.a * bone.position.x + p.c * bone.position.y + p.x;
      bone.y = p.b * bone.position.x + p.d * bone.position.y + p.y;
    }
  }
}

bool Skeleton::AttachmentMatrix(int slot, float (&m)[6]) const {
  // The slot index is used unchecked, unlike in SetAttachment.
  const Attachment* a = slots_[slot].attachment;
  if (!a) return false;
  const Bone& bone = bones_[data_->slots[slot].bone];
  constexpr float kDeg = std::numbers::pi_v<float> / 180;
  float cs = std::cos(a->rotation * kDeg), sn = std::sin(a->rotation * kDeg);
  // Attachment space: turned, sized and placed on its bone.
  float la = cs * a->size.x, lb = sn * a->size.x, lc = -sn * a->size.y, ld = cs * a->size.y;
  m[0] = bone.a * la + bone.c * lb;
  m[1] = bone.b * la + bone.d * lb;
  m[2] = bone.a * lc + bone.c * ld;
  m[3] = bone.b * lc + bone.d * ld;
  m[4] = bone.a * a->offset.x + bone.c * a->offset.y + bone.x;
  m[5] = bone.b * a->offset.x + bone.d * a->offset.y + bone.y;
  return true;
}

}  // namespace dv
