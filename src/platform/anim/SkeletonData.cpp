/*
 * Reads a skeleton from JSON text into checked, index-based data and offers lookups by name.
 * FromText works in a fixed order, bones, slots, skins, then animations, because each part turns
 * names into indices of parts already read. Reader supplies defaults for absent keys and turns
 * wrong types into a LoadError that names the place. An error leaves by exception, so a half-built
 * skeleton is not returned.
 */
#include "platform/anim/SkeletonData.h"

#include <nlohmann/json.hpp>

#include "platform/engine/AuthoringJson.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/LoadError.h"

namespace dv {

const Attachment* Skin::GetAttachment(int slot, const std::string& name) const {
  // The slot is part of the key, so two slots can each have their own attachment of the same name.
  auto it = attachments_.find({slot, name});
  return it == attachments_.end() ? nullptr : &it->second;
}

void Skin::AddSkin(const Skin& other) {
  // The last skin added wins: if both have "hat" for slot 2, the other skin's copy replaces this
  // one. This skin keeps its own name.
  for (const auto& [key, attachment] : other.attachments_) attachments_[key] = attachment;
}

const Animation* SkeletonData::FindAnimation(const std::string& name) const {
  auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}

const Skin* SkeletonData::FindSkin(const std::string& name) const {
  auto it = skins.find(name);
  return it == skins.end() ? nullptr : &it->second;
}

int SkeletonData::FindBone(const std::string& name) const {
  // The loader also calls this on a partly filled list, where -1 means "not declared so far".
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(const std::string& name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

using Json = nlohmann::json;

// Keeps only a reference to the path, so a Reader must not outlive the text it was made with. The
// `where` arguments serve the error messages alone.
struct Reader {
  const std::string& path;
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw LoadError(path + ": " + where + ": " + what);
  }
  float Number(const Json& j, const char* key, float fallback, const std::string& where) const {
    // An absent key gives the fallback, but a key that is present with null or text fails. A value
    // that is not an object has no keys, so it reads as if all were absent.
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) Fail(where, std::string(key) + ": expected a number");
    try {
      // ReadFloat reports a bad value without its place; the catch adds file, element and key.
      return ReadFloat(j[key]);
    } catch (const FieldError& e) {
      Fail(where, std::string(key) + ": " + e.what());
    }
  }
  std::string Text(const Json& j, const char* key, const std::string& where, bool required) const {
    if (!j.contains(key)) {
      // "Required" asks only for the key to be there; an empty text passes.
      if (required) Fail(where, std::string("needs \"") + key + "\"");
      return {};
    }
    if (!j[key].is_string()) Fail(where, std::string(key) + ": expected a text");
    return j[key].get<std::string>();
  }
  const Json& Object(const Json& j, const char* key, const std::string& where) const {
    // Static, because a reference is returned and must outlive the call. Callers can loop over the
    // result without testing for an absent key.
    static const Json empty = Json::object();
    if (!j.contains(key)) return empty;
    if (!j[key].is_object()) Fail(where, std::string(key) + ": expected an object");
    return j[key];
  }
  const Json& List(const Json& j, const char* key, const std::string& where) const {
    static const Json empty = Json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) Fail(where, std::string(key) + ": expected a list");
    return j[key];
  }

