#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

// A developer's stand-in for the hero's report: placed in a level file, it reports
// a win or a loss to the level after a delay, to look at the end of a level headless.
class OutcomeTrigger : public dv::Component {
 public:
  bool win = true;
  float after = 1.0f;

  void OnStart() override;

 private:
  dv::Routine Report();
};
