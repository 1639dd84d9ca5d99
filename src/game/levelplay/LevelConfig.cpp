/*
 * Decides which level template is played and reads the list from JSON. Indices inside the list are
 * used directly; others lead to a random draw that avoids the skipped templates. FromText checks
 * the shape of the data before any choice is made, but not whether a skip index lies inside the
 * list.
 */
#include "game/levelplay/LevelConfig.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/engine/AuthoringJson.h"
#include "platform/engine/LoadError.h"
#include "platform/engine/Log.h"

// With three templates and skips {0, 2} this gives {1}; with skips {0, 1, 2} the second loop
// restores all three. A skip outside the list matches nothing.
std::vector<int> LevelConfig::ReplayCandidates() const {
  std::vector<int> candidates;
  for (int i = 0; i < count(); ++i)
    if (std::find(levelSkips.begin(), levelSkips.end(), i) == levelSkips.end()) candidates.push_back(i);
  if (candidates.empty())
    for (int i = 0; i < count(); ++i) candidates.push_back(i);
  return candidates;
}

int LevelConfig::ReplayDraw(dv::RandomGenerator& random) const {
  std::vector<int> candidates = ReplayCandidates();
  // Reached only with an empty list, where 0 is not a usable index either;
  // GameManager::LoadLevelToPlay rejects it by its range check.
  if (candidates.empty()) return 0;
  return candidates[random.Range(0, static_cast<int>(candidates.size()))];
}

int LevelConfig::ChooseAtStart(int realLevelIndex, int levelIndex, dv::RandomGenerator& random) const {
  int r = realLevelIndex == 0 ? levelIndex : realLevelIndex;
  if (r >= 0 && r < count()) return r;
  int drawn = ReplayDraw(random);
  // A level index past the list is the replay after the last level; a stored template
  // index outside it means a damaged store or a shortened list.
  if (realLevelIndex != 0)
    dv::Log::Warning("stored level template " + std::to_string(realLevelIndex) + " is not in the level list (" +
                     std::to_string(count()) + " templates); template " + std::to_string(drawn) +
                     " is played instead");
  return drawn;
}

// Repeats the selection rule of ChooseAtStart without drawing, so a change to one must be made in
// the other.
std::vector<int> LevelConfig::StartCandidates(int realLevelIndex, int levelIndex) const {
  int r = realLevelIndex == 0 ? levelIndex : realLevelIndex;
  if (r >= 0 && r < count()) return {r};
  return ReplayCandidates();
}

int LevelConfig::ChooseAfterPass(int levelIndex, dv::RandomGenerator& random) const {
  // Negative indices also go to the draw, and an empty list makes the upper bound -1, so no index
  // passes.
  if (levelIndex >= 0 && levelIndex <= count() - 1) return levelIndex;
  return ReplayDraw(random);
}

std::shared_ptr<LevelConfig> LevelConfig::FromText(const std::string& text, const std::string& path) {
  auto json = dv::AuthoringJson::Parse(text, path);
  if (!json.is_object()) throw dv::LoadError(path + ": expected a level list object");
  auto config = std::make_shared<LevelConfig>();
  if (!json.contains("lstAllLevel") || !json["lstAllLevel"].is_array() || json["lstAllLevel"].empty())
    throw dv::LoadError(path + ": lstAllLevel: expected a list of level templates");
  for (const auto& level : json["lstAllLevel"]) {
    if (!level.is_string()) throw dv::LoadError(path + ": lstAllLevel: expected template paths");
    config->lstAllLevel.push_back(level.get<std::string>());
  }
  if (json.contains("levelSkips")) {
    if (!json["levelSkips"].is_array()) throw dv::LoadError(path + ": levelSkips: expected a list of indices");
    for (const auto& skip : json["levelSkips"]) {
      // The range is checked in 64 bits before narrowing to int, so 2147483648 is refused instead
      // of wrapping.
      if (!skip.is_number_integer() || skip.get<int64_t>() < INT32_MIN || skip.get<int64_t>() > INT32_MAX)
        throw dv::LoadError(path + ": levelSkips: expected template indices");
      config->levelSkips.push_back(static_cast<int>(skip.get<int64_t>()));
    }
  }
  return config;
}
