#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// Ready-made inactive copies of a template: a caller takes a free one, places and
// activates it; it is free again once something deactivates it. A pool found
// exhausted grows by one copy and never shrinks.
class ObjectPooler : public dv::Component {
 public:
  dv::Ref<dv::Transform> Parent;
  dv::Ref<dv::SceneObject> PooledObject;
  std::vector<dv::Ref<dv::SceneObject>> PooledObjects;
  std::vector<std::string> componentsToAdd;  // component type names

  void Initialize(int length);
  void Initialize(int length, std::vector<std::string> components);
  void CreateObjectInPool();
  // A free (inactive) copy; never nothing.
  dv::SceneObject* GetPooledObject();
  void DisableAllObject();
  bool CheckPoolerObjectActive() const;
};
