#pragma once
#include <iosfwd>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace dv {

class SceneObject;

// Lists each castle popup's pieces once: the image widgets among its BG's children, in
// child order, after any already listed, and then marks the list gathered (load).
class CastleGatherer {
 public:
  CastleGatherer(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // `document` is the file's JSON and `roots` the objects loaded from it; `changed` tells
  // whether the document needs writing. False when a popup could not be gathered.
  bool Gather(nlohmann::ordered_json& document, const std::vector<std::unique_ptr<SceneObject>>& roots, bool& changed);

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace dv
