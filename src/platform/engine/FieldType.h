#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace dv {

class Object;
class SceneObject;
struct RecordInfo;
class Template;
using Json = nlohmann::json;

// A field value that does not fit its field; the loader adds file, object and field.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};

// What reading a field needs from the file being loaded.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // The object with this id in the file; throws FieldError when there is none.
  virtual SceneObject& ObjectById(int64_t id) = 0;
  // A template handle from `{ "template": PATH }`; throws FieldError when it cannot load.
  virtual Template TemplateFromPath(const std::string& path) = 0;
  // The parsed JSON of an authoring file under the assets folder, for records
  // given as `{ "asset": PATH }`; throws FieldError when it cannot be read.
  virtual const Json& AssetFromPath(const std::string& path) {
    throw FieldError(path + ": authoring files cannot be read here");
  }
};

// Maps originals to copies while a tree is copied; references to objects outside
// the copy are kept as they are.
struct CopyMap {
  std::unordered_map<const Object*, Object*> map;
  Object* Map(Object* original) const {
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
};

// How one C++ type of field is read from JSON, written as JSON, copied, and walked by queries.
class FieldType {
 public:
  virtual ~FieldType() = default;
  virtual std::string Name() const = 0;
  virtual void Read(const Json& json, void* value, ReadContext& context) const = 0;
  virtual Json Write(const void* value) const = 0;
  virtual void Copy(void* destination, const void* source, const CopyMap& map) const = 0;

  // Reference fields: the object referred to, or null.
  virtual Object* Follow(const void* value) const { return nullptr; }
  virtual bool IsReference() const { return false; }
  // Record fields: their own fields.
  virtual const RecordInfo* Record() const { return nullptr; }
  // List fields: element count, element address, element type.
  virtual const FieldType* Element() const { return nullptr; }
  virtual size_t Count(const void* value) const { return 0; }
  virtual const void* At(const void* value, size_t index) const { return nullptr; }
};

// A named field of a component, record or static holder.
struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  // Owner address (a Component* for components, the record for records) to field address.
  std::function<void*(void*)> access;
};

struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
      if (f.name == fieldName) return &f;
    return nullptr;
  }
};

}  // namespace dv
