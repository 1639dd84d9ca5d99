#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class SpawnObject;

namespace dv {

class SceneObject;

// What author verify reads in a level before it plays it: each spawner holds what the
// fill makes of it (the count, copies of its template unit, the drawn values within
// their ranges), a level with rope nodes has the rope manager that cuts them, and the
// map lists every key pin.
class LevelContentCheck {
 public:
  LevelContentCheck(std::string name, std::ostream& err) : name_(std::move(name)), err_(err) {}

  // `document` is the file's JSON and `roots` the objects the game loaded from it. One
  // line on err per fault; false when there was any.
  bool Check(const nlohmann::ordered_json& document, const std::vector<std::unique_ptr<SceneObject>>& roots);

 private:
  void CheckSpawner(const nlohmann::ordered_json& object, const SceneObject& loaded, const SpawnObject& spawner);
  void CheckRopes(const SceneObject& level);
  void CheckKeyPins(const SceneObject& root);
  void Fault(const std::string& text);

  std::string name_;
  std::ostream& err_;
  bool ok_ = true;
};

}  // namespace dv
