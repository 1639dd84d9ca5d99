#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class SkeletonWidget;
}

// The hero standing in the menu wears the hero the player has chosen, and changes
// as soon as another is chosen in the shop.
class MenuHeroFigure : public dv::Component {
 public:
  dv::Ref<dv::SkeletonWidget> figure;

  void OnUpdate() override;

 private:
  int worn_ = -1;
};
