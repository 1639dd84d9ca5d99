#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Vector.h"

namespace dv {

// What a slot shows: an art file placed relative to the slot's bone.
struct Attachment {
  std::string name;
  std::string art;  // path under the assets folder
  Vector2 offset;
  float rotation = 0;
  Vector2 size{1, 1};
};

// A named set of attachments per slot. Skins can be built at run time and
// combined from others.
class Skin {
 public:
  explicit Skin(std::string name = {}) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void SetAttachment(int slot, const Attachment& attachment) { attachments_[{slot, attachment.name}] = attachment; }
  const Attachment* GetAttachment(int slot, const std::string& name) const;
  // Adds (and replaces) every attachment of another skin.
  void AddSkin(const Skin& other);
  bool empty() const { return attachments_.empty(); }

 private:
  std::string name_;
  std::map<std::pair<int, std::string>, Attachment> attachments_;
};

struct BoneData {
  std::string name;
  int parent = -1;
  Vector2 position;
  float rotation = 0;
  Vector2 scale{1, 1};
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the set-up pose; empty shows nothing
  Color color;
};

// One key of a timeline: a value (up to four numbers) at a time, eased linearly
// to the next key or held until it (stepped).
struct TimelineKey {
  float time = 0;
  float value[4] = {0, 0, 0, 0};
  bool stepped = false;
  std::string name;  // attachment keys
};

struct EventKey {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct Animation {
  enum class Property { Rotate, Translate, Scale, Attachment, Color };
  struct Timeline {
    Property property;
    int target;  // bone for rotate/translate/scale, slot otherwise
    std::vector<TimelineKey> keys;
  };
  std::string name;
  float duration = 0;
  std::vector<Timeline> timelines;
  std::vector<EventKey> events;  // in time order
};

// A skeleton file: bones, slots in draw order, skins and animations. Loaded once,
// shared by every skeleton made from it.
class SkeletonData : public Asset {
 public:
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::map<std::string, Skin> skins;
  std::map<std::string, Animation> animations;
  float defaultMix = 0.1f;

  const Animation* FindAnimation(const std::string& name) const;
  const Skin* FindSkin(const std::string& name) const;
  int FindBone(const std::string& name) const;
  int FindSlot(const std::string& name) const;

  // Throws LoadError naming the file and the element.
  static std::shared_ptr<SkeletonData> FromText(const std::string& text, const std::string& path);
};

}  // namespace dv
