#pragma once
#include "platform/engine/FieldTypes.h"

// Whether the hero at the same index of the catalogue is unlocked.
struct SaveHero {
  bool unlock = false;

  static void Describe(dv::RecordBuilder<SaveHero>& r) { r.Field("unlock", &SaveHero::unlock); }
};
