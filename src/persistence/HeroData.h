/*
 * Lays out the hero catalogue as records whose fields are described by name. DataController sizes
 * its list of unlock flags from infos and matches the two by index, so reordering entries would
 * hand saved flags to other heroes.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/FieldTypes.h"

// The designers' hero catalogue, one entry per hero in shop order.
struct HeroData {
  // The numbers are repeated in DV_ENUM below; keep both in step.
  enum class TypeUnlock : int32_t { DAILYREWARD = 0, COIN = 1 };

  struct Info {
    std::string itemName;
    std::string nameSkin;
    std::string nameSkinSword;
    TypeUnlock typeUnlock = TypeUnlock::DAILYREWARD;
    int price = 0;

    static void Describe(dv::RecordBuilder<Info>& r) {
      r.Field("itemName", &Info::itemName)
          .Field("nameSkin", &Info::nameSkin)
          .Field("nameSkinSword", &Info::nameSkinSword)
          .Field("typeUnlock", &Info::typeUnlock)
          .Field("price", &Info::price);
    }
  };

  std::vector<Info> infos;

  static void Describe(dv::RecordBuilder<HeroData>& r) { r.Field("infos", &HeroData::infos); }
};

DV_ENUM(HeroData::TypeUnlock, {"DAILYREWARD", 0}, {"COIN", 1});
