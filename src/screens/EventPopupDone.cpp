#include "screens/EventPopupDone.h"

#include "game/levelplay/GameManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/TextWidget.h"

void EventPopupDone::EventDisableLoading() {
  object().SetActive(false);
  // Play starts from BEGIN only: a hero lost (or a win) under the cover keeps its outcome.
  GameManager* game = GameManager::Instance.Get();
  if (game && game->gameState == GameManager::GAMESTATE::BEGIN) game->gameState = GameManager::GAMESTATE::PLAYING;
}

void EventPopupDone::EventCoinFly() {
  GameManager* game = GameManager::Instance.Get();
  if (!game) return;
  game->coinTemp += 20;
  if (dv::TextWidget* text = game->txtCoinWin.Get()) text->text = std::to_string(game->coinTemp);
}

void EventPopupDone::EventClosePopUp() { object().SetActive(false); }

void EventPopupDone::EventLoadScene() { dv::SceneManager::Load("MainGame"); }

DV_COMPONENT(EventPopupDone) {
  type.Method("EventDisableLoading", &EventPopupDone::EventDisableLoading);
  type.Method("EventCoinFly", &EventPopupDone::EventCoinFly);
  type.Method("EventClosePopUp", &EventPopupDone::EventClosePopUp);
  type.Method("EventLoadScene", &EventPopupDone::EventLoadScene);
}