  // Keys must come in time order: a designer's typo shows as an error, not a jump.
  // width: 1 a number, 2 an x/y pair (missing parts read as `missing`), 0 a name.
  std::vector<TimelineKey> Keys(const Json& list, const std::string& where, int width, bool isColor, float missing = 0) const {
    // Refusing an empty list is what lets FromText call keys.back() on each timeline.
    if (!list.is_array() || list.empty()) Fail(where, "expected a list of keys");
    std::vector<TimelineKey> keys;
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& k = list[i];
      std::string at = where + "[" + std::to_string(i) + "]";
      if (!k.is_object()) Fail(at, "expected a key object");
      TimelineKey key;
      key.time = Number(k, "time", 0, at);
      if (key.time < 0) Fail(at, "time must not be negative");
      // Equal times pass, so 0, 0.5, 0.5 is accepted while 0.5, 0.4 is not. A later key without a
      // time reads as 0 and fails here if the one before it is above 0.
      if (!keys.empty() && key.time < keys.back().time) Fail(at, "key times out of order");
      // Another curve value, or none, leaves the key linear.
      key.stepped = k.contains("curve") && k["curve"] == "stepped";
      if (isColor) {
        try {
          Color c = ReadColor(k.contains("color") ? k["color"] : Json());
          key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
        } catch (const FieldError& e) {
          Fail(at, e.what());
        }
      } else if (width == 1) {
        key.value[0] = Number(k, "value", 0, at);
      } else if (width == 2) {
        // For a scale key `missing` is 1, so {"y": 2} reads as (1, 2) and leaves x unscaled; for a
        // translate key it reads as (0, 2).
        key.value[0] = Number(k, "x", missing, at);
        key.value[1] = Number(k, "y", missing, at);
      } else {
        // Unlike Text, this doesn't fail on a missing or non-text name. It becomes empty, the name
        // that makes a slot show nothing.
        key.name = k.contains("name") && k["name"].is_string() ? k["name"].get<std::string>() : std::string();
      }
      keys.push_back(key);
    }
    return keys;
  }
};

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::FromText(const std::string& text, const std::string& path) {
  Reader r{path};
  Json j = AuthoringJson::Parse(text, path);
  if (!j.is_object()) throw LoadError(path + ": expected a skeleton object");
  auto data = std::make_shared<SkeletonData>();
  data->defaultMix = r.Number(j, "defaultMix", 0.1f, "skeleton");

  for (const Json& b : r.List(j, "bones", "skeleton")) {
    BoneData bone;
    // The index stands in until the name is known, so a third bone without one is reported as
    // "bone 2".
    std::string where = "bone " + std::to_string(data->bones.size());
    bone.name = r.Text(b, "name", where, true);
    where = "bone \"" + bone.name + "\"";
    std::string parent = r.Text(b, "parent", where, false);
    if (!parent.empty()) {
      // The bone itself is not in the list yet, so a parent must be an earlier entry and a bone
      // cannot be its own parent. Skeleton::UpdateWorldTransform relies on this order for its
      // single pass.
      bone.parent = data->FindBone(parent);
      if (bone.parent < 0) r.Fail(where, "unknown parent bone \"" + parent + "\" (parents come first)");
    }
    if (data->FindBone(bone.name) >= 0) r.Fail(where, "named twice");
    bone.position = {r.Number(b, "x", 0, where), r.Number(b, "y", 0, where)};
    bone.rotation = r.Number(b, "rotation", 0, where);
    bone.scale = {r.Number(b, "scaleX", 1, where), r.Number(b, "scaleY", 1, where)};
    data->bones.push_back(bone);
  }
  if (data->bones.empty()) r.Fail("skeleton", "needs at least one bone");

  for (const Json& s : r.List(j, "slots", "skeleton")) {
    SlotData slot;
    slot.name = r.Text(s, "name", "slot " + std::to_string(data->slots.size()), true);
    std::string where = "slot \"" + slot.name + "\"";
    std::string bone = r.Text(s, "bone", where, true);
    slot.bone = data->FindBone(bone);
    if (slot.bone < 0) r.Fail(where, "on a missing bone \"" + bone + "\"");
    // Not checked against the skins, since which skin is worn is decided later. A name that no
    // worn skin has shows nothing.
    slot.attachment = r.Text(s, "attachment", where, false);
    if (s.contains("color")) {
      try {
        slot.color = ReadColor(s["color"]);
      } catch (const FieldError& e) {
        r.Fail(where, e.what());
      }
    }
    data->slots.push_back(slot);
  }

  for (auto& [skinName, slots] : r.Object(j, "skins", "skeleton").items()) {
    Skin skin(skinName);
    std::string where = "skin \"" + skinName + "\"";
    if (!slots.is_object()) r.Fail(where, "expected slots");
    for (auto& [slotName, attachments] : slots.items()) {
      int slot = data->FindSlot(slotName);
      if (slot < 0) r.Fail(where, "unknown slot \"" + slotName + "\"");
      if (!attachments.is_object()) r.Fail(where, "slot \"" + slotName + "\": expected attachments");
      for (auto& [attachmentName, a] : attachments.items()) {
        std::string at = where + " slot \"" + slotName + "\" attachment \"" + attachmentName + "\"";
        Attachment attachment;
        attachment.name = attachmentName;
        // An attachment that is not an object ends here too, reported as lacking "art".
        attachment.art = r.Text(a, "art", at, true);
        attachment.offset = {r.Number(a, "x", 0, at), r.Number(a, "y", 0, at)};
        attachment.rotation = r.Number(a, "rotation", 0, at);
        attachment.size = {r.Number(a, "width", 1, at), r.Number(a, "height", 1, at)};
        // Mirroring therefore has to come from a negative bone or skeleton scale, not from a
        // negative size.
        if (attachment.size.x <= 0 || attachment.size.y <= 0) r.Fail(at, "width and height must be above 0");
        skin.SetAttachment(slot, attachment);
      }
    }
    // Map entries keep their address, so a Skeleton can hold pointers to a skin and its
    // attachments for as long as the data lives.
    data->skins.emplace(skinName, std::move(skin));
  }

  for (auto& [animName, a] : r.Object(j, "animations", "skeleton").items()) {
    Animation anim;
    anim.name = animName;
    std::string where = "animation \"" + animName + "\"";
    if (!a.is_object()) r.Fail(where, "expected an object");
    // Gathers the latest time of all keys and events, which becomes the default duration.
    float longest = 0;
    for (auto& [boneName, props] : r.Object(a, "bones", where).items()) {
      int bone = data->FindBone(boneName);
      if (bone < 0) r.Fail(where, "unknown bone \"" + boneName + "\"");
      for (auto& [prop, keys] : props.items()) {
        std::string at = where + " bone \"" + boneName + "\" " + prop;
        if (prop == "rotate")
          anim.timelines.push_back({Animation::Property::Rotate, bone, r.Keys(keys, at, 1, false)});
        else if (prop == "translate")
          anim.timelines.push_back({Animation::Property::Translate, bone, r.Keys(keys, at, 2, false)});
        else if (prop == "scale")
          anim.timelines.push_back({Animation::Property::Scale, bone, r.Keys(keys, at, 2, false, 1)});
        else
          r.Fail(at, "unknown timeline (rotate, translate or scale)");
        // Fail does not return, so back() is the timeline just added. Its keys are in time order,
        // so the last one is the latest.
        longest = std::max(longest, anim.timelines.back().keys.back().time);
      }
    }
    for (auto& [slotName, props] : r.Object(a, "slots", where).items()) {
      int slot = data->FindSlot(slotName);
      if (slot < 0) r.Fail(where, "unknown slot \"" + slotName + "\"");
      for (auto& [prop, keys] : props.items()) {
        std::string at = where + " slot \"" + slotName + "\" " + prop;
        // Width 0 makes Keys read names. For colours the isColor flag is tested first and the
        // width of 4 has no effect.
        if (prop == "attachment") anim.timelines.push_back({Animation::Property::Attachment, slot, r.Keys(keys, at, 0, false)});
        else if (prop == "color") anim.timelines.push_back({Animation::Property::Color, slot, r.Keys(keys, at, 4, true)});
        else r.Fail(at, "unknown timeline (attachment or color)");
        longest = std::max(longest, anim.timelines.back().keys.back().time);
      }
    }
    const Json& events = r.List(a, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
      std::string at = where + " event " + std::to_string(i);
      EventKey e;
      e.time = r.Number(events[i], "time", 0, at);
      e.name = r.Text(events[i], "name", at, true);
      // Read as a float and cut toward zero: 2.9 becomes 2 and -2.9 becomes -2.
      e.intValue = static_cast<int>(r.Number(events[i], "int", 0, at));
      e.floatValue = r.Number(events[i], "float", 0, at);
      e.stringValue = r.Text(events[i], "string", at, false);
      if (!anim.events.empty() && e.time < anim.events.back().time) r.Fail(at, "key times out of order");
      anim.events.push_back(e);
      longest = std::max(longest, e.time);
    }
    anim.duration = r.Number(a, "duration", longest, where);
    // With the last key at 0.8 and an event at 1.0 the default is 1.0. A stated 1.5 passes, while
    // 0.9 fails because the event would lie past the end. Without keys or events the default is 0.
    if (anim.duration < longest) r.Fail(where, "duration is shorter than its keys");
    data->animations.emplace(animName, std::move(anim));
  }
  return data;
}

}  // namespace dv
