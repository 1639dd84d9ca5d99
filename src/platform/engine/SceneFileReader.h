#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FieldType.h"
#include "platform/engine/SceneObject.h"

namespace dv {

class TemplateLibrary;

// Reads one scene or template file into prototype objects: objects first, then the
// component fields, so that a reference may name an object that comes later.
class SceneFileReader : private ReadContext {
 public:
  SceneFileReader(TemplateLibrary& library, std::string path) : library_(library), path_(std::move(path)) {}
  // Throws LoadError naming the file, object path and field.
  std::vector<std::unique_ptr<SceneObject>> Read(const std::string& text);

 private:
  struct PendingFields {
    Component* component;
    const Json* json;
    std::string objectPath;
  };

  std::unique_ptr<SceneObject> ReadObject(const Json& json, const std::string& parentPath);
  std::unique_ptr<SceneObject> CopyOfTemplate(const Json& spec, const std::string& parentPath);
  // `copy`: the object is (inside) a template's copy, whose children entries may edit.
  void ReadChildren(const Json& json, SceneObject& object, const std::string& path, bool copy);
  void EditChild(const Json& json, SceneObject& parent, const std::string& parentPath);
  void ReadObjectKeys(const Json& json, SceneObject& object, const std::string& path, bool edited = false);
  void ReadComponents(const Json& list, SceneObject& object, const std::string& path, bool merge);
  void ReadFields(const PendingFields& pending);
  [[noreturn]] void Fail(const std::string& objectPath, const std::string& what) const;

  SceneObject& ObjectById(int64_t id) override;
  Template TemplateFromPath(const std::string& path) override;
  AssetLibrary& Assets() override;

  TemplateLibrary& library_;
  std::string path_;
  Json document_;
  std::map<int64_t, SceneObject*> ids_;
  std::vector<PendingFields> pending_;
  std::vector<std::unique_ptr<SceneObject>>* roots_ = nullptr;
};

}  // namespace dv
