#include "game/levelplay/LevelConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/LoadError.h"

int LevelConfig::ReplayDraw(dv::RandomGenerator& random) const {
  std::vector<int> candidates;
  for (int i = 0; i < count(); ++i)
    if (std::find(levelSkips.begin(), levelSkips.end(), i) == levelSkips.end()) candidates.push_back(i);
  if (candidates.empty())
    for (int i = 0; i < count(); ++i) candidates.push_back(i);
  if (candidates.empty()) return 0;
  return candidates[random.Range(0, static_cast<int>(candidates.size()))];
}

int LevelConfig::ChooseAtStart(int realLevelIndex, int levelIndex, dv::RandomGenerator& random) const {
  int r = realLevelIndex == 0 ? levelIndex : realLevelIndex;
  if (r >= 0 && r < count()) return r;
  return ReplayDraw(random);
}

int LevelConfig::ChooseAfterPass(int levelIndex, dv::RandomGenerator& random) const {
  if (levelIndex >= 0 && levelIndex <= count() - 1) return levelIndex;
  return ReplayDraw(random);
}

std::shared_ptr<LevelConfig> LevelConfig::FromText(const std::string& text, const std::string& path) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw dv::LoadError(path + ": expected a level list object");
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
      if (!skip.is_number_integer()) throw dv::LoadError(path + ": levelSkips: expected template indices");
      config->levelSkips.push_back(skip.get<int>());
    }
  }
  return config;
}
