#include "game/levelplay/PausePanel.h"

#include "game/levelplay/GameManager.h"
#include "game/puzzle/TouchManager.h"
#include "persistence/Utils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextWidget.h"

void PausePanel::OnUpdate() {
  // R plays the level again from its start, paused or not, as the replay buttons do.
  if (dv::Input::GetKeyDown(dv::Key::R)) {
    Replay();
    return;
  }
  if (!dv::Input::GetKeyDown(dv::Key::Escape)) return;
  if (paused_) {
    Resume();
    return;
  }
  GameManager* game = GameManager::Instance.Get();
  if (!game) return;
  if (dv::ImageWidget* outcome = game->gPanelWin.Get(); outcome && outcome->object().activeInHierarchy()) {
    game->GoToMenu();
    game->SoundClickButton();
    return;
  }
  // Between the outcome and its panel the key does nothing.
  using S = GameManager::GAMESTATE;
  if (game->gameState == S::BEGIN || game->gameState == S::PLAYING) Pause();
}

void PausePanel::Pause() {
  if (paused_) return;
  paused_ = true;
  object().engine()->clock().SetTimeScale(0);
  if (TouchManager* touch = touchManager.Get()) touch->SetEnabled(false);
  if (dv::TextWidget* t = txtLevel.Get()) t->text = GameManager::LevelLabel(GameManager::ShownLevelIndex());
  if (dv::SceneObject* p = panel.Get()) p->SetActive(true);
}

void PausePanel::Resume() {
  if (!paused_) return;
  paused_ = false;
  // Back at 1, not at what it was: a scene left at another scale would carry it on.
  object().engine()->clock().SetTimeScale(1);
  if (dv::SceneObject* p = panel.Get()) p->SetActive(false);
  if (TouchManager* touch = touchManager.Get()) touch->SetEnabled(true);
}

// The scene loads at the start of the next frame, before any fixed step: the level
// does not move on in between.
void PausePanel::Replay() {
  Resume();
  if (GameManager* game = GameManager::Instance.Get()) game->OnReplay();
}

void PausePanel::Menu() {
  Resume();
  if (GameManager* game = GameManager::Instance.Get()) game->GoToMenu();
}

// A scene load, or anything else that stops the panel, must not leave time stopped.
void PausePanel::OnDisable() { Resume(); }

DV_COMPONENT(PausePanel) {
  type.Field("panel", &PausePanel::panel);
  type.Field("txtLevel", &PausePanel::txtLevel);
  type.Field("touchManager", &PausePanel::touchManager);
  type.Method("Pause", &PausePanel::Pause);
  type.Method("Resume", &PausePanel::Resume);
  type.Method("Replay", &PausePanel::Replay);
  type.Method("Menu", &PausePanel::Menu);
}
