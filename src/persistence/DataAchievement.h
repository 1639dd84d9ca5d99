#pragma once
#include <string>
#include <vector>

#include "platform/engine/FieldTypes.h"

// The designers' achievement catalogue: each achievement with its tiers in order.
struct DataAchievement {
  struct Content {
    int numberReward = 0;   // coins paid when the tier is claimed
    int numberRequire = 0;  // progress needed to pass the tier

    static void Describe(dv::RecordBuilder<Content>& r) {
      r.Field("numberReward", &Content::numberReward).Field("numberRequire", &Content::numberRequire);
    }
  };

  struct Info {
    std::string des;
    std::string name;
    std::vector<Content> contents;

    static void Describe(dv::RecordBuilder<Info>& r) {
      r.Field("des", &Info::des).Field("name", &Info::name).Field("contents", &Info::contents);
    }
  };

  std::vector<Info> infos;

  static void Describe(dv::RecordBuilder<DataAchievement>& r) { r.Field("infos", &DataAchievement::infos); }
};
