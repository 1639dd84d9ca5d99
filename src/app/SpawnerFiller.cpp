#include "app/SpawnerFiller.h"

#include <ostream>

#include "app/LevelDocument.h"
#include "game/puzzle/SpawnObject.h"
#include "game/puzzle/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/SpriteRenderer.h"

namespace dv {

namespace {

using Ordered = nlohmann::ordered_json;

void HighestId(const Ordered& object, int64_t& highest) {
  if (object.contains("id") && object["id"].is_number_integer()) highest = std::max(highest, object["id"].get<int64_t>());
  if (object.contains("children") && object["children"].is_array())
    for (const auto& child : object["children"]) HighestId(child, highest);
}

}  // namespace

// The copy's look and drive, drawn as the spawner's kind asks: decoration children
// switched on by a percentage roll, a gem's picture, a gas unit's size, gravity and speed.
void SpawnerFiller::Decorate(Ordered& copy, const Unit& unit, int index, RandomGenerator& random) {
  using S = MapLevelManager::SPAWNTYPE;
  const SceneObject& root = unit.object();
  auto roll = [&](int threshold, const Ref<SceneObject>& decoration) {
    if (random.Percent() <= threshold && decoration.Get())
      level_document::ChildEntry(copy, root, *decoration.Get())["active"] = true;
  };
  switch (unit._spawnType) {
    case S::WATER:
      roll(30, unit.effect);
      break;
    case S::LAVA:
      roll(20, unit.effect2);
      break;
    case S::STONE:
      break;
    case S::GEMS:
      if (!unit.spriteGem.empty()) {
        const Sprite& picked = unit.spriteGem[random.Range(0, static_cast<int>(unit.spriteGem.size()))];
        // The picture goes where the unit shows it (sp), on the root or on a child.
        const Renderer* shown = unit.sp.Get();
        Ordered& holder = !shown || &shown->object() == &root ? copy : level_document::ChildEntry(copy, root, shown->object());
        level_document::ComponentEntry(holder, "SpriteRenderer")["sprite"] = {{"art", picked.path()},
                                                                              {"pixelsPerUnit", picked.pixelsPerUnit}};
      }
      roll(30, unit.effect);
      break;
    case S::GAS: {
      bool isGravity = unit.isGravity && index % 2 != 0;
      float ranGas = random.Range(0.5f, 1.0f);
      float speedMove = random.Range(1.0f, 1.5f);
      Ordered& gas = level_document::ComponentEntry(copy, unit.typeInfo() ? unit.typeInfo()->name : "GasController");
      gas["isGravity"] = isGravity;
      gas["ranGas"] = ranGas;
      gas["speedMove"] = speedMove;
      level_document::ComponentEntry(copy, "RigidBody")["gravityScale"] = isGravity ? 0.0f : 0.1f;
      copy["scale"] = Ordered::array({ranGas, ranGas, ranGas});
      break;
    }
  }
}

bool SpawnerFiller::Fill(Ordered& document, const std::vector<std::unique_ptr<SceneObject>>& roots, bool& changed) {
  for (const auto& object : document["objects"]) HighestId(object, lastId_);
  bool ok = true;
  for (size_t i = 0; i < roots.size(); ++i)
    level_document::ForEachLoaded(document["objects"][i], *roots[i], [&](Ordered& object, const SceneObject& loaded) {
      if (const SpawnObject* spawner = loaded.GetComponent<SpawnObject>()) ok &= FillSpawner(object, *spawner, changed);
      return true;
    });
  return ok;
}

// The spawner as the game loads it says what to make; the units are written into its entry.
bool SpawnerFiller::FillSpawner(Ordered& object, const SpawnObject& spawner, bool& changed) {
  if (spawner.loadObjectChild) return true;
  const std::string& name = spawner.object().name();
  // A new key in an ordered object can move its members: both keys are made before any
  // reference into them is taken.
  if (!object.contains("children") || !object["children"].is_array()) object["children"] = Ordered::array();
  Ordered& entry = level_document::ComponentEntry(object, "SpawnObject");
  entry["loadObjectChild"] = true;
  changed = true;
  const SceneObject* source = spawner.gInstantiate.Get();
  if (!source) {
    out_ << name << ": no template unit; marked filled\n";
    return true;
  }
  const std::string& path = spawner.gInstantiate.path();
  const Unit* unit = source->GetComponent<Unit>();
  if (!unit || path.empty()) {
    err_ << name << ": the template unit " << (path.empty() ? source->name() : path) << " cannot be used\n";
    return false;
  }
  Ordered& list = entry["gGems"];
  if (!list.is_array()) list = Ordered::array();
  if (list.size() != spawner.gGems.size()) {
    err_ << name << ": its units come from a template and cannot be added to\n";
    return false;
  }
  Ordered& children = object["children"];
  RandomGenerator& random = engine_.random();
  int made = 0;
  for (int i = static_cast<int>(list.size()); i < spawner.totalGems; ++i) {
    // Units are the spawner's children: their place is relative to it.
    Ordered copy = {{"id", NextId()}, {"template", path},
                    {"position", Ordered::array({random.Range(-0.2f, 0.2f), random.Range(-0.2f, 0.2f), 0})}};
    Decorate(copy, *unit, i, random);
    children.push_back(copy);
    list.push_back(copy["id"]);
    ++made;
  }
  out_ << name << ": " << made << " units made, " << list.size() << " in all\n";
  return true;
}

}  // namespace dv
