#pragma once
#include <memory>
#include <vector>

#include "platform/engine/FieldType.h"
#include "platform/engine/SceneObject.h"

namespace dv {

// Copies object trees as a whole: objects, components and field values, with
// references among the copied objects remapped to the copies. The copies are
// detached (prototypes) until the engine adopts them.
class ObjectCloner {
 public:
  static std::unique_ptr<SceneObject> Clone(const SceneObject& source);
  static std::vector<std::unique_ptr<SceneObject>> CloneAll(const std::vector<const SceneObject*>& sources);
  // Copies one component's field values onto another of the same type (overrides of an instance).
  static void CopyFields(const Component& from, Component& to, const CopyMap& map);
};

}  // namespace dv
