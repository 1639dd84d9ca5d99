/*
 * Holds one level's goal and key pins and links them to GameManager. On start it derives the
 * target from the quest type and has the quest text shown; at the end it passes the outcome on to
 * the matching panel.
 */
#include "game/levelplay/MapLevelManager.h"

#include <algorithm>

#include "game/characters/EnemyBase.h"
#include "game/levelplay/GameManager.h"
#include "game/puzzle/SpawnObject.h"
#include "game/puzzle/StickBarrier.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"

void MapLevelManager::OnCreate() { Instance = this; }

void MapLevelManager::OnStart() {
  // Other quest types keep the trTarget the level was set up with.
  if (questType == QUEST_TYPE::SAVE_HOSTAGE) trTarget = trHostage;
  else if (questType == QUEST_TYPE::COLLECT) trTarget = trGems;
  GameManager* game = GameManager::Instance.Get();
  if (!game) return;
  // In a test scene GameManager places no level, so the level does here what PlaceLevel would: it
  // registers itself and raises playerMove when pins are listed.
  if (game->isTest) {
    game->gameState = GameManager::GAMESTATE::PLAYING;
    game->mapLevel = this;
    if (!lstAllStick.empty()) game->playerMove = true;
  }
  game->OnInitQuestText(questType);
}

void MapLevelManager::OnWin() { GameManager::Instance->ShowWinPanel(); }

void MapLevelManager::OnLose() { GameManager::Instance->ShowLosePanel(); }

// Adds the key pins found among the children to those already listed. It works once: the flag is
// set even if no pin was found, and a level whose loadListStick starts out true keeps its list
// unchanged.
void MapLevelManager::FillListStick() {
  if (loadListStick) return;
  std::vector<StickBarrier*> pins;
  object().GetComponentsInChildren(pins, false);
  for (StickBarrier* pin : pins) {
    if (!pin->key) continue;
    // Pins may already be listed through the registered lstAllStick field, and a second entry
    // would count the same pin twice.
    bool listed = std::any_of(lstAllStick.begin(), lstAllStick.end(), [pin](const auto& p) { return p == pin; });
    if (!listed) lstAllStick.emplace_back(pin);
  }
  loadListStick = true;
}

DV_COMPONENT(MapLevelManager) {
  type.Field("lavaObj", &MapLevelManager::lavaObj);
  type.Field("waterObj", &MapLevelManager::waterObj);
  type.Field("BarrierParent", &MapLevelManager::BarrierParent);
  type.Field("loadListStick", &MapLevelManager::loadListStick);
  type.Field("isReadOnly", &MapLevelManager::isReadOnly);
  type.Field("trHostage", &MapLevelManager::trHostage);
  type.Field("trGems", &MapLevelManager::trGems);
  type.Field("questType", &MapLevelManager::questType);
  type.Field("trTarget", &MapLevelManager::trTarget);
  type.Field("trChest", &MapLevelManager::trChest);
  type.Field("lstAllStick", &MapLevelManager::lstAllStick);
  type.Field("lstAllEnemies", &MapLevelManager::lstAllEnemies);
  type.Method("OnWin", &MapLevelManager::OnWin);
  type.Method("OnLose", &MapLevelManager::OnLose);
}
