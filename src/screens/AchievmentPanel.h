#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class PanelAnimator;
class ScrollView;
class TextWidget;
}  // namespace dv

// The achievements popup: a scroll list of rows, one per achievement, and the coin
// balance that claims raise. Closing recomputes the menu's badge.
class AchievmentPanel : public dv::Component {
 public:
  dv::Ref<dv::ScrollView> sc;
  dv::Ref<dv::PanelAnimator> anim;
  dv::Ref<dv::TextWidget> coinText;

  void OpenMe(bool open);
  void ShowCoins();

  void OnCreate() override;
};
