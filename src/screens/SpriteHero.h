#pragma once
#include <vector>

#include "platform/engine/FieldTypes.h"
#include "platform/render/Sprite.h"

// One hero's shop icons: avatar[0] while the skin is locked, avatar[1] once it is owned.
struct SpriteHero {
  static constexpr size_t kLocked = 0;
  static constexpr size_t kOwned = 1;

  struct Info {
    std::vector<dv::Sprite> avatar;

    static void Describe(dv::RecordBuilder<Info>& r) { r.Field("avatar", &Info::avatar); }
  };

  Info info;

  bool complete() const { return info.avatar.size() > kOwned; }

  static void Describe(dv::RecordBuilder<SpriteHero>& r) { r.Field("info", &SpriteHero::info); }
};
