#pragma once
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace dv {

class Engine;

// The designers' step that fills a level's spawners: copies of each spawner's
// template unit, scattered around it, decorated at random, written into the level
// file as template instances. Once per spawner (loadObjectChild).
class SpawnerFiller {
 public:
  SpawnerFiller(Engine& engine, std::ostream& out, std::ostream& err) : engine_(engine), out_(out), err_(err) {}
  // Fills every spawner of the document; false when something could not be filled.
  bool Fill(nlohmann::ordered_json& document, bool& changed);

 private:
  bool FillObject(nlohmann::ordered_json& object, bool& changed);
  int64_t NextId() { return ++lastId_; }

  Engine& engine_;
  std::ostream& out_;
  std::ostream& err_;
  int64_t lastId_ = 0;
};

}  // namespace dv
