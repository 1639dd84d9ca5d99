#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Unit;

// A pool of ready-made matter units, as ObjectPooler is for plain objects.
class ObjectPoolerHaveScript : public dv::Component {
 public:
  dv::Ref<dv::Transform> Parent;
  dv::Ref<Unit> unitPooledObject;
  std::vector<dv::Ref<Unit>> PooledUnit;

  void InitializeUnit(int length);
  void CreateUnitObjectInPool();
  // A free (inactive) unit; null only without a template.
  Unit* GetUnitPooledObject();
};
