#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

class ObjectPoolerHaveScript;

// The pool of stone units, made once per app run and kept across scenes.
class ObjectPoolManagerHaveScript : public dv::Component {
 public:
  static inline dv::Ref<ObjectPoolManagerHaveScript> Instance;

  dv::Ref<ObjectPoolerHaveScript> stonePooler;
  dv::Template stonePrefab;
  std::vector<dv::Ref<ObjectPoolerHaveScript>> AllPool;
  dv::Ref<dv::SceneObject> go;

  void Init();
  void ClearAllPool();

  void OnCreate() override;
};
