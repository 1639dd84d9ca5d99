#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

class EnemyBase;
class StickBarrier;
class SpawnObject;

// The root of a level template: its quest, its key pins and the goal objects, and
// the two calls through which the level reports its outcome.
class MapLevelManager : public dv::Component {
 public:
  enum class SPAWNTYPE : int32_t { WATER = 0, LAVA = 1, STONE = 2, GEMS = 3, GAS = 4 };
  enum class QUEST_TYPE : int32_t { NONE = 0, COLLECT = 1, KILL = 2, SAVE_HOSTAGE = 3, OPEN_CHEST = 4, ALL = 5 };

  static inline dv::Ref<MapLevelManager> Instance;

  dv::Ref<SpawnObject> lavaObj;
  dv::Ref<SpawnObject> waterObj;
  dv::Ref<dv::SceneObject> BarrierParent;
  bool loadListStick = false;
  bool isReadOnly = false;
  dv::Ref<dv::Transform> trHostage;
  dv::Ref<dv::Transform> trGems;
  QUEST_TYPE questType = QUEST_TYPE::NONE;
  dv::Ref<dv::Transform> trTarget;
  dv::Ref<dv::Transform> trChest;
  std::vector<dv::Ref<StickBarrier>> lstAllStick;
  std::vector<dv::Ref<EnemyBase>> lstAllEnemies;

  void OnWin();
  void OnLose();
  void OnClearMap() {}
  // The designers' step that fills the key-pin list once per template.
  void FillListStick();

  void OnCreate() override;
  void OnStart() override;
};

DV_ENUM(MapLevelManager::SPAWNTYPE, {"WATER", 0}, {"LAVA", 1}, {"STONE", 2}, {"GEMS", 3}, {"GAS", 4});
DV_ENUM(MapLevelManager::QUEST_TYPE, {"NONE", 0}, {"COLLECT", 1}, {"KILL", 2}, {"SAVE_HOSTAGE", 3},
        {"OPEN_CHEST", 4}, {"ALL", 5});
