#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

class ObjectPooler;

// The pools of effects and arrows, made once per app run and kept across scenes.
class ObjectPoolerManager : public dv::Component {
 public:
  static inline dv::Ref<ObjectPoolerManager> Instance;

  dv::Ref<ObjectPooler> effectWaterFirePooler;
  dv::Ref<ObjectPooler> effectDestroyPooler;
  dv::Ref<ObjectPooler> arrowPooler;
  dv::Template effectWaterFirePrefab;
  dv::Template effectDestroyPrefab;
  dv::Template arrowPrefab;
  std::vector<dv::Ref<ObjectPooler>> AllPool;
  dv::Ref<dv::SceneObject> go;

  void Init();
  // Level end: every copy of every pool goes back, the pools keep their sizes.
  void ClearAllPool();

  void OnCreate() override;

 private:
  void MakePool(dv::Ref<ObjectPooler>& field, const char* name, const dv::Template& source, int size);
};
