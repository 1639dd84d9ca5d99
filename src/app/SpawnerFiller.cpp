#include "app/SpawnerFiller.h"

#include <ostream>

#include "app/LevelDocument.h"
#include "game/puzzle/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/engine/TypeInfo.h"

namespace dv {

namespace {

using Ordered = nlohmann::ordered_json;

void HighestId(const Ordered& object, int64_t& highest) {
  if (object.contains("id") && object["id"].is_number_integer()) highest = std::max(highest, object["id"].get<int64_t>());
  if (object.contains("children") && object["children"].is_array())
    for (const auto& child : object["children"]) HighestId(child, highest);
}

Ordered* ComponentOf(Ordered& object, const char* type) {
  if (!object.contains("components") || !object["components"].is_array()) return nullptr;
  for (auto& c : object["components"])
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

}  // namespace

bool SpawnerFiller::Fill(Ordered& document, bool& changed) {
  for (const auto& object : document["objects"]) HighestId(object, lastId_);
  bool ok = true;
  for (auto& object : document["objects"]) ok &= FillObject(object, changed);
  return ok;
}

bool SpawnerFiller::FillObject(Ordered& object, bool& changed) {
  bool ok = true;
  if (Ordered* spawner = ComponentOf(object, "SpawnObject"); spawner && !spawner->value("loadObjectChild", false)) {
    std::string name = object.value("name", "?");
    (*spawner)["loadObjectChild"] = true;
    changed = true;
    const Ordered& source = spawner->contains("gInstantiate") ? (*spawner)["gInstantiate"] : Ordered();
    if (source.is_object() && source.contains("template") && source["template"].is_string()) {
      std::string path = source["template"].get<std::string>();
      Unit* unit = nullptr;
      try {
        Template t = engine_.templates().LoadTemplate(path);
        unit = t.Get() ? t.Get()->GetComponent<Unit>() : nullptr;
      } catch (const LoadError& e) {
        err_ << e.what() << "\n";
      }
      if (!unit) {
        err_ << name << ": the template unit " << path << " cannot be used\n";
        return false;
      }
      Ordered& list = (*spawner)["gGems"];
      if (!list.is_array()) list = Ordered::array();
      Ordered& children = object["children"];
      if (!children.is_array()) children = Ordered::array();
      int total = spawner->value("totalGems", 0);
      RandomGenerator& random = engine_.random();
      int made = 0;
      for (int i = static_cast<int>(list.size()); i < total; ++i) {
        // Units are the spawner's children: their place is relative to it.
        Ordered copy = {{"id", NextId()}, {"template", path},
                        {"position", Ordered::array({random.Range(-0.2f, 0.2f), random.Range(-0.2f, 0.2f), 0})}};
        using S = MapLevelManager::SPAWNTYPE;
        S kind = unit->_spawnType;
        // Decoration children are switched on by the template itself; a roll without one does nothing.
        if (kind == S::GEMS && !unit->spriteGem.empty()) {
          const Sprite& picked = unit->spriteGem[random.Range(0, static_cast<int>(unit->spriteGem.size()))];
          level_document::ComponentEntry(copy, "SpriteRenderer")["sprite"] = {{"art", picked.path()}, {"pixelsPerUnit", picked.pixelsPerUnit}};
        }
        if (kind == S::GAS) {
          bool isGravity = unit->isGravity && i % 2 != 0;
          float ranGas = random.Range(0.5f, 1.0f);
          float speedMove = random.Range(1.0f, 1.5f);
          Ordered& gas = level_document::ComponentEntry(copy, unit->typeInfo() ? unit->typeInfo()->name : "GasController");
          gas["isGravity"] = isGravity;
          gas["ranGas"] = ranGas;
          gas["speedMove"] = speedMove;
          level_document::ComponentEntry(copy, "RigidBody")["gravityScale"] = isGravity ? 0.0f : 0.1f;
          copy["scale"] = Ordered::array({ranGas, ranGas, ranGas});
        }
        children.push_back(copy);
        list.push_back(copy["id"]);
        ++made;
      }
      out_ << name << ": " << made << " units made, " << list.size() << " in all\n";
    } else {
      out_ << name << ": no template unit; marked filled\n";
    }
  }
  if (object.contains("children") && object["children"].is_array())
    for (auto& child : object["children"]) ok &= FillObject(child, changed);
  return ok;
}

}  // namespace dv
