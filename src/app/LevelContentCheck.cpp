/*
 * Compares a loaded level with what the author's fill would have made of it and writes one line
 * per fault. Check walks the file's JSON and the loaded objects side by side, testing spawners at
 * each pair, then looks at ropes and key pins over each whole root. Fault both prints the line and
 * drops the verdict that Check returns. Nothing raises that verdict again, so one instance serves
 * one level.
 */
#include "app/LevelContentCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>

#include "app/LevelDocument.h"
#include "game/levelplay/MapLevelManager.h"
#include "game/puzzle/RopeManager.h"
#include "game/puzzle/RopeNode.h"
#include "game/puzzle/SpawnObject.h"
#include "game/puzzle/StickBarrier.h"
#include "game/puzzle/Unit.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SpriteRenderer.h"

namespace dv {

namespace {

using Ordered = nlohmann::ordered_json;

// What the fill draws is written as JSON numbers and read back as floats.
bool Within(float v, float low, float high) { return v >= low - 1e-6f && v <= high + 1e-6f; }
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f; }

// The names are indexed by the enum's value, so their order has to follow SPAWNTYPE. A value
// outside the five prints as its number, which keeps the fault line readable.
std::string KindName(MapLevelManager::SPAWNTYPE kind) {
  static const char* const names[] = {"WATER", "LAVA", "STONE", "GEMS", "GAS"};
  int i = static_cast<int>(kind);
  return i >= 0 && i < 5 ? names[i] : std::to_string(i);
}

// Why a unit is not what the fill makes of the template unit at place `index`, or empty.
std::string UnitFault(const Unit& made, const Ordered* entry, const std::string& path, const Unit& source,
                      const SceneObject& spawner, MapLevelManager::SPAWNTYPE kind, int index) {
  using S = MapLevelManager::SPAWNTYPE;
  // The tests go from structure to drawn values and stop at the first that fails, so a unit gives
  // one reason at most.
  const SceneObject& object = made.object();
  if (object.parent() != &spawner) return "is not a child of the spawner";
  // The template path is read from the file's JSON, not from the loaded unit. A null entry means
  // the file writes no such object directly under the spawner.
  if (!entry || !entry->contains("template") || (*entry)["template"] != path) return "is not a copy of " + path;
  // The position is relative to the spawner, so the spawner may stand anywhere. Depth is not drawn
  // and must be exactly 0.
  Vector3 at = object.transform().localPosition();
  if (!Within(at.x, -0.2f, 0.2f) || !Within(at.y, -0.2f, 0.2f) || at.z != 0)
    return "lies beyond 0.2 of the spawner";
  if (made._spawnType != kind) return "is " + KindName(made._spawnType) + " in a " + KindName(kind) + " spawner";
  // A template without a picture list leaves nothing to choose from, so its gems skip this test.
  if (made._spawnType == S::GEMS && !source.spriteGem.empty()) {
    const auto* shown = dynamic_cast<const SpriteRenderer*>(made.sp.Get());
    bool drawn = shown && std::any_of(source.spriteGem.begin(), source.spriteGem.end(),
                                      [&](const Sprite& s) { return s.path() == shown->sprite.path(); });
    if (!drawn) return "shows no picture of its template's list";
  }
  if (made._spawnType == S::GAS) {
    // One drawn size has to show in the stored value and on all three axes: with ranGas 0.7 the
    // scale must be 0.7, 0.7, 0.7.
    Vector3 scale = object.transform().localScale();
    if (!Within(made.ranGas, 0.5f, 1.0f) || !Near(scale.x, made.ranGas) || !Near(scale.y, made.ranGas) ||
        !Near(scale.z, made.ranGas))
      return "is not scaled to a size drawn in [0.5, 1.0]";
    if (!Within(made.speedMove, 1.0f, 1.5f)) return "has no drift speed drawn in [1.0, 1.5]";
    // Units at even places must have the flag off; those at odd places take the template's. With
    // the template's flag set, unit 2 must have it off and unit 3 on.
    if (made.isGravity != (source.isGravity && index % 2 != 0))
      return index % 2 == 0 ? "floats at an even place" : "has another gravity flag than its template";
    // A set flag goes with gravity scale 0 and a cleared one with 0.1, so flag and body have to be
    // changed together. A missing body is a fault too.
    const RigidBody* body = made.rid.Get();
    if (!body || !Near(body->gravityScale(), made.isGravity ? 0.0f : 0.1f))
      return "has a gravity scale that does not follow its gravity flag";
  }
  return "";
}

}  // namespace

void LevelContentCheck::Fault(const std::string& text) {
  err_ << name_ << ": " << text << "\n";
  ok_ = false;
}

bool LevelContentCheck::Check(const Ordered& document, const std::vector<std::unique_ptr<SceneObject>>& roots) {
  // Entries and roots are paired by index, which needs one entry per root.
  if (!document.contains("objects") || document["objects"].size() != roots.size()) return ok_;
  for (size_t i = 0; i < roots.size(); ++i) {
    // Returning true sends the walk on into the children, so spawners nested at any written depth
    // are reached.
    level_document::ForEachLoaded(document["objects"][i], *roots[i], [&](const Ordered& object, const SceneObject& loaded) {
      if (const SpawnObject* spawner = loaded.GetComponent<SpawnObject>()) CheckSpawner(object, loaded, *spawner);
      return true;
    });
    CheckRopes(*roots[i]);
    CheckKeyPins(*roots[i]);
  }
  return ok_;
}

