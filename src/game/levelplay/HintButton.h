#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector.h"

// The play screen's hint: a pulsing hand over the next move of the level's winning
// script (the pin to pull, the rope to cut). The first hint of a level is free; each
// further one costs a rewarded video, and the no-video card shows when none is ready.
class HintButton : public dv::Component {
 public:
  dv::Ref<dv::SceneObject> hand;        // a world sprite, moved over the move and pulsing
  dv::Ref<dv::SceneObject> noVideo;     // the card shown when a paid hint finds no video
  dv::Ref<dv::SceneObject> freeBadge;   // on the button while the next hint costs nothing
  dv::Ref<dv::SceneObject> videoBadge;  // on the button once hints cost a video
  float showSeconds = 5;
  int freeHints = 1;

  // The button.
  void ShowHint();
  void CloseNoVideo();
  int hintsGiven() const { return hintsGiven_; }
  // The move shown now (-1: none), an index into the script's moves.
  int showing() const { return showing_; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  struct Move {
    enum class Kind { Pull, Cut, Tap } kind = Kind::Pull;
    std::string pin;  // Pull
    dv::Vector2 at;   // Cut, Tap: the world point
  };
  void LoadScript();
  // The first move of the script not yet made, or -1.
  int NextMove() const;
  bool Made(const Move& move) const;
  bool PointOf(const Move& move, dv::Vector2& at) const;
  void Show(int move);
  void Hide();
  void ShowBadges();

  std::vector<Move> moves_;
  bool loaded_ = false;
  int hintsGiven_ = 0;
  int showing_ = -1;
  float shownFor_ = 0;
  dv::Vector3 handScale_{1, 1, 1};
};
