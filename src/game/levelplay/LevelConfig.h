#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Random.h"

// The level list in play order (template i is level i + 1) and the templates the
// random replay after the last level never picks.
class LevelConfig : public dv::Asset {
 public:
  static constexpr const char* kPath = "config/LevelConfig.json";

  std::vector<std::string> lstAllLevel;  // template paths under the assets folder
  std::vector<int> levelSkips;

  int count() const { return static_cast<int>(lstAllLevel.size()); }
  // The template a starting level plays: the stored real index, or the level index
  // when it reads 0 (never written). One that is not in the list is replaced by a
  // replay draw, so a corrupt or outdated store still plays a valid level; a stored
  // template index replaced so is logged as a warning.
  int ChooseAtStart(int realLevelIndex, int levelIndex, dv::RandomGenerator& random) const;
  // Every template ChooseAtStart may pick for these indices (tools check them beforehand).
  std::vector<int> StartCandidates(int realLevelIndex, int levelIndex) const;
  // The template after the player passed to `levelIndex`: that level while it
  // exists, then a draw among the templates not skipped (all of them when every
  // one is skipped).
  int ChooseAfterPass(int levelIndex, dv::RandomGenerator& random) const;

  // Throws LoadError naming the file.
  static std::shared_ptr<LevelConfig> FromText(const std::string& text, const std::string& path);

 private:
  std::vector<int> ReplayCandidates() const;
  int ReplayDraw(dv::RandomGenerator& random) const;
};
