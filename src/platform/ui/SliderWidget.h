#pragma once
#include "platform/engine/FieldTypes.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueEvent.h"

namespace dv {

class RectLayout;

// A value between minValue and maxValue set by pressing or dragging along the
// slider's rect. The fill rect grows from the start to the value and the handle
// sits at the value (both moved through their anchors). SetValue clamps (and
// rounds with wholeNumbers) and tells the value-changed listeners when the value
// changed; `value` written directly is clamped at the next UI pass, silently.
class SliderWidget : public Selectable {
 public:
  enum class Direction : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectLayout> fillRect;
  Ref<RectLayout> handleRect;
  ValueEvent<float> onValueChanged;

  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value = Clamped(v); }
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  // The value as the slider holds it: within the range, whole when asked.
  float Clamped(float v) const;

  bool TakesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void Sync() override;

 private:
  void SetFromPointer(Vector2 screen);
  bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
};

}  // namespace dv

DV_ENUM(dv::SliderWidget::Direction, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3});
