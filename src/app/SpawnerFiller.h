#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class SpawnObject;
class Unit;

namespace dv {

class Engine;
class RandomGenerator;
class SceneObject;

// The designers' step that fills a level's spawners: copies of each spawner's
// template unit, scattered around it, decorated at random, written into the level
// file as template instances. Once per spawner (loadObjectChild).
class SpawnerFiller {
 public:
  SpawnerFiller(Engine& engine, std::ostream& out, std::ostream& err) : engine_(engine), out_(out), err_(err) {}
  // Fills every spawner of the document, whose objects the game loaded as `roots`; false
  // when something could not be filled.
  bool Fill(nlohmann::ordered_json& document, const std::vector<std::unique_ptr<SceneObject>>& roots, bool& changed);

 private:
  bool FillSpawner(nlohmann::ordered_json& object, const SpawnObject& spawner, bool& changed);
  static void Decorate(nlohmann::ordered_json& copy, const Unit& unit, int index, RandomGenerator& random);
  int64_t NextId() { return ++lastId_; }

  Engine& engine_;
  std::ostream& out_;
  std::ostream& err_;
  int64_t lastId_ = 0;
};

}  // namespace dv
