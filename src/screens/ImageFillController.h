#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class SliderWidget;
}

// A loading bar that fills over a fixed time, then hides its own object (the
// open-app cover) and asks for the app-open ad.
class ImageFillController : public dv::Component {
 public:
  dv::Ref<dv::SliderWidget> fillSlider;
  float targetFillValue = 1.0f;
  float fillingTime = 2.0f;
  float initialFillValue = 0;
  float fillStartTime = 0;
  bool isFilling = false;

  void OnEnable() override;
  void OnUpdate() override;
};
