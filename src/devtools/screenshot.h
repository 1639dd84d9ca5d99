#pragma once
#include "platform/engine/Component.h"

// The developers' screenshot key: Space saves the screen at twice its size as
// "shot_<seconds since start>.png" in the data folder's screenshots folder.
class screenshot : public dv::Component {
 public:
  static constexpr int kSizeFactor = 2;

  void OnUpdate() override;
  // The file a shot taken now goes to.
  static std::string FileName(double secondsSinceStart);
};
