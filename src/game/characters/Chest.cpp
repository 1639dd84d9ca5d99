/*
 * Decides a level by what reaches the chest first. OnTriggerEnter handles both cases: lava
 * switches the chest off and kills the hero, while the hero's touch marks the game won and starts
 * IEOpenChest. That routine plays the opening animation, whose end comes back through the listener
 * added in OnStart to OnAnimationComplete, which shows the particles and tells the hero of the win
 * again.
 */
#include "game/characters/Chest.h"

#include "game/characters/PlayerManager.h"
#include "game/levelplay/GameManager.h"
#include "game/puzzle/ObjectPooler.h"
#include "game/puzzle/ObjectPoolerManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEffect.h"
#include "screens/SoundManager.h"

void Chest::OnEnable() { rig2d = object().GetComponent<dv::RigidBody>(); }

void Chest::OnStart() {
  MapLevelManager* map = MapLevelManager::Instance.Get();
  // A chest marked as falling does not become the level's target, even in a chest quest.
  if (map && map->questType == MapLevelManager::QUEST_TYPE::OPEN_CHEST && !fallingChest) map->trTarget = &transform();
  if (dv::SkeletonAnimation* sa = saChest.Get(); sa && sa->valid())
    listeners_.OnComplete(*sa, *this, &Chest::OnAnimationComplete);
}

// The listener calls into this object, so it must be removed before the chest goes away.
void Chest::OnDestroy() { listeners_.RemoveAll(); }

void Chest::OnTriggerEnter(dv::Collider& other) {
  dv::SceneObject& o = other.object();
  GameManager* game = GameManager::Instance.Get();
  PlayerManager* hero = PlayerManager::Instance.Get();
  if (o.CompareTag("Trap_Lava")) {
    // Lava counts only while the hero is still playing and the level is not won; a missing
    // GameManager counts as not won.
    if (!hasDetect && hero && hero->pState == PlayerManager::P_STATE::PLAYING &&
        !(game && game->gameState == GameManager::GAMESTATE::WIN)) {
      object().SetActive(false);
      hero->OnPlayerDie(false);
      ObjectPoolerManager* pools = ObjectPoolerManager::Instance.Get();
      if (ObjectPooler* effects = pools ? pools->effectDestroyPooler.Get() : nullptr) {
        dv::SceneObject* effect = effects->GetPooledObject();
        // Placed at the lava's position, and before activation, so the effect does not start where
        // it was last used.
        effect->transform().SetPosition(o.transform().position());
        effect->SetActive(true);
      }
    }
    hasDetect = true;  // the first lava decides, whatever came of it
  }
  // A lost level cannot be turned into a win by touching the chest afterwards.
  if (o.CompareTag("BodyPlayer") && !(game && game->gameState == GameManager::GAMESTATE::LOSE)) {
    if (game) game->gameState = GameManager::GAMESTATE::WIN;
    // Holds the chest in place while it opens.
    if (dv::RigidBody* body = rig2d.Get()) body->SetConstraints(dv::kFreezePosition);
    if (hero) hero->OnWin(true);
    SoundManager::PlayIfAny(&SoundManager::acOpenChest);
    StartRoutine(IEOpenChest());
  }
}

dv::Routine Chest::IEOpenChest() {
  co_await dv::Wait(0.2);
  if (dv::SkeletonAnimation* sa = saChest.Get(); sa && sa->valid()) sa->state().SetAnimation(0, animOpen, false);
}

void Chest::OnAnimationComplete(dv::TrackEntry&) {
  dv::SkeletonAnimation* sa = saChest.Get();
  // The listener hears the end of other animations too, so the name is compared. An empty animOpen
  // is ruled out first, as it could equal an empty current name.
  if (!sa || animOpen.empty() || sa->CurrentAnimationName() != animOpen) return;
  if (dv::ParticleEffect* effect = _pOpenChest.Get()) effect->object().SetActive(true);
  if (PlayerManager* hero = PlayerManager::Instance.Get()) hero->OnWin(true);
}

void Chest::PlayAnim(dv::SkeletonAnimation& saPlayer, const std::string& anim_, bool isLoop) {
  // Skips an animation that is already current, so repeated calls do not restart it.
  if (saPlayer.valid() && saPlayer.CurrentAnimationName() != anim_) saPlayer.state().SetAnimation(0, anim_, isLoop);
}

DV_COMPONENT(Chest) {
  type.Field("fallingChest", &Chest::fallingChest)
      .Field("_pOpenChest", &Chest::_pOpenChest)
      .Field("saChest", &Chest::saChest)
      .Field("animOpen", &Chest::animOpen)
      .Field("rig2d", &Chest::rig2d);
}
