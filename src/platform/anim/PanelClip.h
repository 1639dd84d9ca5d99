#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/TypeInfo.h"

namespace dv {

// A clip of a panel animation: keyed properties of an object and its children,
// and events that call methods by name. Properties are "position", "scale",
// "rotation", "active", "alpha" (the alpha of the first `color` field on the
// target) or "Type.field" for a float, vector or colour field of a component.
class PanelClip : public Asset {
 public:
  struct Key {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
  };
  struct Track {
    std::string target;    // child path from the animated object; empty for itself
    std::string property;
    int width = 1;         // numbers per key
    std::vector<Key> keys;
  };
  struct Event {
    float time = 0;
    std::string method;
    MethodArg arg;
  };

  float duration = 0;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<Event> events;  // in time order

  // Throws LoadError naming the file and the element.
  static std::shared_ptr<PanelClip> FromText(const std::string& text, const std::string& path);
};

}  // namespace dv