// The hero waits for the map's key-pin list to empty: a key pin missing from it lets him
// walk while it still stands.
void LevelContentCheck::CheckKeyPins(const SceneObject& root) {
  const MapLevelManager* map = root.GetComponent<MapLevelManager>();
  if (!map) return;
  std::vector<const StickBarrier*> keys;
  auto collect = [&](auto& self, const SceneObject& o) -> void {
    // An inactive object ends its whole branch, so key pins below it are not expected in the list.
    if (!o.activeSelf()) return;
    if (const StickBarrier* pin = o.GetComponent<StickBarrier>(); pin && pin->key) keys.push_back(pin);
    for (const auto& child : o.children()) self(self, *child);
  };
  collect(collect, root);
  if (keys.empty()) return;
  // With the flag unset one fault covers the whole list, instead of one for each pin.
  if (!map->loadListStick) {
    Fault("the key-pin list is not filled (author fill-keys lists the key pins)");
    return;
  }
  for (const StickBarrier* pin : keys) {
    // Pins are matched by identity, not by name: a listed pin does not stand in for another of the
    // same name.
    bool listed = std::any_of(map->lstAllStick.begin(), map->lstAllStick.end(),
                              [&](const Ref<StickBarrier>& ref) { return ref.Get() == pin; });
    if (!listed) Fault("key pin " + pin->object().name() + " is not in the map's key-pin list");
  }
}

void LevelContentCheck::CheckSpawner(const Ordered& object, const SceneObject& loaded, const SpawnObject& spawner) {
  std::string name = loaded.name();
  if (!spawner.loadObjectChild) {
    Fault(name + ": the spawner is not filled (author fill makes its units)");
    return;
  }
  const SceneObject* source = spawner.gInstantiate.Get();
  const Unit* sourceUnit = source ? source->GetComponent<Unit>() : nullptr;
  // A spawner with no template unit passes when it holds no units, as there is nothing to compare.
  if (!sourceUnit) {
    if (!spawner.gGems.empty()) Fault(name + ": units but no template unit to make them from");
    return;
  }
  // With a wrong count the units are not examined one by one; the count is the fault to mend
  // first.
  if (static_cast<int>(spawner.gGems.size()) != spawner.totalGems) {
    Fault(name + ": " + std::to_string(spawner.gGems.size()) + " units where the fill makes " +
          std::to_string(spawner.totalGems));
    return;
  }
  // The file's entry of each unit, for the template it copies.
  std::map<const SceneObject*, const Ordered*> entries;
  // Only the spawner itself returns true, so the walk records its direct children and does not
  // enter them.
  level_document::ForEachLoaded(object, loaded, [&](const Ordered& entry, const SceneObject& o) {
    if (&o == &loaded) return true;
    entries[&o] = &entry;
    return false;
  });
  // The first faulty unit is described and the others are counted: with three wrong ones the line
  // ends in "2 more units".
  std::string first;
  int wrong = 0;
  for (size_t i = 0; i < spawner.gGems.size(); ++i) {
    const Unit* unit = spawner.gGems[i].Get();
    std::string why;
    if (!unit) {
      why = "is missing";
    } else {
      // A unit absent from the map is passed on with a null entry, which UnitFault reports.
      auto it = entries.find(&unit->object());
      why = UnitFault(*unit, it == entries.end() ? nullptr : it->second, spawner.gInstantiate.path(), *sourceUnit,
                      loaded, spawner._spawnType, static_cast<int>(i));
    }
    if (why.empty()) continue;
    if (!wrong++) first = "unit " + std::to_string(i) + (unit ? " (" + unit->object().name() + ")" : "") + " " + why;
  }
  if (wrong)
    Fault(name + ": " + first +
          (wrong > 1 ? "; " + std::to_string(wrong - 1) + " more units are not what the fill makes" : ""));
}

void LevelContentCheck::CheckRopes(const SceneObject& level) {
  std::vector<RopeNode*> nodes;
  std::vector<RopeManager*> managers;
  level.GetComponentsInChildren(nodes, true);
  level.GetComponentsInChildren(managers, true);
  if (nodes.empty()) return;
  if (managers.empty()) {
    Fault(std::to_string(nodes.size()) + " rope nodes but no rope manager: a swipe cannot cut them");
    return;
  }
  size_t unlisted = 0;
  // Being in the list of any one manager is enough, so a level may share its nodes among several.
  for (const RopeNode* node : nodes) {
    bool listed = false;
    for (const RopeManager* m : managers)
      for (const auto& ref : m->ropeNode) listed |= ref.Get() == node;
    unlisted += !listed;
  }
  if (unlisted) Fault(std::to_string(unlisted) + " rope nodes are not in the rope manager's list");
}

}  // namespace dv
