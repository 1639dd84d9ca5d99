#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class TextWidget;
}

class TouchManager;

// The play scene's back key (Escape). While the level is played it opens the pause
// overlay, which stops game time until Escape again or Resume closes it; on the
// outcome panel it goes back to the menu, as the MENU button there does. Game time
// is running again whenever the overlay closes or the scene goes, however it goes.
// R replays the level, as the replay buttons do.
class PausePanel : public dv::Component {
 public:
  dv::Ref<dv::SceneObject> panel;  // the overlay: dimmed screen, card, buttons
  dv::Ref<dv::TextWidget> txtLevel;
  dv::Ref<TouchManager> touchManager;  // the level's touches, held while paused

  bool paused() const { return paused_; }
  void Pause();
  void Resume();
  // The overlay's buttons besides Resume: they leave with game time running.
  void Replay();
  void Menu();

  void OnUpdate() override;
  void OnDisable() override;

 private:
  bool paused_ = false;
};
