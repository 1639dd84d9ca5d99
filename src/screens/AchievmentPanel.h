#pragma once
#include "platform/engine/Component.h"

// The achievements popup, as far as the menu reaches it.
class AchievmentPanel : public dv::Component {
 public:
  void OpenMe(bool open);
};
