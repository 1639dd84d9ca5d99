#pragma once
#include <string>

#include "platform/engine/Ref.h"

namespace dv {

class SceneObject;

// A handle to an object that is copied as a whole: a prototype parsed from a
// template file, or an object of the scene. Instantiate() makes the copies.
class Template {
 public:
  Template() = default;
  explicit Template(SceneObject* source, std::string path = {}) : source_(source), path_(std::move(path)) {}

  SceneObject* Get() const { return source_.Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // The file it came from, or empty for an object of the scene.
  const std::string& path() const { return path_; }

 private:
  Ref<SceneObject> source_;
  std::string path_;
};

}  // namespace dv
