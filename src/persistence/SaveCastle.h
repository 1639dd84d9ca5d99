#pragma once
#include "platform/engine/FieldTypes.h"

// Whether the castle piece at the same index is built.
struct SaveCastle {
  bool unlock = false;

  static void Describe(dv::RecordBuilder<SaveCastle>& r) { r.Field("unlock", &SaveCastle::unlock); }
};
