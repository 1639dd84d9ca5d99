#pragma once
#include <vector>

#include "platform/engine/Component.h"

// The castle popup, as far as the menu reaches it: the price of each building step.
// The popup's screen itself (pieces, draw, builder) is built on this.
class CastlePanel : public dv::Component {
 public:
  std::vector<int> prices;

  void DisplayBegin() {}
  void EventChangeImg() {}
  void EventDisableAnim() {}
};
