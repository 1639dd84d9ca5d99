#pragma once
#include <string>

#include "game/levelplay/MapLevelManager.h"
#include "platform/render/Sprite.h"

// What the play screen shows for one kind of quest: its icon and its text.
struct MissionType {
  MapLevelManager::QUEST_TYPE questType = MapLevelManager::QUEST_TYPE::NONE;
  dv::Sprite spr_;
  std::string strQuest;

  static void Describe(dv::RecordBuilder<MissionType>& r) {
    r.Field("questType", &MissionType::questType);
    r.Field("spr_", &MissionType::spr_);
    r.Field("strQuest", &MissionType::strQuest);
  }
};
