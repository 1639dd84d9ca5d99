#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace dv {

// Helpers of the author commands over a level file's JSON, kept in file order.
namespace level_document {

using Ordered = nlohmann::ordered_json;

// The object's entry for a component type: its own one, or a new one it overrides
// nothing with yet (an instance of a template lists only what it changes).
inline Ordered& ComponentEntry(Ordered& object, const std::string& type) {
  Ordered& list = object["components"];
  if (!list.is_array()) list = Ordered::array();
  for (auto& c : list)
    if (c.is_object() && c.value("type", "") == type) return c;
  list.push_back({{"type", type}});
  return list.back();
}

}  // namespace level_document
}  // namespace dv
