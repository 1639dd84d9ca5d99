/*
 * Acts for one batch of units by its kind: gems set the level's budget at the start, lava plays a
 * delayed sound, and gas is driven each frame through Unit::Drive. Water and stone need nothing
 * here.
 */
#include "game/puzzle/SpawnObject.h"

#include "game/levelplay/GameManager.h"
#include "game/puzzle/Unit.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "screens/SoundManager.h"

void SpawnObject::OnStart() {
  using S = MapLevelManager::SPAWNTYPE;
  if (_spawnType == S::GEMS) {
    int n = static_cast<int>(gGems.size());
    // The budget is the count less 30 percent, with that share rounded down: 12 gems give 12 - 3 =
    // 9, so the ninth burnt gem uses it up.
    if (GameManager* game = GameManager::Instance.Get())
      game->totalGems = n - static_cast<int>(static_cast<float>(n) * 0.3f);
  }
  if (_spawnType == S::LAVA && SoundManager::Instance) StartRoutine(PlayLavaSound());
}

dv::Routine SpawnObject::PlayLavaSound() {
  co_await dv::Wait(0.5);
  SoundManager::PlayIfAny(&SoundManager::acLavaApear);
}

void SpawnObject::OnUpdate() {
  if (_spawnType != MapLevelManager::SPAWNTYPE::GAS) return;
  float dt = dv::Time::deltaTime();
  for (const auto& ref : gGems)
    if (Unit* unit = ref.Get()) unit->Drive(dt);
}

DV_COMPONENT(SpawnObject) {
  type.Field("gGems", &SpawnObject::gGems);
  type.Field("_spawnType", &SpawnObject::_spawnType);
  type.Field("totalGems", &SpawnObject::totalGems);
  type.Field("gInstantiate", &SpawnObject::gInstantiate);
  type.Field("loadObjectChild", &SpawnObject::loadObjectChild);
}
