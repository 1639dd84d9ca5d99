#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace dv {

// A level's proof that it is solvable and not trivial: its winning script (beside it,
// LEVEL.win.json) must win, its losing script (LEVEL.lose.json) must lose, and the
// level left alone for 20 s must not be won. The winning moves played later than
// their script says must still win, or the level is flagged. Each run is a headless sim in a data
// folder of its own, so no run sees another's progress.
class LevelProofs {
 public:
  LevelProofs(std::string assetsRoot, std::string screenshotsDir)
      : assetsRoot_(std::move(assetsRoot)), screenshotsDir_(std::move(screenshotsDir)) {}

  // Plays the proofs of the level file, naming it `name` in what it prints. Without its
  // scripts a level passes only when they are not `required`. One line on out when it
  // passes, one per fault on err.
  bool Check(const std::string& file, const std::string& name, bool required, std::ostream& out, std::ostream& err);

  // The seconds a level left alone must stay unwon.
  static constexpr double kIdleSeconds = 20;
  // The longest the hero may wait, in the winning run, from the last key pin's pull
  // to the moment no key pin is left (a pin flying far off screen keeps him waiting).
  static constexpr double kMaxKeyWait = 2;
  // How much later than the one before each winning move may come and still win: a
  // level won only on the dot is a warning.
  static constexpr double kLateMoves[] = {0.2, 0.4, 0.7};

 private:
  struct Played {
    bool ran = false;
    std::string outcome;  // win, lose or none
    double at = 0;
    double keyWait = -1;  // from the last pin pull to the last key pin gone; -1: no key pins went
    std::vector<std::string> faults;  // errors the run logged, or why it could not run
  };
  Played Play(const std::string& file, const std::string& script, double seconds, std::vector<Screenshot> shots);
  std::string ShotPath(const std::string& file, const char* moment) const;

  std::string assetsRoot_;
  std::string screenshotsDir_;
};

}  // namespace dv
