/*
 * Decides the level at the hostage's trigger: the hero's body wins it, while an arrow, lava, a
 * trap or gas loses it. A win runs through PlayWin, a short routine and the win animation, whose
 * completion starts the looping str_Win2 and calls the hero's OnWin again. A loss goes through the
 * hero's OnPlayerDie first, then her own PlayDie.
 */
#include "game/characters/HostageManager.h"

#include "game/characters/PlayerManager.h"
#include "game/levelplay/GameManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEffect.h"
#include "screens/SoundManager.h"

void HostageManager::OnStart() {
  if (SoundManager::Instance.Get()) StartRoutine(PlaySoundApear());
  if (MapLevelManager* map = MapLevelManager::Instance.Get()) map->trTarget = &transform();
  if (dv::SkeletonAnimation* sa = saPlayer.Get(); sa && sa->valid())
    listeners_.OnComplete(*sa, *this, &HostageManager::OnAnimationComplete);
  if (PlayerManager::Instance.Get()) FaceHero();
  else if (GameManager* game = GameManager::Instance.Get()) game->gTargetFollow = &object();
}

void HostageManager::OnDestroy() { listeners_.RemoveAll(); }

dv::Routine HostageManager::PlaySoundApear() {
  co_await dv::Wait(0.5);
  SoundManager::PlayIfAny(&SoundManager::acPrincessApear);
}

void HostageManager::OnTriggerEnter(dv::Collider& other) {
  dv::SceneObject& o = other.object();
  GameManager* game = GameManager::Instance.Get();
  if (o.CompareTag("BodyPlayer")) {
    if (game && game->gameState == GameManager::GAMESTATE::LOSE) return;
    // WIN is set at once, so from here on OnPlayerDie returns early and a later trap cannot turn
    // the rescue into a loss.
    if (game) game->gameState = GameManager::GAMESTATE::WIN;
    if (PlayerManager* hero = PlayerManager::Instance.Get()) hero->OnWin(true);
    PlayWin();
    return;
  }
  bool arrow = o.CompareTag("arrow");
  if (!arrow && !o.CompareTag("Trap_Lava") && !o.CompareTag("Trap_Other") && !o.CompareTag("Trap_Gas")) return;
  // She dies with the level only while the hero is still in it.
  PlayerManager* hero = PlayerManager::Instance.Get();
  if (!hero || (hero->pState != PlayerManager::P_STATE::PLAYING && hero->pState != PlayerManager::P_STATE::RUNNING))
    return;
  if (game && game->gameState == GameManager::GAMESTATE::WIN) return;
  // Sets LOSE and stops the hero; false keeps his own death effect and skull hidden, since she is
  // the one hit.
  hero->OnPlayerDie(false);
  PlayDie();
  if (arrow) o.SetActive(false);
}

void HostageManager::PlayWin() {
  // Further touches of the hero's body must not start the routine a second time.
  if (win) return;
  StartRoutine(IEWaitToIdle());
  win = true;
  FaceHero();
}

dv::Routine HostageManager::IEWaitToIdle() {
  co_await dv::Wait(0.3);
  dv::ParticleEffect* hearts = pheart.Get();
  if (hearts && hearts->object().activeSelf()) co_return;
  if (hearts) hearts->object().SetActive(true);
  // Played once, not looped, so that its completion hands over to str_Win2.
  if (dv::SkeletonAnimation* sa = saPlayer.Get(); sa && sa->valid()) sa->state().SetAnimation(0, str_Win, false);
  SoundManager::PlayIfAny(&SoundManager::acPrincessSave);
}

void HostageManager::OnAnimationComplete(dv::TrackEntry&) {
  // Completions of the str_Win2 loop fail this test, so the switch is not made again on each pass.
  if (str_Win.empty() || CurrentAnimation() != str_Win) return;
  if (dv::SkeletonAnimation* sa = saPlayer.Get(); sa && sa->valid()) sa->state().SetAnimation(0, str_Win2, true);
  if (PlayerManager* hero = PlayerManager::Instance.Get()) hero->OnWin(true);
}

void HostageManager::PlayDie() {
  if (dv::SkeletonAnimation* sa = saPlayer.Get(); sa && sa->valid()) sa->state().SetAnimation(0, str_Lose, false);
  if (dv::SceneObject* s = skull.Get()) s->SetActive(true);
  if (dv::ParticleEffect* blood = bloodeffect.Get()) blood->object().SetActive(true);
  SoundManager::PlayIfAny(&SoundManager::acPrincessDie);
}

void HostageManager::FaceHero() {
  PlayerManager* hero = PlayerManager::Instance.Get();
  if (!hero) return;
  // With her at x 5 and the hero at x 2 this gives -1; equal positions give 1.
  Face(transform().position().x > hero->transform().position().x ? -1.0f : 1.0f);
}

DV_COMPONENT(HostageManager) {
  type.Base<CharsBase>()
      .Field("pheart", &HostageManager::pheart)
      .Field("bloodeffect", &HostageManager::bloodeffect)
      .Field("isMeetPlayer", &HostageManager::isMeetPlayer);
}
