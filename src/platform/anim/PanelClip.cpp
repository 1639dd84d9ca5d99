/*
 * Reads a clip from JSON text into tracks, events, a loop flag and a duration. Input is checked as
 * it is read, and a failed check raises a LoadError that names the path and the place, so a caller
 * gets either a complete clip or an exception. PanelAnimator depends on what is enforced here: key
 * lists that are not empty, and key and event times that never go backwards.
 */
#include "platform/anim/PanelClip.h"

#include <nlohmann/json.hpp>

#include "platform/engine/AuthoringJson.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/LoadError.h"

namespace dv {

namespace {

using Json = nlohmann::json;

int WidthOf(const std::string& property) {
  if (property == "position" || property == "scale") return 3;
  if (property == "rotation" || property == "active" || property == "alpha") return 1;
  return 0;  // a component field: taken from its first key
}

}  // namespace

std::shared_ptr<PanelClip> PanelClip::FromText(const std::string& text, const std::string& path) {
  auto fail = [&](const std::string& where, const std::string& what) -> void {
    throw LoadError(path + ": " + where + ": " + what);
  };
  auto number = [&](const Json& v, const std::string& where) -> float {
    try {
      return ReadFloat(v);
    } catch (const FieldError& e) {
      fail(where, e.what());
    }
    // Not reached, as fail throws; it is there for the lambda's return type.
    return 0;
  };
  Json j = AuthoringJson::Parse(text, path);
  if (!j.is_object()) throw LoadError(path + ": expected a clip object");
  auto clip = std::make_shared<PanelClip>();
  clip->loop = j.value("loop", false);
  float longest = 0;
  const Json& tracks = j.contains("tracks") ? j["tracks"] : Json::array();
  if (!tracks.is_array()) fail("clip", "tracks: expected a list");
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Json& tj = tracks[i];
    std::string where = "tracks[" + std::to_string(i) + "]";
    if (!tj.is_object() || !tj.contains("property") || !tj["property"].is_string())
      fail(where, "needs a \"property\"");
    Track track;
    track.target = tj.value("target", std::string());
    track.property = tj["property"].get<std::string>();
    track.width = WidthOf(track.property);
    // A width of 0 is right for a dotted name such as "Type.field"; without a dot the name is
    // unknown.
    if (track.width == 0 && track.property.find('.') == std::string::npos)
      fail(where, "unknown property " + Quote(track.property));
    // Sampling reads the first key without checking that there is one, so an empty list is
    // refused.
    if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) fail(where, "needs a list of keys");
    for (size_t k = 0; k < tj["keys"].size(); ++k) {
      const Json& kj = tj["keys"][k];
      std::string at = where + ".keys[" + std::to_string(k) + "]";
      if (!kj.is_object() || !kj.contains("time") || !kj["time"].is_number() || !kj.contains("value"))
        fail(at, "needs \"time\" and \"value\"");
      Key key;
      key.time = number(kj["time"], at);
      // Equal times pass, which lets two keys make a sudden jump.
      if (!track.keys.empty() && key.time < track.keys.back().time) fail(at, "key times out of order");
      const Json& v = kj["value"];
      int width = 0;
      if (v.is_boolean()) {
        key.value[0] = v.get<bool>() ? 1.f : 0.f;
        width = 1;
      } else if (v.is_number()) {
        key.value[0] = number(v, at);
        width = 1;
      } else if (v.is_string()) {
        try {
          Color c = ReadColor(v);
          key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
          width = 4;
        } catch (const FieldError& e) {
          fail(at, e.what());
        }
      } else if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
        for (size_t n = 0; n < v.size(); ++n) {
          if (!v[n].is_number()) fail(at, "value: expected numbers");
          key.value[n] = number(v[n], at);
        }
        width = static_cast<int>(v.size());
        // Two numbers are enough for a position or a scale; the third becomes 0 for a position and
        // 1 for a scale, which leaves depth unscaled.
        if (track.width == 3 && width == 2) key.value[2] = track.property == "scale" ? 1.f : 0.f;
      } else {
        fail(at, "value: expected a number, a list of numbers, a colour or true/false");
      }
      // The first key fixes the width of a component field and later keys must agree. After a
      // first key of three numbers, [4, 5] is read as (4, 5, 0), but after a first key of two
      // numbers a key of three is refused.
      if (track.width == 0) track.width = width;
      if (track.width == 3 && width == 2) width = 3;
      if (width != track.width) fail(at, "value: expected " + std::to_string(track.width) + " numbers");
      track.keys.push_back(key);
    }
    longest = std::max(longest, track.keys.back().time);
    clip->tracks.push_back(std::move(track));
  }
  const Json& events = j.contains("events") ? j["events"] : Json::array();
  if (!events.is_array()) fail("clip", "events: expected a list");
  for (size_t i = 0; i < events.size(); ++i) {
    const Json& ej = events[i];
    std::string where = "events[" + std::to_string(i) + "]";
    if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() || !ej.contains("method") ||
        !ej["method"].is_string())
      fail(where, "needs \"time\" and \"method\"");
    Event e;
    e.time = number(ej["time"], where);
    e.method = ej["method"].get<std::string>();
    // The first of "int", "float" and "string" that is present is used; with none of them the
    // argument keeps its default.
    if (ej.contains("int")) {
      try {
        e.arg = static_cast<int>(ReadInteger(ej["int"], INT32_MIN, INT32_MAX));
      } catch (const FieldError& error) {
        fail(where, std::string("int: ") + error.what());
      }
    } else if (ej.contains("float")) {
      e.arg = number(ej["float"], where);
    }
    else if (ej.contains("string")) e.arg = ej["string"].get<std::string>();
    if (!clip->events.empty() && e.time < clip->events.back().time) fail(where, "event times out of order");
    clip->events.push_back(e);
    longest = std::max(longest, e.time);
  }
  // A duration that is not a number is ignored like a missing one. A longer one holds the last
  // pose: keys up to 1 with a duration of 1.5 give half a second of stillness before a loop
  // restarts.
  clip->duration = j.contains("duration") && j["duration"].is_number() ? number(j["duration"], "clip") : longest;
  // Playback does not go past the duration, so later keys or events would not be reached.
  if (clip->duration < longest) fail("clip", "duration is shorter than its keys");
  return clip;
}

}  // namespace dv
