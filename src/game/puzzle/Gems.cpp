/*
 * Plays a gem unit's opening sound and settles its trigger contacts: lava costs the level a gem,
 * and the hero's body reports a win. OnStart picks the sound index, which the routine uses after a
 * short wait. The gem count lives in GameManager, where SpawnObject sets it, so the gems draw on
 * one shared budget.
 */
#include "game/puzzle/Gems.h"

#include "game/characters/PlayerManager.h"
#include "game/levelplay/GameManager.h"
#include "game/puzzle/ObjectPooler.h"
#include "game/puzzle/ObjectPoolerManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "screens/SoundManager.h"

void Gems::OnStart() {
  SoundManager* sound = SoundManager::Instance.Get();
  if (!sound || sound->acCoinApear.empty()) return;
  _ranIndex = dv::Random::Range(0, static_cast<int>(sound->acCoinApear.size()));
  StartRoutine(PlayCoinSound());
}

dv::Routine Gems::PlayCoinSound() {
  co_await dv::Wait(0.1);
  SoundManager* sound = SoundManager::Instance.Get();
  // Checked again after the wait, since the manager or its list may have changed since OnStart.
  if (sound && _ranIndex < static_cast<int>(sound->acCoinApear.size())) sound->PlaySound(sound->acCoinApear[_ranIndex]);
}

void Gems::OnTriggerEnter(dv::Collider& other) {
  dv::SceneObject& o = other.object();
  if (o.tag() == "Trap_Lava") {
    GameManager* game = GameManager::Instance.Get();
    if (game) --game->totalGems;
    // With a budget of 7, the seventh burnt gem brings the count to 0.
    if (game && game->totalGems <= 0 && PlayerManager::CanDie()) PlayerManager::Instance->OnPlayerDie(false);
    object().SetLayer(0);
    object().SetActive(false);
    if (dv::Random::Percent() <= 10) {
      ObjectPoolerManager* pools = ObjectPoolerManager::Instance.Get();
      if (pools && pools->effectDestroyPooler) {
        if (dv::SceneObject* burst = pools->effectDestroyPooler->GetPooledObject()) {
          // Placed before it is activated, so the burst does not show at its former spot.
          burst->transform().SetPosition(o.transform().position());
          burst->SetActive(true);
        }
      }
    }
  }
  if (o.tag() == "BodyPlayer")
    if (PlayerManager* hero = PlayerManager::Instance.Get()) hero->OnWin(true);
}

DV_COMPONENT(Gems) {
  type.Base<Unit>();
  type.Field("_ranIndex", &Gems::_ranIndex);
}
