#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/AssetLibrary.h"
#include "platform/engine/LoadError.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace dv {

// Parses scene and template files under the assets folder into prototypes, once
// each; copies are made from the prototypes without touching JSON again.
class TemplateLibrary {
 public:
  explicit TemplateLibrary(AssetLibrary& assets) : assets_(assets) {}
  ~TemplateLibrary();

  // The root objects of a file (a path under the assets folder). Throws LoadError.
  const std::vector<std::unique_ptr<SceneObject>>& LoadFile(const std::string& path);
  // "PATH" (a file with one root object) or "PATH#Name" (the root object of that name).
  // Throws LoadError.
  Template LoadTemplate(const std::string& spec);
  // Parses text as the file `path` would be parsed (tools and tests). Throws LoadError.
  const std::vector<std::unique_ptr<SceneObject>>& LoadText(const std::string& path, const std::string& text);
  bool Exists(const std::string& path) const { return assets_.Exists(path); }
  AssetLibrary& assets() { return assets_; }
  // Forgets every parsed file (their prototypes die; copies live on).
  void Clear() { files_.clear(); }

 private:
  friend class SceneFileReader;
  struct File {
    std::vector<std::unique_ptr<SceneObject>> roots;
  };
  static Template PickRoot(const std::vector<std::unique_ptr<SceneObject>>& roots, const std::string& path,
                           const std::string& name);

  AssetLibrary& assets_;
  std::map<std::string, std::unique_ptr<File>, std::less<>> files_;
  std::vector<std::string> loading_;  // files being parsed, to catch a file that includes itself
};

}  // namespace dv
