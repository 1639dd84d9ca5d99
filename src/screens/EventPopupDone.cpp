/*
 * Turns named animation events into game actions: raising the loading cover, loading the play
 * scene, starting play, counting win coins, closing a popup and passing castle events on. The
 * handlers keep no state of their own. Those that need the menu or the game look it up through its
 * static instance when the event arrives, and do nothing if it is absent.
 */
#include "screens/EventPopupDone.h"

#include "game/levelplay/GameManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/TextWidget.h"
#include "screens/CastlePanel.h"
#include "screens/MenuController.h"

void EventPopupDone::EventDone() {
  MenuController* menu = MenuController::instance.Get();
  if (dv::SceneObject* cover = menu ? menu->loadingPanel.Get() : nullptr) cover->SetActive(true);
}

void EventPopupDone::EventDisableLoading() {
  object().SetActive(false);
  // Play starts from BEGIN only: a hero lost (or a win) under the cover keeps its outcome.
  GameManager* game = GameManager::Instance.Get();
  if (game && game->gameState == GameManager::GAMESTATE::BEGIN) game->gameState = GameManager::GAMESTATE::PLAYING;
}

void EventPopupDone::EventCoinFly() {
  GameManager* game = GameManager::Instance.Get();
  if (!game) return;
  // The total grows before the label is looked up, so the count stays right without a text widget:
  // from 40, one event gives 60.
  game->coinTemp += 20;
  if (dv::TextWidget* text = game->txtCoinWin.Get()) text->text = std::to_string(game->coinTemp);
}

void EventPopupDone::EventClosePopUp() { object().SetActive(false); }

void EventPopupDone::EventLoadScene() { dv::SceneManager::Load("MainGame"); }

namespace {
CastlePanel* MenuCastle() {
  MenuController* menu = MenuController::instance.Get();
  return menu ? menu->castlePanel.Get() : nullptr;
}
}  // namespace

void EventPopupDone::EventChangeImage() {
  if (CastlePanel* castle = MenuCastle()) castle->EventChangeImg();
}

void EventPopupDone::EventDisableAnimCastle() {
  if (CastlePanel* castle = MenuCastle()) castle->EventDisableAnim();
}

DV_COMPONENT(EventPopupDone) {
  // Animations refer to these strings, so renaming one here cuts off the events authored with the
  // old name.
  type.Method("EventDone", &EventPopupDone::EventDone);
  type.Method("EventChangeImage", &EventPopupDone::EventChangeImage);
  type.Method("EventDisableAnimCastle", &EventPopupDone::EventDisableAnimCastle);
  type.Method("EventDisableLoading", &EventPopupDone::EventDisableLoading);
  type.Method("EventCoinFly", &EventPopupDone::EventCoinFly);
  type.Method("EventClosePopUp", &EventPopupDone::EventClosePopUp);
  type.Method("EventLoadScene", &EventPopupDone::EventLoadScene);
}
