#pragma once
#include <vector>

#include "game/levelplay/MapLevelManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

class Unit;

// The parent of one batch of units of one kind: sets the gem budget, schedules the
// lava sound, drives gas.
class SpawnObject : public dv::Component {
 public:
  std::vector<dv::Ref<Unit>> gGems;
  MapLevelManager::SPAWNTYPE _spawnType = MapLevelManager::SPAWNTYPE::WATER;
  int totalGems = 0;
  dv::Template gInstantiate;
  bool loadObjectChild = false;

  void OnStart() override;
  void OnUpdate() override;

 private:
  dv::Routine PlayLavaSound();
};
