#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The menu scene's controller. The play scene leaves it two requests before it
// loads the menu: open the achievements, or the castle.
class MenuController : public dv::Component {
 public:
  static inline dv::Ref<MenuController> instance;
  static inline bool openAchievement = false;
  static inline bool openCastle = false;

  void OnCreate() override { instance = this; }
};
