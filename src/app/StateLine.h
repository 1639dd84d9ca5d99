#pragma once
#include <ostream>
#include <string>

#include "platform/engine/Vector.h"

namespace dv {

class Engine;
class SdlWindowBackend;

// With --state-lines the window build prints what is on screen as one JSON line
// each time it changes: the scene, level, coins and music switch, the outcome
// panel, the pause, and the window point of every button a click reaches now and
// of every pin in play. A test that drives the real window reads it to know where
// to click and what happened, instead of guessing from the clock.
class StateLine {
 public:
  explicit StateLine(std::ostream& out) : out_(out) {}
  void AfterFrame(Engine& engine, const SdlWindowBackend& window);

 private:
  std::ostream& out_;
  std::string last_;
  double lastAt_ = -1;
};

}  // namespace dv
