#pragma once
#include <string>

#include "platform/engine/Component.h"

// The skin shop popup, as far as the menu reaches it. The shop's screen is built on this.
class SkinShopManager : public dv::Component {
 public:
  void DisplayBegin() {}
  void Init() {}
  void ChangeSkin(const std::string&) {}
};
