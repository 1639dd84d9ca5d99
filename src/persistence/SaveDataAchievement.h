#pragma once
#include "platform/engine/FieldTypes.h"

// Progress of the achievement at the same index of the catalogue.
struct SaveDataAchievement {
  int currentLevel = 0;   // index of the current tier
  int currentNumber = 0;  // progress counted in the current tier
  bool pass = false;      // the tier is met and its reward waits to be claimed

  static void Describe(dv::RecordBuilder<SaveDataAchievement>& r) {
    r.Field("currentLevel", &SaveDataAchievement::currentLevel)
        .Field("currentNumber", &SaveDataAchievement::currentNumber)
        .Field("pass", &SaveDataAchievement::pass);
  }
};
