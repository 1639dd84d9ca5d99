/*
 * Kills the linked hero when a stone, the sword or lava enters this trigger, unless the level is
 * already lost.
 */
#include "game/characters/HeadPlayer.h"

#include "game/characters/PlayerManager.h"
#include "game/levelplay/GameManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

void HeadPlayer::OnTriggerEnter(dv::Collider& other) {
  const dv::SceneObject& o = other.object();
  auto lost = [] {
    GameManager* game = GameManager::Instance.Get();
    return game && game->gameState == GameManager::GAMESTATE::LOSE;
  };
  PlayerManager* hero = pPlayer.Get();
  if (!hero) return;
  // lost() is asked again for lava, because a death here sets LOSE and must not be repeated.
  if ((o.CompareTag("Tag_Stone") || o.name() == "Sword") && !lost()) hero->OnPlayerDie(true);
  if (o.CompareTag("Trap_Lava") && !lost()) hero->OnPlayerDie(true);
}

DV_COMPONENT(HeadPlayer) { type.Field("pPlayer", &HeadPlayer::pPlayer); }
