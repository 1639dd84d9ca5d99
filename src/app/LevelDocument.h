#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"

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

// The entry of the instance `copy` that edits `target`, an object its template `root`
// brought (nested "child" entries, one per level below the root), made when missing.
inline Ordered& ChildEntry(Ordered& copy, const SceneObject& root, const SceneObject& target) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &target; o && o != &root; o = o->parent()) chain.push_back(o);
  Ordered* at = &copy;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Ordered& children = (*at)["children"];
    if (!children.is_array()) children = Ordered::array();
    Ordered* entry = nullptr;
    for (auto& c : children)
      if (c.is_object() && c.value("child", "") == (*it)->name()) entry = &c;
    if (!entry) {
      children.push_back({{"child", (*it)->name()}});
      entry = &children.back();
    }
    at = entry;
  }
  return *at;
}

// Calls visit(json, loaded) for `object` and each descendant the file writes, paired with
// what the game loaded from it: values an instance does not override are its template's.
// The template's own children come first among a copy's children; the file's additions
// follow in order, and an entry that edits a child ("child": NAME) is that child.
template <class Json, class Visit>
void ForEachLoaded(Json& object, const SceneObject& loaded, Visit&& visit) {
  if (!visit(object, loaded)) return;
  if (!object.contains("children") || !object["children"].is_array()) return;
  auto& children = object["children"];
  size_t added = 0;
  for (const auto& c : children) added += !(c.is_object() && c.contains("child"));
  if (added > loaded.childCount()) return;  // not what was loaded from this file
  size_t next = loaded.childCount() - added;
  for (auto& c : children) {
    const SceneObject* match = nullptr;
    if (c.is_object() && c.contains("child")) {
      for (const auto& l : loaded.children())
        if (c["child"].is_string() && l->name() == c["child"].template get<std::string>()) {
          match = l.get();
          break;
        }
    } else {
      match = loaded.child(next++);
    }
    if (match) ForEachLoaded(c, *match, visit);
  }
}

}  // namespace level_document
}  // namespace dv
