/*
 * Runs a timed loading bar: enabling the object restarts the fill, each update derives the bar's
 * value from the clock, and the end hides the object and requests the ad. Progress comes from
 * elapsed time rather than from summed frames, so a slow frame does not lengthen the wait.
 */
#include "screens/ImageFillController.h"

#include <algorithm>

#include "ads/GoogleAdMobController_Single.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/SliderWidget.h"

void ImageFillController::OnEnable() {
  // An authored start value is overwritten here, so the fill begins at zero on each enable.
  initialFillValue = 0;
  if (dv::SliderWidget* slider = fillSlider.Get()) slider->value = 0;
  isFilling = true;
  fillStartTime = static_cast<float>(dv::Time::time());
}

void ImageFillController::OnUpdate() {
  // Without its bar the cover still goes when the time is up: it must never stay for good.
  dv::SliderWidget* slider = fillSlider.Get();
  if (!isFilling || (slider && slider->value == targetFillValue)) return;
  float elapsed = static_cast<float>(dv::Time::time()) - fillStartTime;
  // A zero filling time is a full bar at once.
  float t = fillingTime > 0 ? std::clamp(elapsed / fillingTime, 0.0f, 1.0f) : 1.0f;
  // From 0 to 1 over 2 seconds, an elapsed 0.5 gives t = 0.25 and a bar at 0.25.
  if (slider) slider->value = initialFillValue + (targetFillValue - initialFillValue) * t;
  if (elapsed >= fillingTime) {
    if (slider) slider->value = targetFillValue;
    object().SetActive(false);
    if (GoogleAdMobController_Single* ads = GoogleAdMobController_Single::instance.Get()) ads->ShowAppOpenAd();
    isFilling = false;
  }
}

DV_COMPONENT(ImageFillController) {
  type.Field("fillSlider", &ImageFillController::fillSlider);
  type.Field("targetFillValue", &ImageFillController::targetFillValue);
  type.Field("fillingTime", &ImageFillController::fillingTime);
  type.Field("initialFillValue", &ImageFillController::initialFillValue);
  type.Field("fillStartTime", &ImageFillController::fillStartTime);
  type.Field("isFilling", &ImageFillController::isFilling);
}
